# shellcheck shell=bash
# Shared by bench/namecode.sh and bench/revsum.sh, sourced from the top of the
# tree with the program's name in $program and the script's arguments after:
#   --against REV   the build to compare with: a tag or commit (required)
#   --runs N        rounds of one run of each build (10 unless given)
#   --core N        the core that every timed run is pinned to (the last
#                   core unless given; BENCH_CORE too)
#   --reader-core N the core of the reader of a pipe the output goes to (the
#                   one before the timing core unless given; BENCH_READER_CORE)
# Builds run on the other cores (BENCH_BUILD_CORES, a taskset list, to choose).
# Everything a run writes is in bench/out/, which git ignores: the builds,
# the inputs, each shape's hyperfine JSON in bench/out/PROGRAM/, and the run's,
# with every shape in it, in bench/out/PROGRAM.json. Only bench/report.py
# --update, a step of its own, writes tracked files from it (bench/RESULTS.md,
# bench/chart.svg, bench/runs/).
set -euo pipefail
program=${program:?}
usage="usage: bench/$program.sh --against REV [--runs N] [--core N] [--reader-core N]"
against='' runs=10 core=${BENCH_CORE:-$(($(nproc) - 1))} reader=${BENCH_READER_CORE-}
while [ $# -gt 0 ]; do
    case $1 in
    --against) against=${2?$usage} && shift 2 ;;
    --runs) runs=${2?$usage} && shift 2 ;;
    --core) core=${2?$usage} && shift 2 ;;
    --reader-core) reader=${2?$usage} && shift 2 ;;
    *) echo "$usage" >&2 && exit 2 ;;
    esac
done
[ -n "$against" ] || { echo "$usage" >&2; exit 2; }
rev=$(git rev-parse --verify --quiet "$against^{commit}") ||
    { echo "bench: $against: no such commit" >&2; exit 2; }
[ -n "$reader" ] || reader=$((core > 0 ? core - 1 : 1))
# Every core but the timing one and the reader's, unless chosen.
build_cores=${BENCH_BUILD_CORES:-$(seq 0 $(($(nproc) - 1)) | grep -vxe "$core" -e "$reader" | paste -sd,)}
for tool in hyperfine python3 taskset; do
    command -v $tool >/dev/null || { echo "bench: no $tool: run .ci/deps --bench" >&2; exit 1; }
done

