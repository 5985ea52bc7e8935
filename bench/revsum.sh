#!/usr/bin/env bash
# Benchmark of revsum on two plain Release builds (without LTO): build-rel,
# which takes the AVX2 paths on processors that have them, and
# build-rel-portable-rs, built with -DFILTERS_PORTABLE, which takes the word
# paths that every processor without a vector path takes. Each shape is timed
# against its copy floor (cat of fresh copies of the input and of the sums to
# /dev/null), interleaved with both builds, ROUNDS rounds (5 unless given),
# and the median of each is taken:
#   long   1,000 pairs of a 99,999-digit operand and one of 1 to 99,999 (150 MB),
#          also against a straightforward scanf/printf version;
#   short  10,000,000 pairs of 1 to 20 digits each (230 MB);
#   huge   one pair of two 256 MiB operands (512 MiB).
# Then, for each build, each shape again at a quarter of its size, for the
# time that a 4x larger input takes; the long pairs through pipes,
# cat | PROGRAM | cat against the input and sums through cat | cat; and peak
# memory on the long pairs, on two 1,000,000-digit operands and on the huge
# pair. Writes about 1.8 GB of inputs and sums into bench/out, made once and kept.
# Usage: bench/revsum.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
rounds=${1:-5}
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DFILTERS_TESTS=OFF >/dev/null
cmake --build build-rel --target revsum >/dev/null
cmake -S . -B build-rel-portable-rs -G Ninja -DCMAKE_BUILD_TYPE=Release -DFILTERS_TESTS=OFF \
    -DFILTERS_PORTABLE=ON >/dev/null
cmake --build build-rel-portable-rs --target revsum >/dev/null
prog=build-rel/revsum/revsum portable=build-rel-portable-rs/revsum/revsum
g++ -O2 -o "$out/gen_pairs" bench/gen_pairs.cpp
g++ -O2 -o "$out/revsum_plain" bench/revsum_plain.cpp

# make NAME SHAPE N: the input $out/NAME.txt and its sums $out/NAME.sums,
# the portable build's sums checked to be the same.
make() {
    [ -s "$out/$1.txt" ] || "$out/gen_pairs" "$2" "$3" 1 >"$out/$1.txt"
    [ -s "$out/$1.sums" ] || "$prog" <"$out/$1.txt" >"$out/$1.sums"
    "$portable" <"$out/$1.txt" | cmp - "$out/$1.sums"
}
make pairs long 1000
make pairs-quarter long 250
make short short 10000000
make short-quarter short 2500000
make huge huge $((256 << 20))
make huge-quarter huge $((64 << 20))
"$out/revsum_plain" <"$out/pairs.txt" | cmp - "$out/pairs.sums"
"$out/revsum_plain" <"$out/short.txt" | cmp - "$out/short.sums"

# shape LABEL NAME TARGET PORTABLE_TARGET [PLAIN]: the medians of the floor,
# of both builds and of PLAIN on NAME, run in turn, and their ratios.
shape() {
    local label=$1 plain=${5:-}
    time_builds "$rounds" "$out/$2.txt" "$out/$2.sums" "$prog" "$portable" "$plain"
    local floor ours port
    floor=$(median "$out/t.cat") ours=$(median "$out/t.prog") port=$(median "$out/t.portable")
    printf '%-6s floor %7.4f s  AVX2 build %7.4f s %5.2fx (target %s)  portable build %7.4f s %5.2fx (target %s)' \
        "$label" "$floor" "$ours" "$(ratio "$ours" "$floor")" "$3" "$port" "$(ratio "$port" "$floor")" "$4"
    [ -z "$plain" ] || printf '  (scanf/printf %.1fx slower)' "$(ratio "$(median "$out/t.plain")" "$ours")"
    echo
}

big=$out/pair-1m.txt
[ -s "$big" ] || { printf '1\n'; head -c 1000000 /dev/zero | tr '\0' '9'; printf ' '
                   head -c 1000000 /dev/zero | tr '\0' '1'; printf '\n'; } >"$big"

shape long pairs "1.4x" "2.5x" "$out/revsum_plain"
shape short short "4.5x" "12x" "$out/revsum_plain"
shape huge huge "2.0x" "4x"
for build in "$prog" "$portable"; do
    label=${build%%/*}
    growth "long, $label" "$build" "$out/pairs-quarter.txt" "$out/pairs.txt"
    growth "short, $label" "$build" "$out/short-quarter.txt" "$out/short.txt"
    growth "huge, $label" "$build" "$out/huge-quarter.txt" "$out/huge.txt"
done
for build in "$prog" "$portable"; do
    echo "${build%%/*}:"
    time_pipe "$rounds" "$out/pairs.txt" "$out/pairs.sums" "$build" >/dev/null
    report_pipe revsum "$(median "$out/t.pipes")" "$(median "$out/t.chain")"
    printf 'peak memory: %s KiB on the long pairs, %s KiB on two 1,000,000-digit operands (target under 8 MiB), %s KiB on the huge pair from a file (target at most 8 MiB), %s KiB from a pipe (target at most 160 MiB)\n' \
        "$(peak_kib "$out/pairs.txt" "$build")" "$(peak_kib "$big" "$build")" "$(peak_kib "$out/huge.txt" "$build")" \
        "$("$out/peak" /dev/null /dev/null sh -c 'cat "$1" | "$2" >/dev/null' sh "$out/huge.txt" "$build" | cut -d' ' -f2)"
done
