#!/usr/bin/env bash
# Benchmark of revsum: this tree's two plain Release builds (without LTO),
# bench/out/build-rel, which takes the widest vector paths the processor has
# (AVX-512 or AVX2; the figures call it the AVX2 build), and
# bench/out/build-rel-portable, the word paths that every processor without a vector
# path takes, timed by hyperfine side by side with the same two builds of REV,
# the release before, on the same input files, and the floor (cat of cp
# copies of the input and of the sums) after them. Every build's sums are
# first checked against a plain reference's. The shapes (bench/gen_pairs.cpp):
#   long   250, 500 and 1,000 pairs of a 99,999-digit operand and one of 1 to
#          99,999; the straightforward scanf/printf version
#          (bench/revsum_plain.cpp, the reference) timed too, at 1,000;
#   short  2,500,000, 5,000,000 and 10,000,000 pairs of 1 to 20 digits each,
#          the usual input, with scanf/printf timed at 10,000,000;
#   huge   one pair of two operands of 64, 128 and 256 MiB, its sum found by
#          gen_pairs huge-sum;
#   pipes  the 1,000 long pairs through cat | revsum | cat, against the input
#          and the sums each through cat | cat.
# The 1,000 long pairs, the 10,000,000 short pairs and the pair of 256 MiB
# operands are also timed where users send the sums, this tree's AVX2 build
# against REV's: through a pipe to a reader of 1 MiB reads on a core of its
# own, and into a new file.
# Then peak memory on the long pairs, on two 1,000,000-digit operands, and on
# the huge pair from the file and from a pipe. Inputs and sums (2.5 GB
# measured, du -cb) stay in bench/out for the next run.
# Usage: bench/revsum.sh --against REV [--runs N] [--core N] [--reader-core N]
set -euo pipefail
cd "$(dirname "$0")/.."
program=revsum
. bench/common.sh
helper gen_pairs
helper revsum_plain

# pairs NAME ARGS...: bench/out/NAME.txt from gen_pairs ARGS (seed 1), and its
# expected sums from the scanf/printf version, or for a huge pair from
# gen_pairs huge-sum.
pairs() {
    local name=$1
    shift
    made "$out/$name.txt" "$out/gen_pairs" "$@" 1
    if [ "$1" = huge ]; then
        made "$out/$name.expected" "$out/gen_pairs" huge-sum "$2" 1
    else
        made "$out/$name.expected" "$out/revsum_plain" <"$out/$name.txt"
    fi
}
for n in 250 500 1000; do pairs "long-$n" long $n; done
for n in 2500 5000 10000; do pairs "short-$n" short $((n * 1000)); done
for mib in 64 128 256; do pairs "huge-$mib" huge $((mib << 20)); done
big=$out/pair-1m.txt
pair_1m() {
    printf '1\n' && head -c 1000000 /dev/zero | tr '\0' 9
    printf ' ' && head -c 1000000 /dev/zero | tr '\0' 1 && printf '\n'
}
made "$big" pair_1m

shape 'long pairs' long-250 "250 long pairs" "$out/long-250.txt" "$out/long-250.expected"
shape 'long pairs' long-500 "500 long pairs" "$out/long-500.txt" "$out/long-500.expected"
shape 'long pairs' long-1000 "1,000 long pairs" "$out/long-1000.txt" "$out/long-1000.expected" 1.4x 2.5x
places long-1000 "$out/long-1000.txt" "$out/long-1000.expected"
plain long-1000 "$out/long-1000.txt"
shape 'short pairs' short-2500 "2,500,000 short pairs" "$out/short-2500.txt" "$out/short-2500.expected"
shape 'short pairs' short-5000 "5,000,000 short pairs" "$out/short-5000.txt" "$out/short-5000.expected"
shape 'short pairs' short-10000 "10,000,000 short pairs" "$out/short-10000.txt" "$out/short-10000.expected" 4.5x 12x
places short-10000 "$out/short-10000.txt" "$out/short-10000.expected"
plain short-10000 "$out/short-10000.txt"
shape 'huge pair' huge-64 "one pair of 64 MiB operands" "$out/huge-64.txt" "$out/huge-64.expected"
shape 'huge pair' huge-128 "one pair of 128 MiB operands" "$out/huge-128.txt" "$out/huge-128.expected"
shape 'huge pair' huge-256 "one pair of 256 MiB operands" "$out/huge-256.txt" "$out/huge-256.expected" 2.0x 4x
places huge-256 "$out/huge-256.txt" "$out/huge-256.expected"
pipes long-pipes "1,000 long pairs through pipes" "$out/long-1000.txt" "$out/long-1000.expected"
peak "1,000 long pairs" "$out/long-1000.txt"
peak "two 1,000,000-digit operands" "$big"
peak "the huge pair from the file" "$out/huge-256.txt"
peak "the huge pair from a pipe" "$out/huge-256.txt" pipe
finish
