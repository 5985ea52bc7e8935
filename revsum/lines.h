// The lines of the input, as an editor counts them: a line feed ends a line,
// so that CR LF ends one too.
#pragma once

#include <cstddef>
#include <cstdint>

struct lines {
    std::uint64_t feeds = 0;      // line feeds seen
    std::uint64_t line_start = 0; // the offset just after the last of them
};

// Adds the line feeds of the n bytes at p, the first of them at offset at
// of the input, bytes after those already counted.
void count_lines(lines &l, const char *p, std::size_t n, std::uint64_t at);
