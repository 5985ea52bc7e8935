#include "held.h"

#include "contract.h"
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

constexpr std::size_t unit = held_unit;
constexpr std::size_t packed = unit / 2; // bytes of a unit of digits
// A huge page, where the system has them, so that a long operand takes few
// fresh pages.
constexpr std::size_t chunk = held_chunk;
static_assert(chunk % unit == 0, "units of either kind fill a chunk");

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
static_assert(batch % unit == 0);

struct store {
    std::vector<chunk_ptr> chunks;
    std::vector<std::uint64_t> as_it_came_bits; // bit u: unit u is held as it came
    std::size_t units = 0;                      // held
    std::size_t at = 0;                         // bytes of the chunks used by them
    std::array<char, unit> tail{};              // columns past the last whole unit
    std::size_t tail_len = 0;
    // Reading, in the order held:
    std::size_t next_unit = 0, next_at = 0;
    std::array<char, batch> cols{}; // columns unpacked, [cols_at, cols_len) not yet read
    std::size_t cols_at = 0, cols_len = 0;
    bool tail_read = false;
};
// num1: the first operand of the pair being summed, held.
store num1;

// Where a run of units of one kind goes, or is read from, when the units
// before it end at byte at: at itself, or the start of the next chunk when
// the rest of this one has no room for one unit of the kind. fit says how
// many of the n units fit there before the chunk ends; a unit as it came is
// placed one at a time. The writer and the reader place units with this one
// function, so that each finds a unit where the other put it.
std::size_t place_units(std::size_t at, bool as_came, std::size_t n, std::size_t &fit)
{
    const std::size_t size = as_came ? unit : packed;
    std::size_t left = chunk - at % chunk;
    if (left < size) {
        at += left;
        left = chunk;
    }
    fit = std::min(n, as_came ? std::size_t{1} : left / packed);
    // A run that fits no unit would never end, one past its chunk loses columns.
    require(at % chunk + fit * size <= chunk && (fit > 0 || n == 0), "units laid past a chunk");
    return at;
}

char *bytes_at(std::size_t at) { return num1.chunks[at / chunk].get() + at % chunk; }

// The same, for writing: the chunk is made when it is the next one.
char *room_at(std::size_t at)
{
    if (at / chunk == num1.chunks.size())
        num1.chunks.push_back(new_chunk());
    return bytes_at(at);
}

bool as_it_came(std::size_t u) { return (num1.as_it_came_bits[u / 64] >> (u % 64) & 1) != 0; }

// Holds n whole units from p.
void hold_units(const char *p, std::size_t n)
{
    store &s = num1;
    if (s.as_it_came_bits.size() * 64 < s.units + n)
        s.as_it_came_bits.resize((s.units + n) / 64 + 1);
    while (n > 0) {
        std::size_t fit = 0;
        s.at = place_units(s.at, false, n, fit);
        std::size_t done = path().pack(p, fit, room_at(s.at));
        s.at += done * packed;
        s.units += done;
        p += done * unit;
        n -= done;
        if (done == fit)
            continue; // all packed, or the chunk is full
        // A unit with a byte that is no digit, as it came.
        s.at = place_units(s.at, true, 1, fit);
        std::memcpy(room_at(s.at), p, unit);
        s.as_it_came_bits[s.units / 64] |= std::uint64_t{1} << (s.units % 64);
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
    while (s.next_unit < s.units && s.cols_len < batch) {
        const bool as_came = as_it_came(s.next_unit);
        std::size_t fit = 0;
        s.next_at = place_units(s.next_at, as_came, (batch - s.cols_len) / unit, fit);
        std::size_t n = as_came ? 1 : 0;
        if (as_came)
            std::memcpy(s.cols.data() + s.cols_len, bytes_at(s.next_at), unit);
        else {
            while (n < fit && s.next_unit + n < s.units && !as_it_came(s.next_unit + n))
                n++;
            path().unpack(bytes_at(s.next_at), n, s.cols.data() + s.cols_len);
        }
        s.next_at += n * (as_came ? unit : packed);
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
    s.as_it_came_bits.clear();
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
    require(got > 0 || n == 0 || (s.next_unit == s.units && s.tail_read), "held columns lost");
    const char *p = s.cols.data() + s.cols_at;
    s.cols_at += got;
    return p;
}
