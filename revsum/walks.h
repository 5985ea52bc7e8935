// The kernels' walks, each written once: a path instantiates them with its
// primitives (avx2.cpp, neon.cpp, portable.cpp).
#pragma once

#include "kernels.h"
#include "window.h"
#include "word.h"

#include <bit>
#include <cstddef>
#include <cstdint>

// The walks. Path is a struct of static primitives:
//   group, add_group<two>(a, b, i, c, to): adds the group columns from i of a
//     and, with two, of b, carry c in and out, their digits to to + i; false,
//     with nothing written, where a byte is no digit;
//   scan, low_bytes(p): the bytes below 0x21 of the scan bytes at p, as a
//     mask whose lowest set bit, divided by scan_bits, is the first's index;
//     nondigit_bytes(p): the same for the bytes that are no digits;
//   classify(at), sum_pair(a, la, b, lb, n, to): as walk_windows (window.h)
//     takes them;
//   pack_unit(p, out): packs a unit if its 64 bytes are digits, or says false;
//   unpack_unit(q, out).
// Each walk is flattened, its path's primitives all inlined into it; a path
// whose instruction set the program is not built for (AVX2) includes this file
// where its own file is compiled for that set, so that the walks are too.

template <class Path, bool two>
[[gnu::always_inline]] inline std::size_t add_groups_of(const char *a, const char *b, std::size_t n,
                                                        int &carry, char *&out)
{
    constexpr std::size_t w = Path::group;
    std::size_t i = 0;
    word c = static_cast<word>(carry);
    char *to = out; // held apart from out, which any store of a digit might change
    auto step = [&] {
        bool added = Path::template add_group<two>(a, b, i, c, to);
        i += added ? w : 0;
        return added;
    };
    while (n - i >= 2 * w && step() && step()) { // two groups a turn, while two are left
    }
    if (n - i >= w && n - i < 2 * w)
        step();
    out = to + i;
    carry = static_cast<int>(c);
    return i;
}

template <class Path>
[[gnu::flatten]] inline std::size_t add_groups(const char *a, const char *b, std::size_t n,
                                               int &carry, char *&out)
{
    return b != nullptr ? add_groups_of<Path, true>(a, b, n, carry, out)
                        : add_groups_of<Path, false>(a, b, n, carry, out);
}

template <class Path> [[gnu::flatten]] inline const char *find_low(const char *p, const char *end)
{
    for (; end - p >= static_cast<std::ptrdiff_t>(Path::scan); p += Path::scan) {
        std::uint64_t low = Path::low_bytes(p);
        if (low != 0)
            return p + static_cast<std::size_t>(std::countr_zero(low)) / Path::scan_bits;
    }
    while (p < end && static_cast<unsigned char>(*p) >= 0x21)
        p++;
    return p;
}

template <class Path>
[[gnu::flatten]] inline const char *find_nondigit(const char *p, const char *end)
{
    for (; end - p >= static_cast<std::ptrdiff_t>(Path::scan); p += Path::scan) {
        std::uint64_t other = Path::nondigit_bytes(p);
        if (other != 0)
            return p + static_cast<std::size_t>(std::countr_zero(other)) / Path::scan_bits;
    }
    while (p < end && *p >= '0' && *p <= '9')
        p++;
    return p;
}

template <class Path>
[[gnu::flatten]] inline void short_pairs(const char *&p, const char *end, long long &count,
                                         char *&out, const char *out_end)
{
    walk_windows<Path>(p, end, count, out, out_end);
}

template <class Path>
[[gnu::flatten]] inline std::size_t pack(const char *p, std::size_t n, char *out)
{
    std::size_t u = 0;
    for (; u < n && Path::pack_unit(p, out); u++, p += 64, out += 32) {
    }
    return u;
}

template <class Path> [[gnu::flatten]] inline void unpack(const char *q, std::size_t n, char *out)
{
    for (std::size_t u = 0; u < n; u++, q += 32, out += 64)
        Path::unpack_unit(q, out);
}

// The table of a path's walks, with its check of the processor.
template <class Path> constexpr kernels table_of(const char *name, bool (*runs)())
{
    return {
        .name = name,
        .runs = runs,
        .group = Path::group,
        .add_groups = add_groups<Path>,
        .find_low = find_low<Path>,
        .find_nondigit = find_nondigit<Path>,
        .short_pairs = short_pairs<Path>,
        .pack = pack<Path>,
        .unpack = unpack<Path>,
    };
}
