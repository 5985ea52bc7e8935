// The straightforward listing the benchmark measures against: scanf and printf.
#include <cstdio>
#include <cstring>

// Each byte's code digit as a character, 0 for bytes without one, lower-case letters included.
static unsigned char str[1024];

static void gen()
{
    const char *groups[] = {"BFPV", "CGJKQSXZ", "DT", "L", "MN", "R"};
    for (int d = 0; d < 6; d++)
        for (const char *p = groups[d]; *p != 0; p++)
            str[static_cast<unsigned char>(*p)] = static_cast<unsigned char>('1' + d);
}

static void encode_name(const char *name, char *code)
{
    // Starting from the first letter's own digit drops a second letter of its group: "PFISTER"
    // gives P236, the F adding nothing.
    int n = 1, prev = str[static_cast<unsigned char>(name[0])];
    code[0] = name[0];
    for (const char *p = name + 1; *p != 0; p++) {
        int c = str[static_cast<unsigned char>(*p)];
        // A byte without a digit resets prev, so the same digit counts again after a vowel.
        if (c == 0)
            prev = -1;
        else if (c != prev) {
            if (n < 4)
                code[n++] = static_cast<char>(c);
            prev = c;
        }
    }
    while (n < 4)
        code[n++] = '0';
    code[4] = 0;
}

int main()
{
    // A word over 31 bytes is read on as further names.
    char name[32], code[32];
    gen();
    std::printf("         NAME                     SOUNDEX CODE\n");
    while (std::scanf("%31s", name) == 1) {
        encode_name(name, code);
        std::printf("         %-25s%s\n", name, code);
    }
    std::printf("                   END OF OUTPUT\n");
    return 0;
}
