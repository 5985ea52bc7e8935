// Fuzz target: arbitrary bytes through the listing, read whole and in reads of
// random sizes, held to the reference listing; each short name's window code
// is held to the reference encoder.
#include "reference.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static bool filled = (gen(), true);
    (void)filled;
    std::string input(reinterpret_cast<const char *>(data), size);
    // Inputs that start with 0x7f are repeated past the 128 KiB blocks, so that names
    // straddle the program's own buffer boundaries as well as the reads'.
    if (size > 0 && data[0] == 0x7f)
        while (input.size() < 136 * 1024)
            input.append(reinterpret_cast<const char *>(data), size);

    std::string want = reference(input);
    if (listed(input, std::size_t{1} << 30) != want)
        std::abort();
    std::minstd_rand rng(static_cast<unsigned>(size));
    std::size_t cap = 1 + (size > 1 ? data[1] : 0) % 64; // mostly small, odd sizes too
    auto chunk = [&] { return rng() % 4 == 0 ? std::size_t{1} : 1 + rng() % cap; };
    if (input.size() < 4096 && listed_by(input, chunk) != want)
        std::abort();
    else if (listed(input, 4093) != want)
        std::abort();

    for (std::size_t i = 0; i + 16 <= size; i++) {
        std::size_t len = 1 + data[i] % 16;
        code fast = encode_window(reinterpret_cast<const char *>(data) + i, len);
        if (fast != encode_name({reinterpret_cast<const char *>(data) + i, len}))
            std::abort();
    }
    return 0;
}
