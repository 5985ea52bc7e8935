#!/usr/bin/env bash
# Benchmark of revsum, each input shape against the copy floor (cat of the
# input and the sums to /dev/null), the two run interleaved:
#   long   1,000 pairs of a 99,999-digit operand and one of 1 to 99,999 (150 MB),
#          also against a straightforward scanf/printf version, and through
#          pipes: cat | PROGRAM | cat against the input and sums through cat | cat;
#   short  10,000,000 pairs of 1 to 20 digits each (230 MB);
#   huge   one pair of two 256 MiB operands (512 MiB).
# The long and short figures are the best of ROUNDS rounds (default 5), the
# huge ones the median. Then each shape again at a quarter of its size, for
# the time that a 4x larger input takes, and peak memory: on the long pairs,
# on two 1,000,000-digit operands and on the huge pair.
# Writes about 1.8 GB of inputs and sums into bench/out, made once and kept.
# Usage: bench/revsum.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
# The figures are those of a plain Release build, without link-time optimisation.
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DFILTERS_TESTS=OFF >/dev/null
cmake --build build-rel --target revsum >/dev/null
prog=build-rel/revsum/revsum
rounds=${1:-5}
g++ -O2 -o "$out/gen_pairs" bench/gen_pairs.cpp
g++ -O2 -o "$out/revsum_plain" bench/revsum_plain.cpp

# make NAME SHAPE N: the input $out/NAME.txt and its sums $out/NAME.sums.
make() {
    [ -s "$out/$1.txt" ] || "$out/gen_pairs" "$2" "$3" 1 >"$out/$1.txt"
    [ -s "$out/$1.sums" ] || "$prog" <"$out/$1.txt" >"$out/$1.sums"
}
make pairs long 1000
make pairs-quarter long 250
make short short 10000000
make short-quarter short 2500000
make huge huge $((256 << 20))
make huge-quarter huge $((64 << 20))
"$out/revsum_plain" <"$out/pairs.txt" | cmp - "$out/pairs.sums"
"$out/revsum_plain" <"$out/short.txt" | cmp - "$out/short.sums"

# median ROUNDS NAME: the median times, in seconds, of the copy floor and of
# revsum on NAME, run in turn ROUNDS times.
median() {
    : >"$out/t.cat"; : >"$out/t.prog"
    for _ in $(seq "$1"); do
        "$out/peak" /dev/null /dev/null cat "$out/$2.txt" "$out/$2.sums" | cut -d' ' -f1 >>"$out/t.cat"
        "$out/peak" "$out/$2.txt" /dev/null "$prog" | cut -d' ' -f1 >>"$out/t.prog"
    done
    local mid=$((($1 + 1) / 2))
    echo "$(sort -n "$out/t.cat" | sed -n "${mid}p") $(sort -n "$out/t.prog" | sed -n "${mid}p")"
}

# shape LABEL TARGET FLOOR OURS
shape() {
    printf '%-6s copy floor %8.4f s, revsum %8.4f s: %5.2fx the floor (target %s)\n' \
        "$1" "$3" "$4" "$(awk -v o="$4" -v f="$3" 'BEGIN { print o / f }')" "$2"
}

read -r floor ours plain < <(time_against "$rounds" "$out/pairs.txt" "$out/pairs.sums" "$prog" "$out/revsum_plain")
read -r pipes chain < <(time_pipe "$rounds" "$out/pairs.txt" "$out/pairs.sums" "$prog")
read -r sfloor sours splain < <(time_against "$rounds" "$out/short.txt" "$out/short.sums" "$prog" "$out/revsum_plain")
read -r hfloor hours < <(median "$rounds" huge)
read -r _ quarter < <(time_against "$rounds" "$out/pairs-quarter.txt" "$out/pairs-quarter.sums" "$prog" "$prog")
read -r _ squarter < <(time_against "$rounds" "$out/short-quarter.txt" "$out/short-quarter.sums" "$prog" "$prog")
read -r _ hquarter < <(median "$rounds" huge-quarter)

big=$out/pair-1m.txt
[ -s "$big" ] || { printf '1\n'; head -c 1000000 /dev/zero | tr '\0' '9'; printf ' '
                   head -c 1000000 /dev/zero | tr '\0' '1'; printf '\n'; } >"$big"

shape long "at most 1.4x" "$floor" "$ours"
shape short "at most 6x" "$sfloor" "$sours"
shape huge "at most 4x" "$hfloor" "$hours"
awk -v p="$plain" -v o="$ours" -v s="$splain" -v t="$sours" \
    'BEGIN { printf "straightforward / revsum: %.1fx on the long pairs, %.1fx on the short ones\n", p / o, s / t }'
report_pipe revsum "$pipes" "$chain"
awk -v a="$quarter" -v b="$ours" -v c="$squarter" -v d="$sours" -v e="$hquarter" -v f="$hours" \
    'BEGIN { printf "4x the input takes %.2fx the time (long), %.2fx (short), %.2fx (huge) (target at most 4.6x)\n", b / a, d / c, f / e }'
printf 'peak memory: %s KiB on the long pairs, %s KiB on two 1,000,000-digit operands (target under 8 MiB), %s KiB on the huge pair (target at most 320 MiB)\n' \
    "$(peak_kib "$out/pairs.txt" "$prog")" "$(peak_kib "$big" "$prog")" "$(peak_kib "$out/huge.txt" "$prog")"
