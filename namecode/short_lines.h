// Short names found a window of 64 input bytes at a time: each path classifies
// a window its own way, and the names' lines are written from that
// classification the same way on every path (window_lines), the path giving
// the stores of a line's blanks and name, and the layout where they go. Each
// path's short_lines kernels are short_lines with its own classify and
// stores, one for each layout of every_layout.
#pragma once

#include "kernels.h"
#include "line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// A window of 64 input bytes, classified.
struct window {
    // Each byte's letter code, '1' to '6' where it has one, but e[63]; then,
    // from e[64] on, '0', which stands for a missing digit, as e[63] does: no
    // name that ends in the window has its last byte.
    unsigned char e[128];
    std::uint64_t space; // the whitespace bytes, the first byte's lowest bit
    // The bytes whose code is a digit of the name they are in, past its first
    // byte: a code that differs from the byte's before it (a byte without a
    // code resets the previous code, which then differs from every code).
    std::uint64_t digits;
};

inline constexpr std::string_view window_blanks = "                                ";

// The lowest bit of m, or 63 if it has none. m has no bit 63 (a name that
// ends in the window ends before its last byte), so bit 63 is set to stand
// for none. Arithmetic, not branches: how many digits a name has is not
// predictable, and std::countr_zero(0) may become a branch.
inline std::size_t lowest_bit(std::uint64_t m)
{
    return static_cast<std::size_t>(std::countr_zero(m | std::uint64_t{1} << 63));
}

// A line's indent and name field in copies of fixed sizes, for the paths with
// no wider stores of their own: the name with the bytes after it, blanks over
// those. Each may write up to 64 bytes past the line's end, and reads 32 or
// 64 bytes from the name's start.
struct field_copies {
    // The indent and the field of a name of len bytes, len at most field.
    static void name_field(char *d, const char *name, std::size_t len)
    {
        std::memcpy(d, window_blanks.data(), 32);
        std::memcpy(d + indent, name, 32);
        std::memcpy(d + indent + len, window_blanks.data(), 32);
    }
    // The indent and a name longer than the field, shorter than 64 bytes.
    static void long_field(char *d, const char *name)
    {
        std::memcpy(d, window_blanks.data(), 32);
        std::memcpy(d + indent, name, 64);
    }
    // A name shorter than 64 bytes, with the bytes after it.
    static void copy_name(char *d, const char *name) { std::memcpy(d, name, 64); }
};

// The layouts of a line, each of which writes a line's start at d with path's
// stores, for a name of len bytes at name, len at most 63, and gives where the
// code goes. The listing's line: the indent, the name padded to the field.
struct listing_line {
    static constexpr line_layout id = line_layout::listing;
    template <class Path>
    [[gnu::always_inline]] static char *start(char *d, const char *name, std::size_t len,
                                              const Path &path)
    {
        if (len <= field) {
            path.name_field(d, name, len);
            return d + indent + field;
        }
        path.long_field(d, name);
        return d + indent + len;
    }
};

// The tab-separated line: the name, then a tab.
struct tsv_line {
    static constexpr line_layout id = line_layout::tsv;
    template <class Path>
    [[gnu::always_inline]] static char *start(char *d, const char *name, std::size_t len,
                                              const Path &path)
    {
        path.copy_name(d, name);
        d[len] = '\t';
        return d + len + 1;
    }
};

