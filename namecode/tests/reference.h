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

inline std::string reference(std::string_view input)
{
    std::string r = header;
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
        r += std::string(9, ' ');
        r += name;
        r += std::string(name.size() < 25 ? 25 - name.size() : 0, ' ');
        r.append(k.begin(), k.end());
        r += '\n';
        i = j;
    }
    return r + closing;
}

// Runs the listing on input handed over in reads of the sizes that chunk
// gives, one call a read, the input ready before a read when ready says so.
template <class Chunk>
std::string listed_by(std::string_view input, Chunk chunk, const readiness &ready,
                      outcome *result = nullptr)
{
    std::string out;
    std::size_t taken = 0;
    outcome r = list_names(memory_source(input, chunk, taken), memory_sink(out), ready);
    if (result)
        *result = r;
    return out;
}

// The same in reads of at most chunk bytes, the input always ready.
inline std::string listed(std::string_view input, std::size_t chunk, outcome *result = nullptr)
{
    return listed_by(input, reads_of(chunk), always_ready, result);
}
