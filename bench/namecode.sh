#!/usr/bin/env bash
# Benchmark of namecode on two plain Release builds (without LTO): build-rel,
# which takes the AVX2 path on processors that have it, and build-rel-portable,
# built with -DFILTERS_PORTABLE, which takes the portable path that every
# other processor takes. Each shape is timed against its copy floor (cat of
# fresh copies of the input and of the listing to /dev/null), interleaved
# with both builds, ROUNDS rounds (5 unless given), and the median of each is
# taken:
#   names      8,000,000 names of 2 to 12 bytes, mostly upper case, one per
#              line or space-separated; also against a straightforward
#              scanf/printf version;
#   realistic  8,000,000 names of 2 to 12 letters, one per line, a fifth
#              capitalised ("Robert"), the rest upper case;
#   long name  one name of 256 MiB (all 'B', so it never has its three digits)
#              between two short ones.
# Then, for each build, the growth of the time from 2,000,000 names to
# 8,000,000 and from a 256 MiB name to a 1 GiB one (4x the input each; linear
# would be 4x); the names through pipes, cat | PROGRAM | cat against the input
# and listing through cat | cat; and peak memory on the names and on the
# 1 GiB name. It writes about 2.5 GB into bench/out, kept for the next run.
# Usage: bench/namecode.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
rounds=${1:-5}
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DFILTERS_TESTS=OFF >/dev/null
cmake --build build-rel --target namecode >/dev/null
cmake -S . -B build-rel-portable -G Ninja -DCMAKE_BUILD_TYPE=Release -DFILTERS_TESTS=OFF \
    -DFILTERS_PORTABLE=ON >/dev/null
cmake --build build-rel-portable --target namecode >/dev/null
prog=build-rel/namecode/namecode portable=build-rel-portable/namecode/namecode
g++ -O2 -o "$out/gen_names" bench/gen_names.cpp
g++ -O2 -o "$out/namecode_plain" bench/namecode_plain.cpp

# shape NAME INPUT [PLAIN]: the listing of INPUT, checked against the portable
# build's and PLAIN's if given; then the medians of the floor, of both builds
# and of PLAIN, run in turn, and their ratios to the floor.
shape() {
    local name=$1 input=$2 plain=${3:-}
    "$prog" <"$input" >"$input.expected"
    "$portable" <"$input" | cmp - "$input.expected"
    [ -z "$plain" ] || "$plain" <"$input" | cmp - "$input.expected"
    time_builds "$rounds" "$input" "$input.expected" "$prog" "$portable" "$plain"
    local floor ours port
    floor=$(median "$out/t.cat") ours=$(median "$out/t.prog") port=$(median "$out/t.portable")
    printf '%-10s %5s MB in  floor %7.4f s  AVX2 build %7.4f s %5.2fx  portable build %7.4f s %5.2fx' \
        "$name" $(($(stat -c %s "$input") / 1000000)) "$floor" "$ours" "$(ratio "$ours" "$floor")" \
        "$port" "$(ratio "$port" "$floor")"
    [ -z "$plain" ] || printf '  (scanf/printf %.1fx slower)' "$(ratio "$(median "$out/t.plain")" "$ours")"
    echo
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
for build in "$prog" "$portable"; do
    label=${build%%/*}
    growth "names, $label" "$build" "$few" "$names"
    growth "long name, $label" "$build" "$long" "$huge"
done
for build in "$prog" "$portable"; do
    echo "${build%%/*}:"
    time_pipe "$rounds" "$names" "$names.expected" "$build" >/dev/null
    report_pipe namecode "$(median "$out/t.pipes")" "$(median "$out/t.chain")"
    printf 'peak memory: %s KiB on the names, %s KiB on one 1 GiB name (target under 8 MiB)\n' \
        "$(peak_kib "$names" "$build")" "$(peak_kib "$huge" "$build")"
done
