#!/usr/bin/env bash
# Runs the fenced sh blocks of README.md's "Large inputs", as written, on
# generated input of over 100 MB. A line that writes a file (ends in
# "> FILE") is a command; a line of set (set -o pipefail) is a setting, run
# before each command of the section; any other line is an error. Each
# command's file must be one run's output, byte for byte: the names'
# listing namecode's on the whole file, the sums revsum's, the files' sums
# each file's run followed by a line feed. The several-machine forms reach
# their hosts through a stand-in for ssh that runs the command here, so that
# parallel's remote path is taken, and each host must have had work.
#
# Then each command runs again in each of these faults, and must not end
# with status 0 unless its file is still one run's output:
#   tmpdir   TMPDIR a tmpfs of 4 MiB;
#   disk     its file on a tmpfs of 4 MiB;
#   part     namecode and revsum fail, as a missing program does, on their
#            second call (the first part, after the header; a second part;
#            the second file);
#   inner    head reads 4 KiB and exits, as a reader that goes away;
#   reader   its output read by one that takes 4 KiB and goes away, where
#            status 0 is always wrong.
# Each fault must make one command fail at least, or it was not made.
# tmpdir and disk need root (mount); as another user they are not run, said
# so, and with CI=true that fails the check.
#
# Needs GNU parallel (.ci/deps --all) and g++. The scratch folder, in
# BUILD_DIR (not /tmp, which is a tmpfs on Debian 13), takes about 2.2 GB at
# its peak and is removed at the end.
# Usage: testing/large-inputs.sh BUILD_DIR (a build of the programs)
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
build=$(realpath "$1")
command -v parcat >/dev/null ||
    { echo "large-inputs.sh: no GNU parallel (.ci/deps --all installs it)" >&2; exit 1; }
