// Fuzz target: arbitrary bytes through the driver, read whole and in reads of
// random sizes with the input idle now and then, and into a file whose block
// boundary falls inside the sums, held to the reference driver, down to the
// bytes left unused; and the lookahead adder held to the column loop on
// slices of the input. All of it on each path the processor can run.
#include "file_sink.h"
#include "held.h"
#include "reference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>

namespace {

// Stops the run on a mismatch, saying which.
void check(bool ok, const char *what)
{
    if (!ok) {
        static_cast<void>(std::fprintf(stderr, "mismatch: %s\n", what));
        std::abort();
    }
}

// A run's output and the bytes of input it used, the run checked to be a success.
std::pair<std::string, std::size_t> output_and_used(const ran &r)
{
    check(r.result.failed == side::none, "a run on memory failed");
    return {r.out, r.taken - r.result.unread};
}

// Read strictly, with a count and without, whole and in pieces: held to the
// strict reference, whether the input is well formed or not.
void check_strict(const std::string &input, const strict_sums (&want)[2], std::minstd_rand &rng,
                  std::size_t cap)
{
    std::string why;
    for (bool counted : {true, false}) {
        const reading how{counted, true};
        check(strictly_as(want[counted ? 1 : 0],
                          drive(input, reads_of(std::size_t{1} << 30), always_ready, how), why),
              counted ? "strict sums read whole" : "strict sums with no count read whole");
        auto small = fuzz_reads(rng, cap);
        auto ready = [&] { return rng() % 3 != 0; };
        ran pieces = input.size() < 4096 ? drive(input, small, ready, how)
                                         : drive(input, reads_of(4093), always_ready, how);
        check(strictly_as(want[counted ? 1 : 0], pieces, why),
              counted ? "strict sums read in pieces" : "strict sums with no count read in pieces");
    }
}

// The driver and the adder on input, the fuzzer's bytes, against the reference.
void check_paths(const std::string &input, std::string_view bytes, const std::string &want,
                 std::size_t used, const strict_sums (&strict)[2])
{
    const std::size_t size = bytes.size();
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    check(output_and_used(drive(input, reads_of(std::size_t{1} << 30))) == std::pair{want, used},
          "sums read whole");
    std::minstd_rand rng(static_cast<std::minstd_rand::result_type>(size));
    std::size_t cap = 1 + (size > 1 ? data[1] : 0) % 64;
    auto small = fuzz_reads(rng, cap);
    auto ready = [&] { return rng() % 3 != 0; };
    ran pieces = input.size() < 4096 ? drive(input, small, ready) : drive(input, reads_of(4093));
    check(output_and_used(pieces) == std::pair{want, used}, "sums read in pieces");
    // Into a file from an offset that puts its first boundary in the sums, the
    // file taking part of a write or cut short by a signal now and then.
    const std::size_t near = std::min(want.size(), out_block);
    const auto starts_at = static_cast<std::int64_t>(out_block - rng() % (near + 1));
    memory_file f{static_cast<std::uint64_t>(starts_at), {}, {}};
    {
        const into_file to(starts_at);
        std::size_t taken = 0;
        const file_faults &faults = file_fault_cases[rng() % std::size(file_fault_cases)];
        check(
            sum_cases(memory_source(
                          input, [&] { return input.size() < 4096 ? small() : std::size_t{4093}; },
                          taken),
                      file_sink(f, faults), ready)
                    .failed == side::none,
            "a run into a file failed");
    }
    check(f.bytes == want, "sums into a file");
    check_strict(input, strict, rng, cap);

    // Any two slices of the input as operands, at any starting column.
    std::string_view a = bytes.substr(0, size / 2), b = bytes.substr(size / 2);
    std::size_t cols = std::max(a.size(), b.size());
    std::size_t at = size > 0 ? data[0] % (cols + 1) : 0;
    std::string fast(2 * cols + 2, '\0'), plain(2 * cols + 2, '\0');
    for (int carry0 : {0, 1, size > 0 ? static_cast<signed char>(data[size - 1]) % 40 : 0}) {
        int c1 = carry0, c2 = carry0;
        const char *e1 = add_columns(a, b, at, cols - at, c1, fast.data());
        const char *e2 = add_columns_plain(a, b, at, cols - at, c2, plain.data());
        check(c1 == c2 &&
                  std::string_view(fast.data(), static_cast<std::size_t>(e1 - fast.data())) ==
                      std::string_view(plain.data(), static_cast<std::size_t>(e2 - plain.data())),
              "lookahead against the column loop");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::string input(bytes);
    // Inputs that start with 0x7f or 0x7e get two long operands: their tail
    // repeated past the input's first read (0x7f), or past the most that the
    // input buffer keeps and past the first chunk of the store that holds the
    // longer ones outside it (0x7e); the second shorter by data[1] 256ths.
    if (size > 2 && (data[0] == 0x7f || data[0] == 0x7e)) {
        const std::size_t len = data[0] == 0x7f ? input_bounds::block + 8192
                                                : held_chunk_digits + (std::size_t{64} << 10);
        auto repeated = [&](std::size_t n) {
            std::string s;
            while (s.size() < n)
                s.append(bytes.substr(2));
            return s;
        };
        input = "2 " + repeated(len) + " " + repeated(len - len / 256 * data[1]);
    }

    std::size_t used = 0;
    std::string want = reference_sums(input, used);
    const strict_sums strict[2] = {reference_strict(input, false), reference_strict(input, true)};
    // Well formed, strict input gives the same bytes and leaves the same ones unused.
    check(!strict[1].message.empty() || (strict[1].out == want && strict[1].used == used),
          "the strict reference against the default's on well-formed input");
    on_each_path([&] { check_paths(input, bytes, want, used, strict); });
    return 0;
}
