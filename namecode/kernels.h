// A path's kernels: the functions that find and code names, written for one
// kind of processor (AVX2, NEON, or a word at a time for every processor).
// The listing calls the table of the path picked at start-up (dispatch.h).
// Every kernel may read up to overread bytes past the bytes it is given,
// which must be readable.
#pragma once

#include "soundex.h"

#include <cstddef>
#include <string_view>

// A window of 64 bytes is loaded whole when one byte of it is left.
inline constexpr std::size_t overread = 63;

// Bytes of output that one window of 64 input bytes may give: 32 names of one
// byte, 39 bytes each, and a name's stores past its line's end (in either
// layout: a tab-separated line of one byte is 7 bytes).
inline constexpr std::size_t window_room = 32 * 39 + 64;

struct kernels {
    const char *name; // "avx512", "avx2", "neon" or "words"

    // Fills the path's own tables from the letter code table, before a
    // listing; none where the path has none.
    void (*prepare)();

    // Lists the names in [p, end) that end before it, the byte before p being
    // whitespace or none, writing their lines from d for as long as d is at
    // most last, which leaves window_room bytes for the lines of a window.
    // Returns the end of the lines; *next is the first byte not listed, which
    // starts a name that does not end within 64 bytes or before end.
    char *(*short_lines)(const char *p, const char *end, char *d, const char *last,
                         const char **next);

    // The first whitespace byte in [p, end), or end.
    const char *(*find_space)(const char *p, const char *end);

    // feed_code (soundex.h), passing over blocks of bytes that give no digit.
    void (*feed_code)(coder &c, std::string_view piece);

    // short_lines, the lines in the tab-separated layout: the name, a tab,
    // the code.
    char *(*tsv_lines)(const char *p, const char *end, char *d, const char *last,
                       const char **next);
};
