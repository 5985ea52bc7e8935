// Eight bytes as one word, the first byte the lowest, on machines of either
// byte order, so that the bit tricks over words mean the same everywhere; and
// whitespace, as every path classifies it. Compilers make each load or store
// one instruction, byte-reversed where the machine is big-endian.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

using word = std::uint64_t;

constexpr word little_endian(word w)
{
    if constexpr (std::endian::native == std::endian::big) {
        w = (w & 0x00ff00ff00ff00ff) << 8 | (w >> 8 & 0x00ff00ff00ff00ff);
        w = (w & 0x0000ffff0000ffff) << 16 | (w >> 16 & 0x0000ffff0000ffff);
        w = w << 32 | w >> 32;
    }
    return w;
}

// The eight bytes at p as a word whose lowest byte is the first.
inline word load_word(const void *p)
{
    word w;
    std::memcpy(&w, p, sizeof w);
    return little_endian(w);
}

// Stores w at p, its lowest byte first.
inline void store_word(void *p, word w)
{
    w = little_endian(w);
    std::memcpy(p, &w, sizeof w);
}

// Whether c is whitespace: space, or tab to carriage return. Every path's
// classification of bytes agrees with it, byte for byte.
constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr word ones = 0x0101010101010101, highs = 0x8080808080808080;

// The high bits of the bytes of x, as the eight bits of the result, byte i's
// as bit i.
constexpr word high_bits(word x) { return ((x & highs) * 0x0002040810204081) >> 56; }
