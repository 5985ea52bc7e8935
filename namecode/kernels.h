// A path's kernels: the functions that find and code names, written for one
// kind of processor (AVX-512, AVX2, NEON, or a word at a time for every
// processor).
// The listing calls the table of the path picked at start-up (dispatch.h).
// Every kernel may read up to overread bytes past the bytes it is given,
// which must be readable.
#pragma once

#include "soundex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A window of 64 bytes is loaded whole when one byte of it is left.
inline constexpr std::size_t overread = 63;

// Bytes of output that one window of 64 input bytes may give: 32 names of one
// byte, 39 bytes each, and a name's stores past its line's end (in either
// layout: a tab-separated line of one byte is 7 bytes).
inline constexpr std::size_t window_room = 32 * 39 + 64;

// The layouts of a name's line: the listing's (the indent, the name padded to
// the field, the code: line.h) and the tab-separated one (the name, a tab,
// the code). Each numbers a kernel in a path's table, whose kernels come from
// one list of the layouts (every_layout, short_lines.h).
enum class line_layout : std::uint8_t { listing, tsv };
inline constexpr std::size_t line_layouts = 2;

// Lists the names in [p, end) that end before it, the byte before p being
// whitespace or none, writing their lines from d for as long as d is at most
// last, which leaves window_room bytes for the lines of a window. Returns the
// end of the lines; *next is the first byte not listed, which starts a name
// that does not end within 64 bytes or before end.
using lines_kernel = char *(*)(const char *p, const char *end, char *d, const char *last,
                               const char **next);

struct kernels {
    const char *name; // "avx512", "avx2", "neon" or "words"

    // Whether this processor can run the path's code.
    bool (*runs)();

    // Fills the path's own tables from the letter code table, before a
    // listing; none where the path has none.
    void (*prepare)();

    // The short names' lines in each layout, by its number. A path
    // with none for a layout lists nothing of it: the listing then takes every
    // name by the general code (listing.cpp).
    std::array<lines_kernel, line_layouts> short_lines;

    // The first whitespace byte in [p, end), or end.
    const char *(*find_space)(const char *p, const char *end);

    // feed_code (soundex.h), passing over blocks of bytes that give no digit.
    void (*feed_code)(coder &c, std::string_view piece);
};

// The check of a path that every processor it is built for runs.
inline bool every_processor() { return true; }
