#!/bin/sh
# links.sh SOURCE_DIR: the links of the tree's documents name files that are
# there, as packaging/check-links.sh checks them where they are shipped; and
# that check itself, on small documents, finds each kind of missing file
# (and only those) and fails on a document whose links it cannot see.
set -eu
src=$1
check=$src/packaging/check-links.sh
"$check" "$src" README.md HACKING.md doc/design.md doc/large-inputs.md doc/platforms.md doc/testing.md \
    bench/RESULTS.md >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir -p doc examples
touch b.md LICENSE doc/c.md there.exe
printf '[b](b.md#part) [l](LICENSE) [up](../x.md) [web](https://example.org/) [own](#top) [gone](gone.md)\n' >a.md
printf '[back](../a.md) [b](../b.md)\n' >doc/c.md
printf '[b](b.md)\n' | gzip -n >zipped.md.gz
printf 'Title\n\nWhat is in this folder\n----------------------\n\n  there.exe, absent.exe   the programs\n                          and more words\n  examples\\               a folder\n\nNext\n----\n  ignored.txt   not in the list\n' >README.txt
printf 'no link at all\n' >b.md
# case: the documents checked, then the messages expected, one a line.
fails() {
    out=$("$check" "$scratch" "$@" 2>&1) && { echo "check-links.sh passed on $*"; exit 1; }
    printf '%s\n' "$out" | grep '^check-links.sh:' || true
}
got=$(fails a.md)
want="check-links.sh: a.md links to ../x.md, which is not shipped beside it
check-links.sh: a.md links to gone.md, which is not shipped beside it"
[ "$got" = "$want" ] || { printf 'a.md: got\n%s\nwanted\n%s\n' "$got" "$want"; exit 1; }
"$check" "$scratch" doc/c.md zipped.md.gz >/dev/null
got=$(fails README.txt)
want="check-links.sh: README.txt links to absent.exe, which is not shipped beside it"
[ "$got" = "$want" ] || { printf 'README.txt: got\n%s\nwanted\n%s\n' "$got" "$want"; exit 1; }
got=$(fails b.md)
[ "$got" = "check-links.sh: b.md links to no file" ] || { echo "b.md: got $got"; exit 1; }
printf '[g](gone.md)\n' | gzip -n >zipped.md.gz
got=$(fails zipped.md.gz)
[ "$got" = "check-links.sh: zipped.md.gz links to gone.md, which is not shipped beside it" ] ||
    { echo "zipped.md.gz: got $got"; exit 1; }
echo "links: ok"
