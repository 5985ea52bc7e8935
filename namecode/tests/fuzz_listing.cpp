// Fuzz target: arbitrary bytes through the listing, read whole and in reads of
// random sizes with the input idle now and then, and into a file whose block
// boundary falls inside the listing, held to the reference listing, on every
// path the processor runs (AVX-512, AVX2 or NEON where it has them, and the
// portable path), with the case folded (-i) and without.
#include "dispatch.h"
#include "file_sink.h"
#include "reference.h"
#include "scoped_path.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>

// Stops the run on a mismatch, saying which.
static void check(bool ok, const char *what)
{
    if (!ok) {
        static_cast<void>(std::fprintf(stderr, "mismatch: %s\n", what));
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    // Inputs that start with 0x7f are repeated past the 128 KiB blocks, so that names
    // straddle the program's own buffer boundaries as well as the reads'.
    if (size > 0 && data[0] == 0x7f)
        while (input.size() < std::size_t{136} * 1024)
            input.append(reinterpret_cast<const char *>(data), size);

    for (bool fold : {false, true}) {
        gen(fold);
        std::string want = reference(input), tsv = reference_tsv(input);
        on_each_path([&] {
            check(listed(input, std::size_t{1} << 30) == want, "listing read whole");
            // Reads of random small sizes, 1 byte often, the input idle before some of
            // them; long inputs in odd-sized reads.
            std::minstd_rand rng(static_cast<std::minstd_rand::result_type>(size));
            std::size_t cap = 1 + (size > 1 ? data[1] : 0) % 64;
            auto chunk = fuzz_reads(rng, cap);
            auto ready = [&] { return rng() % 3 != 0; };
            std::string pieces =
                input.size() < 4096 ? listed_by(input, chunk, ready) : listed(input, 4093);
            check(pieces == want, "listing read in pieces");
            check(listed(input, std::size_t{1} << 30, nullptr, list_tsv) == tsv,
                  "tab-separated lines read whole");
            std::string tsv_pieces = input.size() < 4096
                                         ? listed_by(input, chunk, ready, nullptr, list_tsv)
                                         : listed(input, 4093, nullptr, list_tsv);
            check(tsv_pieces == tsv, "tab-separated lines read in pieces");
            // Into a file from an offset that puts its first boundary in the listing,
            // the file taking part of a write or cut short by a signal now and then.
            const std::size_t near = std::min(want.size(), out_block);
            const auto at = static_cast<std::int64_t>(out_block - rng() % (near + 1));
            memory_file f{static_cast<std::uint64_t>(at), {}, {}};
            {
                const into_file to(at);
                std::size_t taken = 0;
                const file_faults &faults = file_fault_cases[rng() % std::size(file_fault_cases)];
                list_names(memory_source(
                               input,
                               [&] { return input.size() < 4096 ? chunk() : std::size_t{4093}; },
                               taken),
                           file_sink(f, faults), ready);
            }
            check(f.bytes == want, "listing into a file");
        });
    }
    return 0;
}
