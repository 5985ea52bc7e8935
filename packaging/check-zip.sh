#!/usr/bin/env bash
# Checks a Windows build's ZIP: lists it, checks it holds exactly the two
# programs, README.txt, LICENSE.txt, the manual pages as text and the
# examples; that its text files (README.txt, LICENSE.txt and the pages) end
# every line in CR LF, the license being the tree's; that the examples are the
# tree's, byte for byte; that every file README.txt lists is there.
# Then runs the unpacked programs under Wine on the unpacked examples, directly
# and through cmd with its own redirections, as README.txt shows, in the
# build's own Wine prefix.
# Usage: packaging/check-zip.sh BUILD_DIR (a build of the windows-x64 or
# windows-x86 preset, packaged)
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
build=$(realpath "$1")
zip=$(ls "$build"/namecode-revsum-*-windows-*.zip)
case $zip in
*-x64.zip) arch=win64 ;;
*) arch=win32 ;;
esac
echo "package: $(basename "$zip")"
unzip -l "$zip"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip" -d "$scratch"
top=$(echo "$scratch"/namecode-revsum-*)

examples="examples/names.txt examples/names.expected examples/pairs.txt examples/pairs.expected"
want=$(printf '%s\n' namecode.exe revsum.exe README.txt LICENSE.txt namecode.txt revsum.txt \
    $examples | sort)
have=$(cd "$top" && find . -type f | sed 's|^\./||' | sort)
[ "$have" = "$want" ] || {
    echo "the package should hold exactly:"; echo "$want"; echo "it holds:"; echo "$have"; exit 1
}
for f in $want; do
    [ -s "$top/$f" ] || { echo "empty in the package: $f"; exit 1; }
done

# Every line of every text file ends in CR LF (no LF without a CR before it,
# and the last byte is LF): each file but the programs and the examples, which
# are the programs' input and output byte for byte.
texts=$(printf '%s\n' $want | grep -v -e '\.exe$' -e '^examples/')
for f in $texts; do
    lone=$(LC_ALL=C grep -c -v $'\r$' "$top/$f" || true)
    [ "$lone" -eq 0 ] && [ "$(tail -c 1 "$top/$f" | od -An -tx1 | tr -d ' ')" = 0a ] ||
        { echo "$f: not every line ends in CR LF ($lone without)"; exit 1; }
done
tr -d '\r' <"$top/LICENSE.txt" | cmp - LICENSE || { echo "LICENSE.txt is not the tree's LICENSE"; exit 1; }
if LC_ALL=C grep -q '@' "$top/README.txt"; then
    echo "README.txt has an unreplaced @VARIABLE@"
    exit 1
fi
for f in $examples; do
    cmp "$top/$f" "$f" || { echo "$f differs from the tree's"; exit 1; }
done
packaging/check-links.sh "$top"
echo "files, line ends and examples: ok"

# In the build's own Wine prefix, made if the build has none.
prefix=$build/wineprefix
[ -f "$prefix/system.reg" ] || cmake/wine.sh "$arch" "$prefix" --make-prefix
cd "$top"
"$tree/cmake/wine.sh" "$arch" "$prefix" namecode.exe <examples/names.txt | cmp - examples/names.expected
"$tree/cmake/wine.sh" "$arch" "$prefix" revsum.exe <examples/pairs.txt | cmp - examples/pairs.expected
echo "unpacked programs ran on the unpacked examples under Wine: ok"

# cmd's own redirections and pipe, as README.txt gives them for cmd and PowerShell.
"$tree/cmake/wine.sh" "$arch" "$prefix" cmd /c 'cd examples && ..\namecode < names.txt > listing.txt'
"$tree/cmake/wine.sh" "$arch" "$prefix" cmd /c 'cd examples && ..\revsum < pairs.txt > sums.txt'
"$tree/cmake/wine.sh" "$arch" "$prefix" cmd /c 'type examples\names.txt | namecode > piped.txt'
cmp examples/listing.txt examples/names.expected
cmp examples/sums.txt examples/pairs.expected
cmp piped.txt examples/names.expected
echo "the same through cmd /c with its redirections and a pipe: ok"