# The lines of the section's ```sh blocks; its other blocks are not run.
mapfile -t lines < <(awk '
    /^## / { on = $0 == "## Large inputs" }
    /^```/ { if (fence) fence = 0; else { fence = 1; sh = $0 == "```sh" }; next }
    on && fence && sh && NF' README.md)
settings=
commands=()
for l in "${lines[@]}"; do
    if [[ $l =~ \ \>\ [^\ ]+$ ]]; then
        commands+=("$l")
    elif [[ $l == 'set '* ]]; then
        settings+="$l"$'\n'
    else
        echo "large-inputs.sh: in README.md's Large inputs, neither a setting nor a command that writes a file: $l" >&2
        exit 1
    fi
done
[ "${#commands[@]}" -ge 5 ] ||
    { echo "large-inputs.sh: ${#commands[@]} commands found in README.md's Large inputs" >&2; exit 1; }

mounts=()
cleanup() {
    local m
    for m in "${mounts[@]}"; do umount "$m" || echo "large-inputs.sh: cannot unmount $m" >&2; done
    rm -rf --one-file-system "$scratch"
}
scratch=$(mktemp -d "$build/large-inputs.XXXXXX")
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT HUP
mkdir "$scratch/tmp" "$scratch/run"
# The programs as if installed, here and on the stand-in's hosts.
# parallel quiet about citing it, its buffers in the scratch folder, and its
# state there too where HOME is unset.
export PATH=$build/namecode:$build/revsum:$PATH TMPDIR=$scratch/tmp PARALLEL=--will-cite
export HOME=${HOME:-$scratch}
cd "$scratch"
g++ -O2 -o gen_names "$tree/bench/gen_names.cpp"
g++ -O2 -o gen_pairs "$tree/bench/gen_pairs.cpp"
./gen_names 14000000 7 >names.txt
./gen_pairs short 9000000 7 >pairs.txt
ln -s pairs.txt a.txt
./gen_pairs short 30000 8 >b.txt
echo "input: names.txt $(wc -c <names.txt) bytes, pairs.txt $(wc -c <pairs.txt) bytes"
inputs=(names.txt pairs.txt a.txt b.txt)
for f in "${inputs[@]}"; do ln -s "$scratch/$f" "run/$f"; done

# parallel calls it as STAND-IN HOST -- COMMAND...: it notes the host and runs
# the command as sshd would there, in the user's login shell with SHELL and
# HOME set from the password entry. parallel's worker on the host runs each
# job in $SHELL, and CI may start this script with neither set.
cat >stand-in <<'END'
#!/bin/sh
echo "$1" >>"${0%/*}/hosts"
shift
[ "$1" != -- ] || shift
IFS=: read -r _ _ _ _ _ HOME SHELL <<EOF
$(getent passwd "$(id -u)")
EOF
[ -x "$SHELL" ] || SHELL=/bin/sh
export HOME SHELL
exec "$SHELL" -c "$*"
END
chmod +x stand-in

# The faults' stand-ins, each folder put first on PATH.
mkdir part inner
for p in namecode revsum; do
    cat >"part/$p" <<END
#!/bin/sh
# The program, but its second call (of either) fails as a missing one does.
n=1
while ! mkdir "$scratch/part/call.\$n" 2>/dev/null; do n=\$((n + 1)); done
[ "\$n" -ne 2 ] || { echo "$p: not found" >&2; exit 127; }
exec "$build/$p/$p" "\$@"
END
done
cat >inner/head <<'END'
#!/bin/sh
exec dd bs=4096 count=1 status=none of=/dev/null
END
chmod +x part/* inner/*

# One run of each, the outputs the commands must give.
namecode <names.txt >listing.one
revsum <pairs.txt >sums.one
{ revsum <a.txt; echo; revsum <b.txt; echo; } >files.one

# want COMMAND: the one-run output that COMMAND's file must hold.
want() {
    case $1 in
    *'for f in'*) echo files.one ;;
    *names.txt*) echo listing.one ;;
    *pairs.txt*) echo sums.one ;;
    *) echo "large-inputs.sh: no output known for: $1" >&2; exit 1 ;;
    esac
}

failed=0
for c in "${commands[@]}"; do
    want=$(want "$c")
    run=${c//-S /--ssh $scratch/stand-in -S }
    out=run/${c##* > }
    rm -f hosts
    start=$SECONDS
    result=ok
    if ! (cd run && bash -c "$settings$run"); then
        result=FAIL
    elif ! cmp "$want" "$out"; then
        result="FAIL (not one run's output)"
    elif [[ $run == *stand-in* ]] && ! { grep -qx host1 hosts && grep -qx host2 hosts; }; then
        result="FAIL (not every host ran a part: $(sort hosts | uniq -c | tr -s ' \n' ' '))"
    fi
    rm -f "$out"
    [ "$result" = ok ] || failed=1
    echo "$result ($((SECONDS - start)) s): $c"
done

faults=(part inner reader)
if [ "$(id -u)" -eq 0 ]; then
    mkdir small small/tmp small/run
    for m in small/tmp small/run; do
        mount -t tmpfs -o size=4m,mode=700 tmpfs "$m" ||
            { echo "large-inputs.sh: cannot mount a tmpfs of 4 MiB on $m" >&2; exit 1; }
        mounts=("$scratch/$m" "${mounts[@]}")
    done
    for f in "${inputs[@]}"; do ln -s "$scratch/$f" "small/run/$f"; done
    faults=(tmpdir disk "${faults[@]}")
elif [ "${CI:-}" = true ]; then
    echo "FAIL: not root, so the tmpdir and disk faults (a tmpfs each) cannot be made" >&2
    failed=1
else
    echo "not root: the tmpdir and disk faults (a tmpfs each) are not run"
fi

# Status 0 with a file that is not one run's output is the failure looked for.
for fault in "${faults[@]}"; do
    bit=0
    for c in "${commands[@]}"; do
        want=$(want "$c")
        run=${c//-S /--ssh $scratch/stand-in -S }
        dir=run path=$PATH tmp=$TMPDIR
        case $fault in
        tmpdir) tmp=$scratch/small/tmp ;;
        disk) dir=small/run ;;
        part | inner) path=$scratch/$fault:$PATH ;;
        reader) run="${run% > *} | head -c 4096 >/dev/null" ;;
        esac
        out=$dir/${c##* > }
        rm -rf part/call.*
        status=0
        (cd "$dir" && PATH=$path TMPDIR=$tmp bash -c "$settings$run") 2>"$scratch/stderr" || status=$?
        if [ "$status" -ne 0 ]; then
            bit=1
            result="ok (status $status: $(tail -n 1 "$scratch/stderr"))"
        elif [ "$fault" != reader ] && cmp -s "$want" "$out"; then
            result="ok (status 0, one run's output: the fault did not touch it)"
        else
            result="FAIL (status 0 and a short or wrong output)"
            failed=1
        fi
        rm -f "$out"
        echo "$fault: $result: $c"
    done
    [ "$bit" -eq 1 ] || { echo "FAIL: the $fault fault made no command fail" >&2; failed=1; }
done
[ "$failed" -eq 0 ] && echo "every command gave one run's output, and failed loudly in every fault" || exit 1
