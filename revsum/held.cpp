#include "held.h"

#include "dispatch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t unit = 64;         // columns
constexpr std::size_t packed = unit / 2; // bytes of a unit of digits
// Bytes, a multiple of packed: a huge page, where the system has them, so
// that a long operand takes few fresh pages.
constexpr std::size_t chunk = std::size_t{2} << 20;

struct free_chunk {
    void operator()(char *p) const { ::operator delete[](p, std::align_val_t{chunk}); }
};
using chunk_ptr = std::unique_ptr<char[], free_chunk>;

// A chunk aligned to its size, and asked to be backed by a huge page.
chunk_ptr new_chunk()
{
    auto *p = static_cast<char *>(::operator new[](chunk, std::align_val_t{chunk}));
#ifdef MADV_HUGEPAGE
    static_cast<void>(madvise(p, chunk, MADV_HUGEPAGE)); // a hint: without it, small pages
#endif
    return chunk_ptr(p);
}
constexpr std::size_t batch = 64 * unit; // columns unpacked at a time

struct store {
    std::vector<chunk_ptr> chunks;
    std::vector<std::uint64_t> raw; // bit u: unit u is held as it came
    std::size_t units = 0;          // held
    std::size_t at = 0;             // bytes of the chunks used by them
    std::array<char, unit> tail{};  // columns past the last whole unit
    std::size_t tail_len = 0;
    // Reading, in the order held:
    std::size_t next_unit = 0, next_at = 0;
    std::array<char, batch> cols{}; // columns unpacked, [cols_at, cols_len) not yet read
    std::size_t cols_at = 0, cols_len = 0;
    bool tail_read = false;
};
store num1;

// Where a unit of size bytes goes, or is read from, at byte at: the start of
// the next chunk when the rest of this one is too small.
std::size_t place(std::size_t at, std::size_t size)
{
    std::size_t left = chunk - at % chunk;
    return left < size ? at + left : at;
}

char *bytes_at(std::size_t at) { return num1.chunks[at / chunk].get() + at % chunk; }

bool is_raw(std::size_t u) { return (num1.raw[u / 64] >> (u % 64) & 1) != 0; }

// Holds n whole units from p.
void hold_units(const char *p, std::size_t n)
{
    store &s = num1;
    while (n > 0) {
        if (s.raw.size() * 64 < s.units + n)
            s.raw.resize((s.units + n) / 64 + 1);
        s.at = place(s.at, packed);
        if (s.at / chunk == s.chunks.size())
            s.chunks.push_back(new_chunk());
        std::size_t room = (chunk - s.at % chunk) / packed;
        std::size_t done = path().pack(p, std::min(n, room), bytes_at(s.at));
        s.at += done * packed;
        s.units += done;
        p += done * unit;
        n -= done;
        if (n == 0 || done == std::min(n + done, room))
            continue; // all packed, or the chunk is full
        // A unit with a byte that is no digit, as it came.
        s.at = place(s.at, unit);
        if (s.at / chunk == s.chunks.size())
            s.chunks.push_back(new_chunk());
        std::memcpy(bytes_at(s.at), p, unit);
        s.raw[s.units / 64] |= std::uint64_t{1} << (s.units % 64);
        s.at += unit;
        s.units++;
        p += unit;
        n--;
    }
}

// Unpacks the next units held into cols, or the tail once they are all read.
void unpack_more()
{
    store &s = num1;
    s.cols_at = s.cols_len = 0;
    while (s.next_unit < s.units && s.cols_len + unit <= batch) {
        if (is_raw(s.next_unit)) {
            s.next_at = place(s.next_at, unit);
            std::memcpy(s.cols.data() + s.cols_len, bytes_at(s.next_at), unit);
            s.next_at += unit;
            s.next_unit++;
            s.cols_len += unit;
            continue;
        }
        s.next_at = place(s.next_at, packed);
        std::size_t n = 0, room = (chunk - s.next_at % chunk) / packed;
        while (n < room && s.next_unit + n < s.units && !is_raw(s.next_unit + n) &&
               s.cols_len + (n + 1) * unit <= batch)
            n++;
        path().unpack(bytes_at(s.next_at), n, s.cols.data() + s.cols_len);
        s.next_at += n * packed;
        s.next_unit += n;
        s.cols_len += n * unit;
    }
    if (s.cols_len == 0 && !s.tail_read) {
        std::copy_n(s.tail.data(), s.tail_len, s.cols.data());
        s.cols_len = s.tail_len;
        s.tail_read = true;
    }
}

} // namespace

void hold_anew()
{
    store &s = num1;
    s.raw.clear();
    s.units = s.at = s.tail_len = s.next_unit = s.next_at = s.cols_at = s.cols_len = 0;
    s.tail_read = false;
}

void hold(const char *p, std::size_t n)
{
    store &s = num1;
    if (s.tail_len > 0) {
        std::size_t m = std::min(n, unit - s.tail_len);
        std::memcpy(s.tail.data() + s.tail_len, p, m);
        s.tail_len += m;
        p += m;
        n -= m;
        if (s.tail_len < unit)
            return;
        hold_units(s.tail.data(), 1);
        s.tail_len = 0;
    }
    hold_units(p, n / unit);
    s.tail_len = n % unit;
    std::memcpy(s.tail.data(), p + n - s.tail_len, s.tail_len);
}

const char *held_columns(std::size_t n, std::size_t &got)
{
    store &s = num1;
    if (s.cols_at == s.cols_len)
        unpack_more();
    got = std::min(n, s.cols_len - s.cols_at);
    const char *p = s.cols.data() + s.cols_at;
    s.cols_at += got;
    return p;
}
