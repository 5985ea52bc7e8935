// The AVX-512 lister's vector primitives: loads and stores, the byte
// permutation, whitespace and letter codes of a window of 64 bytes, the digits
// of its names and their ranks. Each is compiled for the extensions below
// whatever the rest of the program is compiled for, and runs only once
// dispatch.cpp has found the processor able to run them. Only
// namecode/avx512.cpp includes this: what it defines is that file's alone.
#pragma once

#include "avx512_rows.h"
#include "soundex.h"

#include <cstdint>
#include <immintrin.h>

// Each function marked AVX512 is compiled for these extensions whatever the
// rest of the program is compiled for, and called only once the table's check
// (avx512.cpp) has found them in the processor. BITALG and VPOPCNTDQ count a
// name's digits; AVX2 and POPCNT come with the others in the compiler, but
// are named so that the processor is asked for them too.
#define AVX512_EXTENSIONS                                                                          \
    "avx2,avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,avx512bitalg,avx512vpopcntdq,bmi,bmi2," \
    "popcnt"
#define AVX512 __attribute__((target(AVX512_EXTENSIONS)))

namespace avx512 {

inline AVX512 __m512i load(const void *p) { return _mm512_loadu_si512(p); }

inline AVX512 __m512i vec(const row &r) { return _mm512_load_si512(r.b); }

inline AVX512 void store(void *p, __m512i v) { _mm512_storeu_si512(p, v); }

// Each byte of table at the low six bits of the index byte: vpermb, written
// with every byte kept, as GCC 12's plain form leaves an unused operand
// undefined and warns of it where the sanitizers' build inlines it.
inline AVX512 __m512i permute(__m512i index, __m512i table)
{
    return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, index, table);
}

// Whitespace bits of the 64 bytes in v: space, and tab to carriage return.
// No two whitespace bytes share their low four bits, so a byte is whitespace
// where it equals the one that a shuffle gives for its low four bits; 0x80
// where none has them equals no byte below 0x80, and the shuffle gives 0 for
// the bytes from 0x80 up, which none equals either.
inline AVX512 std::uint64_t spaces(const rows &rs, __m512i v)
{
    return _mm512_cmpeq_epi8_mask(_mm512_shuffle_epi8(vec(rs.by_low), v), v);
}

// The letter code table's entries for the bytes below 0x80, the only ones
// that can have a code.
struct table {
    __m512i low, high;
};

inline AVX512 table letters() { return {load(&str[0]), load(&str[64])}; }

// The table's entries for the 64 bytes in v: the shuffle takes each byte's
// low seven bits, and the bytes from 0x80 up are zeroed.
inline AVX512 __m512i entries(const table &t, __m512i v)
{
    return _mm512_maskz_permutex2var_epi8(~_mm512_movepi8_mask(v), t.low, v, t.high);
}

// The bytes whose entry is a digit of a name they are in, past its first byte:
// a code that differs from the entry before it (a byte without a code resets
// the previous code, which then differs from every code). before is the entry
// before e's first byte.
inline AVX512 std::uint64_t digit_bits(const rows &rs, __m512i e, char before)
{
    __m512i shifted =
        _mm512_mask_permutexvar_epi8(_mm512_set1_epi8(before), ~std::uint64_t{1}, vec(rs.back), e);
    return _mm512_test_epi8_mask(e, e) & _mm512_cmpneq_epi8_mask(e, shifted);
}

// Each byte's count of the bits of m below its own: the bits below it in its
// own byte of m, counted byte by byte, and those in the bytes of m below that
// one, counted a quadword at a time.
inline AVX512 __m512i ranks(const rows &rs, std::uint64_t m)
{
    __m512i all = _mm512_set1_epi64(static_cast<long long>(m));
    __m512i own = _mm512_and_si512(permute(vec(rs.byte_of), all), vec(rs.bits_below));
    __m512i lower = _mm512_popcnt_epi64(_mm512_and_si512(all, vec(rs.bytes_below)));
    return _mm512_add_epi8(_mm512_popcnt_epi8(own), _mm512_shuffle_epi8(lower, vec(rs.quad_low)));
}

// A digit table: each name's digit d is the digit found at its first one's
// rank plus d, where it has more than d.
inline AVX512 __m512i digit_table(const digit_rows &r, __m512i first, __m512i count, __m512i found)
{
    __m512i name = vec(r.name), digit = vec(r.digit);
    __mmask64 has = _mm512_cmplt_epu8_mask(digit, permute(name, count));
    __m512i at = _mm512_add_epi8(permute(name, first), digit);
    return _mm512_mask_permutexvar_epi8(vec(r.plain), has, at, found);
}

// A window's names in vectors: the offsets of their starts and of the bytes
// after them, in order. Only the first count bytes of each mean anything.
struct names {
    __m512i starts, ends;
};

// Where each of chunk c's bytes is picked from, among the window's bytes and
// then a digit table's: the name's bytes where the column is within the
// name, the digit table's entries elsewhere, which are the bytes not set in
// *name.
[[gnu::always_inline]] AVX512 inline __m512i picks(const chunk &c, const names &at, __mmask64 *name)
{
    __m512i line = vec(c.line);
    __m512i from = _mm512_add_epi8(permute(line, at.starts), vec(c.from));
    *name = _mm512_cmplt_epu8_mask(from, permute(line, at.ends));
    return _mm512_mask_mov_epi8(vec(c.pick), *name, from);
}

} // namespace avx512
