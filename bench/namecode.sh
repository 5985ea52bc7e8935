#!/usr/bin/env bash
# Benchmark of namecode: this tree's two plain Release builds (without LTO),
# bench/out/build-rel, which takes the widest vector path the processor has
# (AVX-512 or AVX2; the figures call it the AVX2 build), and
# bench/out/build-rel-portable, the word path that every other processor takes, timed
# by hyperfine side by side with the same two builds of REV, the release
# before, on the same input files, and the floor (cat of cp copies of the
# input and of the listing) after them. Every build's listing is first
# checked against a plain reference's. The shapes:
#   names      2,000,000, 4,000,000 and 8,000,000 names of 2 to 12 bytes,
#              mostly upper case, one per line or space-separated; the
#              straightforward scanf/printf version (bench/namecode_plain.cpp,
#              the reference) timed too, at 8,000,000;
#   realistic  8,000,000 names of 2 to 12 letters, one per line, a fifth
#              capitalised ("Robert"), the rest upper case;
#   long name  one name of 256 MiB, 512 MiB and 1 GiB (all 'B', so it never has
#              its three digits) between two short ones, its listing written
#              out here;
#   pipes      the 8,000,000 names through cat | namecode | cat, against the
#              input and the listing each through cat | cat.
# The 8,000,000 names and the name of 256 MiB are also timed where users send
# the listing, this tree's AVX2 build against REV's: through a pipe to a
# reader of 1 MiB reads on a core of its own, and into a new file.
# Then peak memory on the names and on the 1 GiB name. Inputs and listings
# (4.8 GB measured, du -cb) stay in bench/out for the next run.
# Usage: bench/namecode.sh --against REV [--runs N] [--core N] [--reader-core N]
set -euo pipefail
cd "$(dirname "$0")/.."
program=namecode
. bench/common.sh
helper gen_names
helper namecode_plain

for n in 2 4 8; do
    made "$out/names-${n}m.txt" "$out/gen_names" $((n * 1000000)) 1
    made "$out/names-${n}m.expected" "$out/namecode_plain" <"$out/names-${n}m.txt"
done
made "$out/realistic.txt" "$out/gen_names" 8000000 3 20
made "$out/realistic.expected" "$out/namecode_plain" <"$out/realistic.txt"

# long MIB: a name of MIB MiB of 'B' between ROBERT and TYMCZAK, or with
# "listing", its listing in namecode's layout.
long() {
    if [ -n "${2-}" ]; then
        printf '         %-25s%s\n' NAME 'SOUNDEX CODE' ROBERT R163 && printf '         '
        head -c $(($1 << 20)) /dev/zero | tr '\0' B
        printf 'B000\n         %-25s%s\n                   END OF OUTPUT\n' TYMCZAK T522
    else
        echo ROBERT && head -c $(($1 << 20)) /dev/zero | tr '\0' B && printf '\nTYMCZAK\n'
    fi
}
for mib in 256 512 1024; do
    made "$out/long-$mib.txt" long $mib
    made "$out/long-$mib.expected" long $mib listing
done

for n in 2 4 8; do
    shape names "names-${n}m" "${n},000,000 names" "$out/names-${n}m.txt" "$out/names-${n}m.expected"
done
places names-8m "$out/names-8m.txt" "$out/names-8m.expected"
plain names-8m "$out/names-8m.txt"
shape realistic realistic "8,000,000 realistic names" "$out/realistic.txt" "$out/realistic.expected"
for mib in 256 512 1024; do
    shape 'long name' "long-$mib" "one name of $mib MiB between two short ones" "$out/long-$mib.txt" \
        "$out/long-$mib.expected"
done
places long-256 "$out/long-256.txt" "$out/long-256.expected"
pipes names-pipes "8,000,000 names through pipes" "$out/names-8m.txt" "$out/names-8m.expected"
peak "8,000,000 names" "$out/names-8m.txt"
peak "one 1 GiB name" "$out/long-1024.txt"
finish
