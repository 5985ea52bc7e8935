// A program's output into a regular file, for its tests and its fuzzer,
// built with each program's own output.h and retry.h: a file in memory at an
// offset, which logs where each write starts and how much it asks for, and
// can take part of a write or be cut short by a signal, as write is, the call
// then made again as the program's streams make it.
#pragma once

#include "memory_io.h"
#include "output.h"
#include "retry.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Standard output a regular file at offset, for the scope; then no file.
struct into_file {
    explicit into_file(std::int64_t offset) { output_file_at(offset); }
    ~into_file() { output_file_at(-1); }
    into_file(const into_file &) = delete;
    into_file &operator=(const into_file &) = delete;
};

// Offsets a file is written from: its start, odd ones, about a block, and
// past 4 GiB, where size_t is 32 bits.
inline constexpr std::int64_t file_offsets[] = {
    0, 1, 3, std::int64_t{out_block} - 1, std::int64_t{out_block} + 5, (std::int64_t{5} << 30) + 7};

struct memory_file {
    std::uint64_t start; // the offset of the first byte written
    std::string bytes;   // what was written
    struct asked {
        std::uint64_t at;
        std::size_t n;
    };
    std::vector<asked> writes; // every call, a signal's too
};

// How the file takes a write: every short_every-th call takes a third of
// what it is given, every interrupt_every-th is cut short by a signal (0 for
// never).
struct file_faults {
    const char *what;
    unsigned short_every, interrupt_every;
};

inline const file_faults file_fault_cases[] = {
    {"whole writes", 0, 0}, {"short writes", 3, 0}, {"signals", 0, 4}, {"both", 2, 5}};

// The sink that writes into f.
inline auto file_sink(memory_file &f, file_faults how)
{
    return [&f, how, calls = 0U](const char *p, std::size_t n) mutable {
        return transfer(
            [&]() -> long {
                calls++;
                f.writes.push_back({f.start + f.bytes.size(), n});
                if (how.interrupt_every != 0 && calls % how.interrupt_every == 0) {
                    errno = EINTR;
                    return -1;
                }
                std::size_t taking =
                    how.short_every != 0 && calls % how.short_every == 0 ? n / 3 + 1 : n;
                f.bytes.append(p, taking);
                return static_cast<long>(taking);
            },
            [] { return false; });
    };
}

// The writes f was asked for that end neither on a block boundary of the
// file nor at its end; the calls that go on with one cut short count in it.
inline std::size_t off_blocks(const memory_file &f, std::size_t block)
{
    const std::uint64_t end = f.start + f.bytes.size();
    std::size_t off = 0;
    std::uint64_t last = f.start;
    for (const auto &w : f.writes) {
        off += (w.at + w.n) % block != 0 && w.at + w.n != end && w.at + w.n != last ? 1 : 0;
        last = w.at + w.n;
    }
    return off;
}

// Whether each write between the first and the last asks for a block, as
// where nothing cuts a write short.
inline bool whole_blocks(const memory_file &f, std::size_t block)
{
    for (std::size_t i = 1; i + 1 < f.writes.size(); i++)
        if (f.writes[i].n != block)
            return false;
    return true;
}

// Hands input over in reads of at most 4093 bytes up to fails_at, then fails
// with EIO; taken counts the bytes handed over.
inline auto failing_at(std::string_view input, std::size_t fails_at, std::size_t &taken)
{
    return [&taken, fails_at,
            from = memory_source(input, reads_of(4093), taken)](char *p, std::size_t n) mutable {
        return taken < fails_at ? from(p, std::min(n, fails_at - taken)) : -long{EIO};
    };
}
