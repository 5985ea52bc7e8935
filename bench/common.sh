# Shared by the benchmark scripts: helper builds and the interleaved timing.
# Sourced with the repo's root as the working directory.
out=bench/out
mkdir -p "$out"
# Built when missing or older than its source, into a name of its own and
# moved into place, so that two scripts starting at once do not collide.
if [ ! -x "$out/peak" ] || [ bench/peak.cpp -nt "$out/peak" ]; then
    g++ -O2 -o "$out/peak.$$" bench/peak.cpp && mv "$out/peak.$$" "$out/peak"
fi

# The median of the times in a file, one a line.
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# ratio A B: A / B, to two places.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# growth LABEL PROGRAM SMALL LARGE: the median times of PROGRAM on the input
# files SMALL and LARGE, 4x its size, run in turn, and their ratio.
growth() {
    : >"$out/t.small"; : >"$out/t.large"
    for _ in $(seq "$rounds"); do
        "$out/peak" "$3" /dev/null "$2" | cut -d' ' -f1 >>"$out/t.small"
        "$out/peak" "$4" /dev/null "$2" | cut -d' ' -f1 >>"$out/t.large"
    done
    local small large
    small=$(median "$out/t.small") large=$(median "$out/t.large")
    printf '%-24s 4x the input: %7.4f s to %7.4f s, %4.2fx the time (target at most 4.6x)\n' \
        "$1" "$small" "$large" "$(ratio "$large" "$small")"
}

# floor_copy FILE: the name of a fresh copy of FILE made by cp, in bench/out,
# which the copy floor is timed over. A file written in small pieces (a
# program's output in 128 KiB writes) reads up to 40% slower than the same
# bytes written whole, so the floor is timed over the fastest copy of them.
floor_copy() {
    local copy=$out/floor.$(basename "$1")
    rm -f "$copy"
    cp "$1" "$copy"
    echo "$copy"
}

# time_builds ROUNDS INPUT EXPECTED PROGRAM PORTABLE [PLAIN]: times the copy
# floor (cat of fresh copies of INPUT and EXPECTED), PROGRAM, PORTABLE (its
# portable build) and PLAIN if given on INPUT, each ROUNDS times, interleaved,
# into $out/t.cat, t.prog, t.portable and t.plain, a time a line.
time_builds() {
    local rounds=$1 input=$2 expected=$3 prog=$4 portable=$5 plain=${6:-} in_copy out_copy
    in_copy=$(floor_copy "$input") out_copy=$(floor_copy "$expected")
    : >"$out/t.cat"; : >"$out/t.prog"; : >"$out/t.portable"; : >"$out/t.plain"
    for _ in $(seq "$rounds"); do
        "$out/peak" /dev/null /dev/null cat "$in_copy" "$out_copy" | cut -d' ' -f1 >>"$out/t.cat"
        "$out/peak" "$input" /dev/null "$prog" | cut -d' ' -f1 >>"$out/t.prog"
        "$out/peak" "$input" /dev/null "$portable" | cut -d' ' -f1 >>"$out/t.portable"
        [ -z "$plain" ] || "$out/peak" "$input" /dev/null "$plain" | cut -d' ' -f1 >>"$out/t.plain"
    done
    rm -f "$in_copy" "$out_copy"
}

# time_pipe ROUNDS INPUT EXPECTED PROGRAM: prints the best times, in seconds,
# of the same bytes through pipes, `cat INPUT | cat` and `cat EXPECTED | cat`
# over fresh copies of both, and of `cat INPUT | PROGRAM | cat`, each run
# ROUNDS times, interleaved.
time_pipe() {
    local rounds=$1 input=$2 expected=$3 prog=$4 in_copy out_copy
    in_copy=$(floor_copy "$input") out_copy=$(floor_copy "$expected")
    : >"$out/t.pipes"; : >"$out/t.chain"
    for _ in $(seq "$rounds"); do
        "$out/peak" /dev/null /dev/null sh -c 'cat "$1" | cat >/dev/null; cat "$2" | cat >/dev/null' \
            sh "$in_copy" "$out_copy" | cut -d' ' -f1 >>"$out/t.pipes"
        "$out/peak" /dev/null /dev/null sh -c 'cat "$1" | "$2" | cat >/dev/null' sh "$input" "$prog" |
            cut -d' ' -f1 >>"$out/t.chain"
    done
    rm -f "$in_copy" "$out_copy"
    echo "$(sort -n "$out/t.pipes" | sed -n 1p) $(sort -n "$out/t.chain" | sed -n 1p)"
}

# report_pipe NAME PIPES CHAIN
report_pipe() {
    printf 'pipes (cat | cat)   %8.4f s\n' "$2"
    printf 'cat | %-13s %8.4f s\n' "$1 | cat" "$3"
    awk -v n="$1" -v c="$3" -v p="$2" 'BEGIN { printf "%s in pipes / pipes %5.2fx\n", n, c / p }'
}

# peak_kib INPUT PROGRAM: the program's peak resident memory on INPUT.
peak_kib() { "$out/peak" "$1" /dev/null "$2" | cut -d' ' -f2; }
