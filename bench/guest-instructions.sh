#!/usr/bin/env bash
# Instructions a program executes per unit of input on aarch64, counted under
# qemu-aarch64: each guest instruction is translated and run on its own
# (-singlestep, -d nochain,exec), and qemu logs a "Trace" line for each one it
# runs. The program runs on a small and a large input of the same shape, and
# the difference of the counts over the difference of the units is the figure,
# so that start-up and the closing of the run cancel out.
#   namecode-names  names of 2 to 12 bytes (bench/gen_names.cpp), per name;
#   revsum-short    pairs of 1 to 20 digits each (bench/gen_pairs.cpp), per pair;
#   revsum-long     one pair of two long operands, per column (digit of each).
# BUILD_DIR is an aarch64 cross build (bench/out/build-rel-aarch64 unless given); it is
# configured with the aarch64-linux preset if it is not one yet, and only the
# two programs are built in it. The inputs go to bench/out.
# Usage: bench/guest-instructions.sh SHAPE [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
shape=${1:?usage: bench/guest-instructions.sh namecode-names|revsum-short|revsum-long [BUILD_DIR]}
build=${2:-bench/out/build-rel-aarch64}
out=bench/out
mkdir -p "$out"
export QEMU_LD_PREFIX=${QEMU_LD_PREFIX:-/usr/aarch64-linux-gnu}

[ -f "$build/CMakeCache.txt" ] || cmake --preset aarch64-linux -B "$build" -DFILTERS_TESTS=OFF >/dev/null
cmake --build "$build" --target namecode revsum >/dev/null

# input FILE COMMAND...: FILE made by COMMAND, unless it is there already.
input() {
    local file=$1
    shift
    [ -s "$file" ] || "$@" >"$file"
}

case $shape in
namecode-names)
    g++ -O2 -o "$out/gen_names" bench/gen_names.cpp
    prog=namecode unit=name small=1000 large=11000
    input "$out/guest-names-$small.txt" "$out/gen_names" $small 1
    input "$out/guest-names-$large.txt" "$out/gen_names" $large 1
    inputs=("$out/guest-names-$small.txt" "$out/guest-names-$large.txt")
    ;;
revsum-short | revsum-long)
    g++ -O2 -o "$out/gen_pairs" bench/gen_pairs.cpp
    if [ "$shape" = revsum-short ]; then
        kind=short unit=pair small=1000 large=11000
    else
        kind=huge unit=column small=10000 large=110000
    fi
    prog=revsum
    input "$out/guest-$kind-$small.txt" "$out/gen_pairs" $kind $small 1
    input "$out/guest-$kind-$large.txt" "$out/gen_pairs" $kind $large 1
    inputs=("$out/guest-$kind-$small.txt" "$out/guest-$kind-$large.txt")
    ;;
*)
    echo "unknown shape: $shape" >&2
    exit 2
    ;;
esac

# count INPUT: the guest instructions of one run of the program on INPUT.
count() {
    qemu-aarch64 -singlestep -d nochain,exec "$build/$prog/$prog" <"$1" 2>&1 >/dev/null | grep -c '^Trace'
}

a=$(count "${inputs[0]}") b=$(count "${inputs[1]}")
awk -v a="$a" -v b="$b" -v s="$small" -v l="$large" -v shape="$shape" -v unit="$unit" \
    'BEGIN { printf "%s: %.1f guest instructions per %s (%d for %d, %d for %d)\n", shape, (b - a) / (l - s), unit, a, s, b, l }'
