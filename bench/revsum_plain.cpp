// The straightforward driver the benchmark measures against: scanf, and one
// printf per digit.
#include <cstdio>
#include <cstring>

static char num1[100000], num2[100000];

static void add_reversed(const char *a, const char *b)
{
    int la = static_cast<int>(std::strlen(a)), lb = static_cast<int>(std::strlen(b));
    int i = 0, j = 0, v = 0;
    while (i < la || j < lb) {
        v += i < la ? static_cast<signed char>(a[i++]) - 48 : 0;
        v += j < lb ? static_cast<signed char>(b[j++]) - 48 : 0;
        std::printf("%d", v % 10);
        v /= 10;
    }
    if (v != 0)
        std::printf("%d", v);
}

int main()
{
    int count;
    // NOLINTNEXTLINE(cert-err34-c): this version is the plain scanf one by design
    if (std::scanf("%d", &count) != 1)
        return 0;
    while (count > 0) {
        if (std::scanf("%99999s%99999s", num1, num2) != 2)
            break;
        add_reversed(num1, num2);
        if (count != 1)
            (void)std::putchar('\n');
        count--;
    }
    return 0;
}