out=bench/out
runs_dir=$out/$program
mkdir -p "$runs_dir"
rm -f "$runs_dir"/*.json "$runs_dir/shapes.tsv"
started=$SECONDS cores=$(nproc)
# The script and all it runs on the timing core; builds widen their own.
taskset -pc "$core" $$ >/dev/null
echo "bench/$program.sh --against $against --runs $runs, timed on core $core, a pipe's reader on core $reader, built on cores $build_cores"
echo "at the start: $(uptime)"
echo "the floor: cat to /dev/null of cp copies of a shape's input and expected output, made just before it"
{
    echo "command	bench/$program.sh --against $against --runs $runs"
    echo "date	$(date -u +%F)"
    echo "cpu	$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
    echo "cores	$cores"
    echo "core	$core"
    echo "reader_core	$reader"
    echo "file_system	$(df --output=fstype "$out" | tail -1)"
    echo "runs	$runs"
    echo "against	$rev"
    echo "this	$(git rev-parse HEAD)$(git diff --quiet HEAD -- . ':!bench' ':!*.md' || echo ' with changes')"
    echo "load_start	$(cut -d' ' -f1-3 /proc/loadavg)"
} >"$runs_dir/run.tsv"

build() { taskset -c "$build_cores" nice -n 5 "$@"; }

# configure SOURCE DIR [portable]: a plain Release build of $program (no LTO,
# no tests) of the tree SOURCE in DIR, whatever DIR was configured with
# before. The portable one takes the word paths of processors without a
# vector path, asked for by the macro itself, which older trees read too.
configure() {
    local flags=(-DFILTERS_PORTABLE=OFF -DCMAKE_CXX_FLAGS=)
    [ -z "${3-}" ] || flags=(-DFILTERS_PORTABLE=ON -DCMAKE_CXX_FLAGS=-DFILTERS_PORTABLE)
    build cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFILTERS_TESTS=OFF "${flags[@]}" >/dev/null
    build cmake --build "$2" --target "$program" >/dev/null
}

# This tree's builds, and those of REV in bench/out/REV/, built once in a
# scratch worktree that is removed after (rm -rf bench/out/REV to build
# them again).
configure . "$out/build-rel" && configure . "$out/build-rel-portable" portable
prog=$out/build-rel/$program/$program portable=$out/build-rel-portable/$program/$program
old_dir=$out/${rev:0:12}
if [ ! -x "$old_dir/portable/$program" ]; then
    scratch=$(mktemp -d)
    trap 'git worktree remove --force "$scratch/src" 2>/dev/null; rm -rf "$scratch"' EXIT
    git worktree add --detach --quiet "$scratch/src" "$rev"
    configure "$scratch/src" "$scratch/avx2" && configure "$scratch/src" "$scratch/portable" portable
    mkdir -p "$old_dir/avx2" "$old_dir/portable"
    cp "$scratch/avx2/$program/$program" "$old_dir/avx2/"
    cp "$scratch/portable/$program/$program" "$old_dir/portable/"
    git worktree remove --force "$scratch/src"
    rm -rf "$scratch"
    trap - EXIT
fi
old=$old_dir/avx2/$program old_portable=$old_dir/portable/$program
short=${against:0:12}

# helper NAME: bench/NAME.cpp built into bench/out/NAME when missing or older.
helper() {
    if [ ! -x "$out/$1" ] || [ "bench/$1.cpp" -nt "$out/$1" ]; then
        build g++ -O2 -o "$out/$1.$$" "bench/$1.cpp" && mv "$out/$1.$$" "$out/$1"
    fi
}
helper peak

# timed [--prepare CMD] RUNS FILE NAME COMMAND [NAME COMMAND]...: hyperfine's
# times of each COMMAND, RUNS of them, taken in rounds of one run of each, so
# that slow spells of a shared machine fall on every command alike; every
# other round runs them in the reverse order, and a round before the first
# warms the caches. CMD runs, untimed, before each. The rounds' JSON is merged
# into FILE, as one hyperfine run would write it; hyperfine's notes are shown
# only if it fails.
timed() {
    local prepare=() round forward=() backward=() i
    [ "$1" != --prepare ] || { prepare=(--prepare "$2") && shift 2; }
    local count=$1 file=$2
    shift 2
    for ((i = 1; i < $#; i += 2)); do
        forward+=(-n "${!i}" "${*:i+1:1}")
        backward=(-n "${!i}" "${*:i+1:1}" "${backward[@]}")
    done
    for round in $(seq 0 "$count"); do
        if ((round % 2)); then set -- "${forward[@]}"; else set -- "${backward[@]}"; fi
        hyperfine --style none --runs 1 "${prepare[@]}" --export-json "$file.$round" "$@" \
            >/dev/null 2>"$out/hyperfine.log" ||
            { cat "$out/hyperfine.log" >&2; exit 1; }
    done
    rm -f "$file.0"
    python3 bench/report.py merge "$file" $(seq -f "$file.%g" 1 "$count")
    rm -f "$file".*
}

# made FILE COMMAND...: FILE, the output of COMMAND, unless a run before made
# it; the files made count as the run's scratch space.
kept=()
made() {
    local file=$1
    shift
    [ -s "$file" ] || { "$@" >"$file.part" && mv "$file.part" "$file"; }
    kept+=("$file")
}

# shape GROUP NAME LABEL INPUT EXPECTED [TARGET TARGET_PORTABLE]: the shape
# NAME, one of the sizes of GROUP (the chart's panel). Checks the output
# of this tree's two builds and REV's two on INPUT against EXPECTED, which a
# plain reference wrote; then times the four side by side on INPUT, with the
# floor: cat of cp copies of INPUT and EXPECTED to /dev/null, made just
# before. The targets are of the time over the floor.
shape() {
    local group=$1 name=$2 label=$3 input=$4 expected=$5 build
    for build in "$prog" "$old" "$portable" "$old_portable"; do
        "$build" <"$input" | cmp - "$expected" || { echo "bench: $build: wrong output on $input" >&2; exit 1; }
    done
    cp "$input" "$out/floor.in" && cp "$expected" "$out/floor.out"
    timed "$runs" "$runs_dir/$name.json" \
        "this AVX2" "$prog <$input >/dev/null" "$short AVX2" "$old <$input >/dev/null" \
        "this portable" "$portable <$input >/dev/null" "$short portable" "$old_portable <$input >/dev/null" \
        floor "cat $out/floor.in $out/floor.out >/dev/null"
    rm -f "$out/floor.in" "$out/floor.out"
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$group" "$name" "$label" "$(stat -c %s "$input")" \
        "$(stat -c %s "$expected")" "${6-}" "${7-}" >>"$runs_dir/shapes.tsv"
    python3 bench/report.py line "$runs_dir/$name.json"
}

# pipes NAME LABEL INPUT EXPECTED: the same, with INPUT fed through cat and the
# output read through cat (and so checked too), against the floor of INPUT
# and EXPECTED each through cat | cat.
pipes() {
    local name=$1 label=$2 input=$3 expected=$4 build
    for build in "$prog" "$old" "$portable" "$old_portable"; do
        # shellcheck disable=SC2002 # the pipe is the point
        cat "$input" | "$build" | cat | cmp - "$expected" ||
            { echo "bench: $build: wrong output on $input through pipes" >&2; exit 1; }
    done
    cp "$input" "$out/floor.in" && cp "$expected" "$out/floor.out"
    timed "$runs" "$runs_dir/$name.json" \
        "this AVX2" "cat $input | $prog | cat >/dev/null" "$short AVX2" "cat $input | $old | cat >/dev/null" \
        "this portable" "cat $input | $portable | cat >/dev/null" \
        "$short portable" "cat $input | $old_portable | cat >/dev/null" \
        floor "cat $out/floor.in | cat >/dev/null; cat $out/floor.out | cat >/dev/null"
    rm -f "$out/floor.in" "$out/floor.out"
    printf 'pipes\t%s\t%s\t%s\t%s\t\t\n' "$name" "$label" "$(stat -c %s "$input")" \
        "$(stat -c %s "$expected")" >>"$runs_dir/shapes.tsv"
    python3 bench/report.py line "$runs_dir/$name.json"
}

# places NAME INPUT EXPECTED: where users send the output, for the shape NAME
# timed to /dev/null before: this tree's AVX2 build and REV's through a pipe
# to a reader of 1 MiB reads on its own core (dd), and into a new file in
# bench/out (on the file system that run.tsv names), removed before each run.
# Both builds' output is checked there first.
places() {
    local name=$1 input=$2 expected=$3 build file=$out/places.out
    local reader_cmd="taskset -c $reader dd bs=1M of=/dev/null status=none"
    for build in "$prog" "$old"; do
        "$build" <"$input" | taskset -c "$reader" dd bs=1M status=none | cmp - "$expected" ||
            { echo "bench: $build: wrong output on $input through a pipe" >&2; exit 1; }
        rm -f "$file"
        if ! "$build" <"$input" >"$file" || ! cmp "$file" "$expected"; then
            echo "bench: $build: wrong output on $input into a file" >&2
            exit 1
        fi
    done
    timed --prepare "rm -f $file" "$runs" "$runs_dir/$name-places.json" \
        "this pipe" "$prog <$input | $reader_cmd" "$short pipe" "$old <$input | $reader_cmd" \
        "this file" "$prog <$input >$file" "$short file" "$old <$input >$file"
    rm -f "$file"
    python3 bench/report.py places "$runs_dir/$name-places.json"
}

# plain NAME INPUT: the straightforward scanf/printf version against this
# tree's AVX2 build, 3 runs (it takes tens of times as long).
plain() {
    timed 3 "$runs_dir/$1-plain.json" "this AVX2" "$prog <$2 >/dev/null" \
        scanf/printf "$out/${program}_plain <$2 >/dev/null"
    python3 bench/report.py line "$runs_dir/$1-plain.json"
}

# peak KEY INPUT [pipe]: the peak resident memory, in KiB, of this tree's two
# builds on INPUT (read through a pipe if asked), recorded under KEY.
peak() {
    local build kib=()
    for build in "$prog" "$portable"; do
        if [ -n "${3-}" ]; then
            # shellcheck disable=SC2016 # the arguments of sh -c
            kib+=("$("$out/peak" /dev/null /dev/null sh -c 'cat "$1" | "$2" >/dev/null' sh "$2" "$build" | cut -d' ' -f2)")
        else
            kib+=("$("$out/peak" "$2" /dev/null "$build" | cut -d' ' -f2)")
        fi
    done
    printf 'peak\t%s\t%s\t%s\n' "$1" "${kib[0]}" "${kib[1]}" >>"$runs_dir/run.tsv"
    echo "peak memory, $1: ${kib[0]} KiB (AVX2 build), ${kib[1]} KiB (portable build)"
}

# finish: the load at the end, the scratch space and the wall time into the
# run's record, which bench/report.py gathers into bench/out/PROGRAM.json.
finish() {
    {
        echo "load_end	$(cut -d' ' -f1-3 /proc/loadavg)"
        echo "scratch	$(du -cb "${kept[@]}" | tail -1 | cut -f1)"
        echo "seconds	$((SECONDS - started))"
    } >>"$runs_dir/run.tsv"
    echo "at the end: $(uptime)"
    python3 bench/report.py gather "$program"
    echo "took $((SECONDS - started)) s; bench/out/$program.json written:" \
        "bench/report.py --update puts it in bench/RESULTS.md and bench/chart.svg"
}
