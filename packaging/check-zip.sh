#!/usr/bin/env bash
# Checks a Windows build's ZIP: lists it, checks it holds the two programs,
# the README, the license and the manual pages as text, then unpacks it and
# runs the unpacked programs under Wine on the examples.
# Usage: packaging/check-zip.sh BUILD_DIR (a build of the windows-x64 or
# windows-x86 preset, packaged)
set -euo pipefail
cd "$(dirname "$0")/.."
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
for f in namecode.exe revsum.exe README.md LICENSE namecode.txt revsum.txt; do
    [ -s "$top/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
cmake/wine.sh "$arch" "$top/namecode.exe" <examples/names.txt | cmp - examples/names.expected
cmake/wine.sh "$arch" "$top/revsum.exe" <examples/pairs.txt | cmp - examples/pairs.expected
echo "unpacked programs ran on the examples under Wine: ok"