// Writes from d the lines of the names that start in the n bytes of the
// window at p (the byte before p being whitespace or none) and end in them,
// in Layout's layout with path's stores. Returns the first byte of the first
// that does not end in them, or none.
template <class Layout, class Path>
[[gnu::always_inline]] inline const char *window_lines(const char *p, std::size_t n,
                                                       const window &w, char *&d, const Path &path)
{
    std::uint64_t valid = n < 64 ? (std::uint64_t{1} << n) - 1 : ~std::uint64_t{0};
    std::uint64_t space = w.space & valid;
    std::uint64_t word = ~space & valid;
    std::uint64_t starts = word & ~(word << 1);
    std::uint64_t digits = w.digits & ~starts; // past the names' first bytes
    for (; starts != 0; starts &= starts - 1) {
        auto s = static_cast<std::size_t>(std::countr_zero(starts));
        std::uint64_t rest = space >> s;
        if (rest == 0)
            return p + s;
        auto len = static_cast<std::size_t>(std::countr_zero(rest));
        // The name's digits, counted from its first byte; 63 or 64 past them
        // where a digit is missing: e[] has '0' there, from e[63] on.
        std::uint64_t left = digits >> s & ((std::uint64_t{1} << len) - 1);
        const unsigned char *e = w.e + s;
        char *at = Layout::start(d, p + s, len, path); // where the code goes
        at[0] = initial_of(p[s]);
        at[1] = static_cast<char>(e[path.lowest(left)]);
        left &= left - 1;
        at[2] = static_cast<char>(e[path.lowest(left)]);
        left &= left - 1;
        at[3] = static_cast<char>(e[path.lowest(left)]);
        at[4] = '\n';
        d = at + 5;
    }
    return nullptr;
}

// Moves p past the window of n bytes at p whose lines have been written up
// to cut, the first name that does not end in it (none where all do): on to
// the next window, or, where no more can be listed, false, with *next there.
inline bool next_window(const char *&p, std::size_t n, const char *cut, const char **next)
{
    if (cut == nullptr) {
        p += n;
        return true;
    }
    if (cut == p || n < 64) {
        *next = cut;
        return false;
    }
    p = cut;
    return true;
}

// short_lines (kernels.h) in Layout's layout, with path's classify and
// stores: path.classify(q, w) classifies the 64 bytes at q into w, all but
// w.e's '0's; all 64 are read, whatever of them lies past end. path.lowest
// does as lowest_bit does, or gives 64 for none; path.name_field,
// path.long_field and path.copy_name do as field_copies's do. A window that
// cuts a name starts the next window at it, so that the lister runs on across
// windows until a name is too long for one or the bytes end.
template <class Layout, class Path>
[[gnu::always_inline]] inline char *short_lines(const char *p, const char *end, char *d,
                                                const char *last, const char **next,
                                                const Path &path)
{
    static_assert(64 - 1 <= overread, "a window is loaded whole");
    // How far ahead of the window the input is asked for: its reads then
    // overlap the work on the windows before it.
    constexpr std::size_t ahead = 1024;
    window w;
    std::memset(w.e + 64, '0', 64);
    while (p < end && d <= last) {
        __builtin_prefetch(p + ahead);
        auto n = std::min(std::size_t{64}, static_cast<std::size_t>(end - p));
        path.classify(p, w);
        w.e[63] = '0';
        if (!next_window(p, n, window_lines<Layout>(p, n, w, d, path), next))
            return d;
    }
    *next = p;
    return d;
}

// Every layout of a line, in line_layout's order: each path's table takes its
// short_lines kernels from this one list (each_layout).
template <class... Layouts> struct layout_list {
    static constexpr std::size_t size = sizeof...(Layouts);
};
using every_layout = layout_list<listing_line, tsv_line>;

template <class... Layouts> constexpr bool in_order(layout_list<Layouts...>)
{
    std::size_t at = 0;
    return layout_list<Layouts...>::size == line_layouts &&
           ((static_cast<std::size_t>(Layouts::id) == at++) && ...);
}
static_assert(in_order(every_layout{}), "one layout for each line_layout, in its order");

template <template <class> class Kernel, class... Layouts>
constexpr std::array<lines_kernel, line_layouts> kernels_of(layout_list<Layouts...>)
{
    return {Kernel<Layouts>::lines...};
}

// A path's short_lines kernels (kernels.h): Kernel<Layout>::lines for each
// layout of every_layout, in its place. A path that lists none of a layout
// gives lines = nullptr for it, and the listing's general code takes them.
template <template <class> class Kernel> constexpr auto each_layout()
{
    return kernels_of<Kernel>(every_layout{});
}
