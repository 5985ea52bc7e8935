// Eight bytes as one word, the first byte the lowest, on machines of either
// byte order, so that the bit tricks over words mean the same everywhere.
// Compilers make each of these one load or store, byte-reversed where the
// machine is big-endian.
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

inline word load_word(const char *p)
{
    word w;
    std::memcpy(&w, p, sizeof w);
    return little_endian(w);
}

inline void store_word(char *p, word w)
{
    w = little_endian(w);
    std::memcpy(p, &w, sizeof w);
}

constexpr word ones = 0x0101010101010101, highs = 0x8080808080808080;
constexpr word zeros = ones * '0'; // eight digits 0

// Whether all eight bytes are digits 0 to 9.
constexpr bool all_digits(word w) { return ((w | (w - zeros) | (w + ones * 0x46)) & highs) == 0; }
