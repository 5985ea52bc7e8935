#include "soundex.h"

unsigned char str[1024];

void gen()
{
    constexpr std::string_view groups[] = {"AEHIOUWY", "BFPV", "CGJKQSXZ", "DT", "L", "MN", "R"};
    for (std::size_t digit = 0; digit < std::size(groups); digit++)
        for (char letter : groups[digit])
            str[static_cast<unsigned char>(letter)] =
                digit == 0 ? 0 : static_cast<unsigned char>('0' + digit);
}

static int entry(char byte) { return str[static_cast<unsigned char>(byte)]; }

code encode_name(std::string_view name)
{
    code result{name[0], '0', '0', '0'};
    std::size_t len = 1;
    int prev = entry(name[0]);
    for (char byte : name.substr(1)) {
        int c = entry(byte);
        if (c == 0) {
            prev = -1;
        } else if (c != prev) {
            if (len < result.size())
                result[len++] = static_cast<char>(c);
            prev = c;
        }
    }
    return result;
}

coder start_code(char first) { return {{first, '0', '0', '0'}, 1, entry(first)}; }

// Each byte is stored into the next free slot whether or not it counts, and
// kept by advancing len: the names' bytes decide no branch but the last.
void feed_code(coder &c, std::string_view piece)
{
    for (char byte : piece) {
        if (c.len == 4)
            return;
        int e = entry(byte);
        c.digits[c.len] = static_cast<char>(e);
        c.len += static_cast<int>(e != 0 && e != c.prev);
        c.prev = e != 0 ? e : -1;
    }
}

code finish_code(const coder &c)
{
    code result;
    for (int i = 0; i < 4; i++)
        result[static_cast<std::size_t>(i)] = i < c.len ? c.digits[i] : '0';
    return result;
}
