// The listing built the simplest way, from a reference coder written from the
// letter groups themselves: split into tokens, pad, code. The unit tests and
// the fuzzer hold the program to it.
#pragma once

#include "listing.h"
#include "memory_io.h"
#include "soundex.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

inline const std::string header = "         NAME                     SOUNDEX CODE\n";
inline const std::string closing = "                   END OF OUTPUT\n";

inline bool is_blank(char c)
{
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

// A name's code from the rules alone, not from the program's table: the
// name's first byte (in upper case where the case is folded, as -i does, and
// it is a lower-case letter), then the digits of the letters after it, up to
// three, padded with '0'. A letter whose group is the previous letter's adds
// nothing; a vowel, H, W, Y or any other byte has no digit and parts the
// letters around it, so that a letter after it counts again.
inline std::string reference_code(std::string_view name)
{
    constexpr std::string_view groups[] = {"BFPV", "CGJKQSXZ", "DT", "L", "MN", "R"};
    const bool fold = folds_case();
    auto upper = [&](char c) {
        return fold && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    auto digit = [&](char c) {
        for (std::size_t g = 0; g < std::size(groups); g++)
            if (groups[g].find(upper(c)) != std::string_view::npos)
                return static_cast<char>('1' + g);
        return '\0';
    };
    std::string result(1, upper(name[0]));
    char previous = digit(name[0]);
    for (char c : name.substr(1)) {
        const char d = digit(c);
        if (d != '\0' && d != previous && result.size() < 4)
            result += d;
        previous = d;
    }
    result.resize(4, '0');
    return result;
}

// namecode's one setting for the suites run on each path (each_path.h): the
// case folded, as -i does, or not.
struct case_folding {
    static constexpr const char *names[] = {"", "folded"};
    static void apply(std::string_view name) { gen(name == "folded"); }
    static void reset() { gen(); }
};

// The input a case is tested on: where the table folds the case, with every
// upper-case letter at an odd offset made lower case, so that names of mixed
// case, and starting with either case, meet the folded table; else the input
// itself.
inline std::string cased(std::string input)
{
    if (folds_case())
        for (std::size_t i = 1; i < input.size(); i += 2)
            if (input[i] >= 'A' && input[i] <= 'Z')
                input[i] = static_cast<char>(input[i] - 'A' + 'a');
    return input;
}

// The lines of the names in input, each written by line(name, code).
template <class Line> std::string lines_by(std::string_view input, Line line)
{
    std::string r;
    for (std::size_t i = 0; i < input.size();) {
        if (is_blank(input[i])) {
            i++;
            continue;
        }
        std::size_t j = i;
        while (j < input.size() && !is_blank(input[j]))
            j++;
        std::string_view name = input.substr(i, j - i);
        r += line(name, reference_code(name));
        i = j;
    }
    return r;
}

// The names' lines of the listing: indented, padded, coded.
inline std::string reference_lines(std::string_view input)
{
    return lines_by(input, [](std::string_view name, const std::string &c) {
        return std::string(9, ' ')
                   .append(name)
                   .append(name.size() < 25 ? 25 - name.size() : 0, ' ')
                   .append(c) += '\n';
    });
}

inline std::string reference(std::string_view input)
{
    return header + reference_lines(input) + closing;
}

// The tab-separated lines: the name, a tab, the code.
inline std::string reference_tsv(std::string_view input)
{
    return lines_by(input, [](std::string_view name, const std::string &c) {
        return std::string(name).append("\t").append(c) += '\n';
    });
}

using lister = outcome (*)(const source &in, const sink &out, const readiness &ready);

// Each form of the listing, with its reference.
struct form {
    const char *name;
    lister run;
    std::string (*reference)(std::string_view input);
};

inline const form forms[] = {{"listing", list_names, reference},
                             {"lines", list_name_lines, reference_lines},
                             {"tsv", list_tsv, reference_tsv}};
inline const form &tsv_form = forms[2];

// Runs the listing on input handed over in reads of the sizes that chunk
// gives, one call a read, the input ready before a read when ready says so.
template <class Chunk>
std::string listed_by(std::string_view input, Chunk chunk, const readiness &ready,
                      outcome *result = nullptr, lister run = list_names)
{
    std::string out;
    std::size_t taken = 0;
    outcome r = run(memory_source(input, chunk, taken), memory_sink(out), ready);
    if (result)
        *result = r;
    return out;
}

// The same in reads of at most chunk bytes, the input always ready.
inline std::string listed(std::string_view input, std::size_t chunk, outcome *result = nullptr,
                          lister run = list_names)
{
    return listed_by(input, reads_of(chunk), always_ready, result, run);
}
