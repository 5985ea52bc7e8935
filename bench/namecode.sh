#!/usr/bin/env bash
# Benchmark of namecode: 8,000,000 names against the copy floor (cat of the
# input and the listing) and a straightforward scanf/printf version, run
# interleaved; the best of the rounds is taken for each. Then peak memory on
# the benchmark input and on a single 1 GiB name.
# Usage: bench/namecode.sh [ROUNDS]   (needs a Release build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
out=bench/out
mkdir -p "$out"
[ -x build/namecode/namecode ] || cmake --workflow --preset default >/dev/null
prog=build/namecode/namecode
g++ -O2 -o "$out/peak" bench/peak.cpp
g++ -O2 -o "$out/gen_names" bench/gen_names.cpp
g++ -O2 -o "$out/namecode_plain" bench/namecode_plain.cpp

input=$out/names.txt
[ -s "$input" ] || "$out/gen_names" 8000000 1 >"$input"
"$prog" <"$input" >"$out/names.expected"
"$out/namecode_plain" <"$input" | cmp - "$out/names.expected"

best() { sort -n | head -1; }
: >"$out/t.cat"; : >"$out/t.prog"; : >"$out/t.plain"
for _ in $(seq "$rounds"); do
    "$out/peak" /dev/null /dev/null cat "$input" "$out/names.expected" | cut -d' ' -f1 >>"$out/t.cat"
    "$out/peak" "$input" /dev/null "$prog" | cut -d' ' -f1 >>"$out/t.prog"
    "$out/peak" "$input" /dev/null "$out/namecode_plain" | cut -d' ' -f1 >>"$out/t.plain"
done
floor=$(best <"$out/t.cat"); ours=$(best <"$out/t.prog"); plain=$(best <"$out/t.plain")
rss=$("$out/peak" "$input" /dev/null "$prog" | cut -d' ' -f2)

# One name of 1 GiB, no whitespace: the memory must stay that of a short name.
huge=$out/huge-name.txt
[ -s "$huge" ] || head -c $((1 << 30)) /dev/zero | tr '\0' 'B' >"$huge"
huge_rss=$("$out/peak" "$huge" /dev/null "$prog" | cut -d' ' -f2)

printf 'input: %s bytes, listing: %s bytes\n' "$(stat -c %s "$input")" "$(stat -c %s "$out/names.expected")"
printf 'copy floor (cat)    %8.4f s\n' "$floor"
printf 'straightforward     %8.4f s\n' "$plain"
printf 'namecode            %8.4f s\n' "$ours"
awk -v o="$ours" -v f="$floor" -v p="$plain" \
    'BEGIN { printf "namecode / floor    %8.2fx   (target at most 8x, aim 4x)\n", o / f;
             printf "straightforward / namecode %5.1fx   (target at least 5x)\n", p / o }'
printf 'peak memory: %s KiB on the benchmark, %s KiB on one 1 GiB name (target under 8 MiB)\n' \
    "$rss" "$huge_rss"
