// Memory stand-ins for standard input and output, so that a filter's own
// reading and writing code runs on bytes held in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// Hands input over in reads of at most chunk() bytes each; taken counts the
// bytes handed over so far.
template <class Chunk> auto memory_source(std::string_view input, Chunk chunk, std::size_t &taken)
{
    return [input, chunk, &taken](char *p, std::size_t n) mutable {
        n = std::min({n, static_cast<std::size_t>(chunk()), input.size() - taken});
        std::copy_n(input.data() + taken, n, p);
        taken += n;
        return static_cast<long>(n);
    };
}

// Reads of one size.
inline auto reads_of(std::size_t size)
{
    return [size] { return size; };
}

// Collects all that is written in out.
inline auto memory_sink(std::string &out)
{
    return [&out](const char *p, std::size_t n) {
        out.append(p, n);
        return static_cast<long>(n);
    };
}
