#!/bin/sh
# examples.sh INPUT EXPECTED COMMAND...: runs COMMAND with INPUT as its
# standard input and holds what it writes to the bytes of EXPECTED; on a
# mismatch, says where they part and shows the lines that differ.
in=$1 expected=$2
shift 2
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
# A run still going after 90 s has hung: it is killed (as the end-to-end
# suites' harness does).
timeout -k 5 90 "$@" <"$in" >"$out"
status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "$* hung: still running after 90 s; it was killed"
    exit 1
elif [ "$status" -ne 0 ]; then
    echo "exit status $status"
    exit 1
fi
cmp "$expected" "$out" && exit 0
diff -u --label expected --label actual "$expected" "$out"
exit 1
