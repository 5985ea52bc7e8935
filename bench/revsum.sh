#!/usr/bin/env bash
# Benchmark of revsum: 1,000 cases of a 99,999-digit operand and one of 1 to
# 99,999 digits, against the copy floor (cat of the input and the sums) and a
# straightforward scanf/printf version, run interleaved; the best of the rounds
# is taken for each. The same through pipes: cat | PROGRAM | cat against the
# input and output through cat | cat. Then peak memory, on the benchmark and on one pair of
# 1,000,000-digit operands.
# Usage: bench/revsum.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh revsum
prog=build/revsum/revsum
g++ -O2 -o "$out/gen_pairs" bench/gen_pairs.cpp
g++ -O2 -o "$out/revsum_plain" bench/revsum_plain.cpp

input=$out/pairs.txt
[ -s "$input" ] || "$out/gen_pairs" 1000 1 >"$input"
"$prog" <"$input" >"$out/pairs.expected"
"$out/revsum_plain" <"$input" | cmp - "$out/pairs.expected"
read -r floor ours plain < <(time_against "${1:-5}" "$input" "$out/pairs.expected" "$prog" "$out/revsum_plain")
read -r pipes chain < <(time_pipe "${1:-5}" "$input" "$out/pairs.expected" "$prog")

big=$out/pair-1m.txt
[ -s "$big" ] || { printf '1\n'; head -c 1000000 /dev/zero | tr '\0' '9'; printf ' '
                   head -c 1000000 /dev/zero | tr '\0' '1'; printf '\n'; } >"$big"

printf 'input: %s bytes, sums: %s bytes\n' "$(stat -c %s "$input")" "$(stat -c %s "$out/pairs.expected")"
report revsum "$floor" "$ours" "$plain" "at most 6x, aim 2.5x" "at least 20x"
report_pipe revsum "$pipes" "$chain"
printf 'peak memory: %s KiB on the benchmark, %s KiB on two 1,000,000-digit operands (target under 8 MiB)\n' \
    "$(peak_kib "$input" "$prog")" "$(peak_kib "$big" "$prog")"
