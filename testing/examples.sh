#!/bin/sh
# examples.sh INPUT EXPECTED COMMAND...: runs COMMAND with INPUT as its
# standard input and holds what it writes to the bytes of EXPECTED; on a
# mismatch, says where they part and shows the lines that differ.
in=$1 expected=$2
shift 2
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
"$@" <"$in" >"$out"
status=$?
if [ "$status" -ne 0 ]; then
    echo "exit status $status"
    exit 1
fi
cmp "$expected" "$out" && exit 0
diff -u --label expected --label actual "$expected" "$out"
exit 1
