/*
 * Builds the letter tables and codes a whole name from them. gen must run before encode_name,
 * since the tables start as zeros. The tables and the recorded fold are global, so a later gen
 * changes the codes of names coded after it.
 */
#include "soundex.h"

#include <iterator>

unsigned char str[1024];
unsigned char initial[256];

namespace {

bool folded = false;

} // namespace

void gen(bool fold)
{
    constexpr std::string_view groups[] = {"AEHIOUWY", "BFPV", "CGJKQSXZ", "DT", "L", "MN", "R"};
    for (unsigned b = 0; b < std::size(initial); b++)
        initial[b] = static_cast<unsigned char>(b);
    for (std::size_t digit = 0; digit < std::size(groups); digit++) {
        for (char letter : groups[digit]) {
            auto upper = static_cast<unsigned char>(letter);
            auto lower = static_cast<unsigned char>(upper - 'A' + 'a');
            const auto e = static_cast<unsigned char>(digit == 0 ? 0 : '0' + digit);
            str[upper] = e;
            str[lower] = fold ? e : 0;
            initial[lower] = fold ? upper : lower;
        }
    }
    folded = fold;
}

bool folds_case() { return folded; }

code encode_name(std::string_view name)
{
    code result{initial_of(name[0]), '0', '0', '0'};
    std::size_t len = 1;
    int prev = code_of(name[0]);
    for (char byte : name.substr(1)) {
        int c = code_of(byte);
        if (c == 0) {
            // -1 equals no entry, so a code counts again after a vowel, H or W: in ASHCRAFT both S
            // and C give 2, hence A226.
            prev = -1;
        } else if (c != prev) {
            if (len < result.size())
                result[len++] = static_cast<char>(c);
            prev = c;
        }
    }
    return result;
}
