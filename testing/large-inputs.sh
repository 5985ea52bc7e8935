#!/usr/bin/env bash
# Runs every command of README.md's "Large inputs" on generated input of over
# 100 MB, and holds each one's output to one run's, byte for byte: the names'
# listing to namecode's on the whole file, the sums to revsum's (without the
# final line feed that --pairs writes and head -c -1 removes), the files'
# sums to each file's run followed by a line feed. The several-machine forms
# reach their hosts through a stand-in for ssh that runs the command here,
# so that parallel's remote path is taken, and each host must have had work.
# Needs GNU parallel (.ci/deps --all) and g++; the scratch folder (TMPDIR),
# removed at the end, takes about 1.2 GB at its peak.
# Usage: testing/large-inputs.sh BUILD_DIR (a build of the programs)
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
build=$(realpath "$1")
command -v parcat >/dev/null ||
    { echo "large-inputs.sh: no GNU parallel (.ci/deps --all installs it)" >&2; exit 1; }
mapfile -t commands < <(sed -n '/^## Large inputs/,/^## [^L]/p' README.md | sed -n 's/^    //p')
[ "${#commands[@]}" -ge 5 ] ||
    { echo "large-inputs.sh: ${#commands[@]} commands found in README.md's Large inputs" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tmp"
# The programs as if installed, here and on the stand-in's hosts.
# parallel quiet about citing it, its buffers in the scratch folder, and its
# state there too where HOME is unset.
export PATH=$build/namecode:$build/revsum:$PATH TMPDIR=$scratch/tmp PARALLEL=--will-cite
export HOME=${HOME:-$scratch}
cd "$scratch"
g++ -O2 -o gen_names "$tree/bench/gen_names.cpp"
g++ -O2 -o gen_pairs "$tree/bench/gen_pairs.cpp"
./gen_names 14000000 7 >names.txt
./gen_pairs short 5000000 7 >pairs.txt
ln -s pairs.txt a.txt
./gen_pairs short 30000 8 >b.txt
echo "input: names.txt $(wc -c <names.txt) bytes, pairs.txt $(wc -c <pairs.txt) bytes"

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

# One run of each, the outputs the commands must give.
namecode <names.txt >listing.one
revsum <pairs.txt >sums.one
{ revsum <a.txt; echo; revsum <b.txt; echo; } >files.one

failed=0
for c in "${commands[@]}"; do
    case $c in
    *'for f in'*) want=files.one ;;
    *names.txt*) want=listing.one ;;
    *pairs.txt*) want=sums.one ;;
    *) echo "large-inputs.sh: no output known for: $c" >&2; exit 1 ;;
    esac
    run=${c% > *} # into cmp, not a file
    run=${run//parallel -S/parallel --ssh $scratch/stand-in -S}
    rm -f hosts
    start=$SECONDS
    if bash -o pipefail -c "$run" | cmp "$want" -; then
        result=ok
        if [[ $run == *stand-in* ]] && ! { grep -qx host1 hosts && grep -qx host2 hosts; }; then
            result="FAIL (not every host ran a part: $(sort hosts | uniq -c | tr -s ' \n' ' '))"
        fi
    else
        result=FAIL
    fi
    [ "$result" = ok ] || failed=1
    echo "$result ($((SECONDS - start)) s): $c"
done
[ "$failed" -eq 0 ] && echo "every command gave one run's output" || exit 1
