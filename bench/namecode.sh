#!/usr/bin/env bash
# Benchmark of namecode on the plain Release build (build-rel, without LTO).
# Each shape is timed against its copy floor (cat of the input and of the
# listing to /dev/null), interleaved, ROUNDS rounds (5 unless given), and the
# median of each is taken:
#   names      8,000,000 names of 2 to 12 bytes, mostly upper case, one per
#              line or space-separated; also against a straightforward
#              scanf/printf version;
#   realistic  8,000,000 names of 2 to 12 letters, one per line, a fifth
#              capitalised ("Robert"), the rest upper case;
#   long name  one name of 256 MiB (all 'B', so it never has its three digits)
#              between two short ones.
# Then the growth of the time from 2,000,000 names to 8,000,000 and from a
# 256 MiB name to a 1 GiB one (4x the input each; linear would be 4x); the
# names through pipes, cat | PROGRAM | cat against the input and listing
# through cat | cat; and peak memory on the names and on the 1 GiB name.
# It writes about 2.1 GB into bench/out, kept for the next run.
# Usage: bench/namecode.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
rounds=${1:-5}
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DFILTERS_TESTS=OFF >/dev/null
cmake --build build-rel --target namecode >/dev/null
prog=build-rel/namecode/namecode
g++ -O2 -o "$out/gen_names" bench/gen_names.cpp
g++ -O2 -o "$out/namecode_plain" bench/namecode_plain.cpp

# The median of the times in a file, one a line.
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# shape NAME INPUT [PLAIN]: the listing of INPUT, checked against PLAIN if
# given, then the medians of the floor and namecode, and their ratio.
shape() {
    local name=$1 input=$2 plain=${3:-true}
    "$prog" <"$input" >"$input.expected"
    [ "$plain" = true ] || "$plain" <"$input" | cmp - "$input.expected"
    time_against "$rounds" "$input" "$input.expected" "$prog" "$plain" >/dev/null
    local floor ours
    floor=$(median "$out/t.cat") ours=$(median "$out/t.prog")
    printf '%-10s %6s MB in  floor %7.4f s  namecode %7.4f s  %5.2fx the floor' "$name" \
        $(($(stat -c %s "$input") / 1000000)) "$floor" "$ours" "$(awk -v o="$ours" -v f="$floor" 'BEGIN { print o / f }')"
    if [ "$plain" != true ]; then
        awk -v o="$ours" -v p="$(median "$out/t.plain")" 'BEGIN { printf "  (scanf/printf %.1fx slower)", p / o }'
    fi
    echo
}

# growth NAME SMALL LARGE: the median times of namecode on both, and their ratio.
growth() {
    : >"$out/t.small"; : >"$out/t.large"
    for _ in $(seq "$rounds"); do
        "$out/peak" "$2" /dev/null "$prog" | cut -d' ' -f1 >>"$out/t.small"
        "$out/peak" "$3" /dev/null "$prog" | cut -d' ' -f1 >>"$out/t.large"
    done
    local small large
    small=$(median "$out/t.small") large=$(median "$out/t.large")
    printf '%-10s 4x the input: %7.4f s to %7.4f s, %4.2fx the time (target at most 4.6x)\n' \
        "$1" "$small" "$large" "$(awk -v s="$small" -v l="$large" 'BEGIN { print l / s }')"
}

names=$out/names.txt few=$out/names-2m.txt realistic=$out/realistic.txt
[ -s "$names" ] || "$out/gen_names" 8000000 1 >"$names"
[ -s "$few" ] || "$out/gen_names" 2000000 2 >"$few"
[ -s "$realistic" ] || "$out/gen_names" 8000000 3 20 >"$realistic"
long=$out/long-name.txt huge=$out/huge-name.txt
[ -s "$long" ] || { echo ROBERT; head -c $((1 << 28)) /dev/zero | tr '\0' B; echo; echo TYMCZAK; } >"$long"
[ -s "$huge" ] || head -c $((1 << 30)) /dev/zero | tr '\0' 'B' >"$huge"

shape names "$names" "$out/namecode_plain"
shape realistic "$realistic" "$out/namecode_plain"
shape 'long name' "$long"
rm -f "$long.expected"
growth names "$few" "$names"
growth 'long name' "$long" "$huge"
time_pipe "$rounds" "$names" "$names.expected" "$prog" >/dev/null
report_pipe namecode "$(median "$out/t.pipes")" "$(median "$out/t.chain")"
printf 'peak memory: %s KiB on the names, %s KiB on one 1 GiB name (target under 8 MiB)\n' \
    "$(peak_kib "$names" "$prog")" "$(peak_kib "$huge" "$prog")"
