// The listing built the simplest way, from the reference encoder: split into
// tokens, pad, code. The unit tests and the fuzzer hold the program to it.
#pragma once

#include "listing.h"
#include "memory_io.h"
#include "soundex.h"

#include <algorithm>
#include <string>
#include <string_view>

inline const std::string header = "         NAME                     SOUNDEX CODE\n";
inline const std::string closing = "                   END OF OUTPUT\n";

inline bool is_blank(char c)
{
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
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
        code k = encode_name(name);
        r += line(name, std::string(k.begin(), k.end()));
        i = j;
    }
    return r;
}

// The names' lines of the listing: indented, padded, coded.
inline std::string reference_lines(std::string_view input)
{
    return lines_by(input, [](std::string_view name, const std::string &k) {
        return std::string(9, ' ')
                   .append(name)
                   .append(name.size() < 25 ? 25 - name.size() : 0, ' ')
                   .append(k) += '\n';
    });
}

inline std::string reference(std::string_view input)
{
    return header + reference_lines(input) + closing;
}

// The tab-separated lines: the name, a tab, the code.
inline std::string reference_tsv(std::string_view input)
{
    return lines_by(input, [](std::string_view name, const std::string &k) {
        return std::string(name).append("\t").append(k) += '\n';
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
