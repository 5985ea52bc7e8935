#!/usr/bin/env bash
# Builds the Debian package from a Release build, lists it, unpacks it into a
# scratch folder and runs the unpacked programs on the examples.
# Usage: packaging/check-deb.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/namecode-revsum_*.deb)
echo "package: $deb"
dpkg-deb -c "$deb"
for f in ./usr/bin/namecode ./usr/bin/revsum ./usr/share/man/man1/namecode.1 ./usr/share/man/man1/revsum.1; do
    dpkg-deb -c "$deb" | grep -q " $f\$" || { echo "missing from the package: $f"; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
"$scratch/usr/bin/namecode" <examples/names.txt | cmp - examples/names.expected
"$scratch/usr/bin/revsum" <examples/pairs.txt | cmp - examples/pairs.expected
echo "unpacked programs ran on the examples: ok"
