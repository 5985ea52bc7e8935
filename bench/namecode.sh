#!/usr/bin/env bash
# Benchmark of namecode: 8,000,000 names against the copy floor (cat of the
# input and the listing) and a straightforward scanf/printf version, run
# interleaved; the best of the rounds is taken for each. The same through
# pipes: cat | PROGRAM | cat against the input and output through cat | cat. Then peak memory on
# the benchmark input and on a single 1 GiB name.
# Usage: bench/namecode.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh namecode
prog=build/namecode/namecode
g++ -O2 -o "$out/gen_names" bench/gen_names.cpp
g++ -O2 -o "$out/namecode_plain" bench/namecode_plain.cpp

input=$out/names.txt
[ -s "$input" ] || "$out/gen_names" 8000000 1 >"$input"
"$prog" <"$input" >"$out/names.expected"
"$out/namecode_plain" <"$input" | cmp - "$out/names.expected"
read -r floor ours plain < <(time_against "${1:-5}" "$input" "$out/names.expected" "$prog" "$out/namecode_plain")
read -r pipes chain < <(time_pipe "${1:-5}" "$input" "$out/names.expected" "$prog")

# One name of 1 GiB, no whitespace: the memory must stay that of a short name.
huge=$out/huge-name.txt
[ -s "$huge" ] || head -c $((1 << 30)) /dev/zero | tr '\0' 'B' >"$huge"

printf 'input: %s bytes, listing: %s bytes\n' "$(stat -c %s "$input")" "$(stat -c %s "$out/names.expected")"
report namecode "$floor" "$ours" "$plain" "at most 8x, aim 4x" "at least 5x"
report_pipe namecode "$pipes" "$chain"
printf 'peak memory: %s KiB on the benchmark, %s KiB on one 1 GiB name (target under 8 MiB)\n' \
    "$(peak_kib "$input" "$prog")" "$(peak_kib "$huge" "$prog")"
