// Bytes and words of eight bytes: whitespace, and the word tricks every path
// takes. Words are read and written with their first byte lowest on machines
// of either byte order, so that the bit tricks mean the same everywhere.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Whitespace: space, and tab to carriage return.
inline bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// w with its bytes in little-endian order: w itself where the machine is
// little-endian, byte-reversed where it is big-endian.
inline std::uint64_t little_endian(std::uint64_t w)
{
    if constexpr (std::endian::native == std::endian::big) {
        w = (w & 0x00ff00ff00ff00ff) << 8 | (w >> 8 & 0x00ff00ff00ff00ff);
        w = (w & 0x0000ffff0000ffff) << 16 | (w >> 16 & 0x0000ffff0000ffff);
        w = w << 32 | w >> 32;
    }
    return w;
}

// The eight bytes at p as a word whose lowest byte is the first (compilers
// make this one load, byte-reversed where the machine is big-endian).
inline std::uint64_t load_le(const void *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return little_endian(w);
}

// Stores w at p, its lowest byte first.
inline void store_le(void *p, std::uint64_t w)
{
    w = little_endian(w);
    std::memcpy(p, &w, sizeof w);
}

inline constexpr std::uint64_t ones = 0x0101010101010101, low7s = 0x7f7f7f7f7f7f7f7f,
                               highs = 0x8080808080808080;

// The high bit of each byte of w that is not 0, exactly: no carry crosses a byte.
inline std::uint64_t nonzero_bytes(std::uint64_t w) { return (((w & low7s) + low7s) | w) & highs; }

// The high bits of a word's bytes as the eight low bits of a number, the
// first byte's lowest.
inline unsigned byte_bits(std::uint64_t h)
{
    return static_cast<unsigned>(((h >> 7) * 0x0102040810204080) >> 56);
}
