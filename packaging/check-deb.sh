#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage in a scratch copy of the
# tree (the files git tracks or would track, as they are in the working tree),
# checks it with lintian (no error, no warning) and hardening-check, lists it,
# checks it holds the programs, their manual pages, the copyright and the
# changelog, then unpacks it and runs the unpacked programs on the examples.
# With OUT_DIR, the built package files and the build log are copied there.
# Usage: packaging/check-deb.sh [OUT_DIR]
set -euo pipefail
out=${1:+$(realpath -m "$1")}
cd "$(dirname "$0")/.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/src"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    xargs -0 cp -P --parents -t "$scratch/src"

echo "dpkg-buildpackage -b -us -uc"
status=0
(cd "$scratch/src" && dpkg-buildpackage -b -us -uc) >"$scratch/build.log" 2>&1 || status=$?
if [ -n "$out" ]; then
    mkdir -p "$out"
    cp "$scratch"/*.deb "$scratch"/*.changes "$scratch"/*.buildinfo "$scratch/build.log" "$out"/ 2>/dev/null || true
fi
if [ $status -ne 0 ]; then
    tail -n 80 "$scratch/build.log"
    echo "dpkg-buildpackage failed"
    exit 1
fi
grep -E '^[0-9]+% tests passed' "$scratch/build.log" || { echo "the package build ran no tests"; exit 1; }
changes=$(echo "$scratch"/namecode-revsum_*.changes)
deb=$(ls "$scratch"/namecode-revsum_*.deb)
echo "package: $(basename "$deb")"

echo "lintian"
# lintian leaves cache files in TMPDIR: keep them in the scratch folder.
mkdir "$scratch/tmp"
TMPDIR=$scratch/tmp lintian --info --display-experimental --pedantic --fail-on error,warning "$changes" ||
    { echo "lintian found errors or warnings"; exit 1; }

dpkg-deb -c "$deb"
for f in ./usr/bin/namecode ./usr/bin/revsum \
    ./usr/share/man/man1/namecode.1.gz ./usr/share/man/man1/revsum.1.gz \
    ./usr/share/doc/namecode-revsum/copyright ./usr/share/doc/namecode-revsum/changelog.gz; do
    dpkg-deb -c "$deb" | grep -q " $f\$" || { echo "missing from the package: $f"; exit 1; }
done

unpacked=$scratch/unpacked
dpkg-deb -x "$deb" "$unpacked"

# Control-flow protection cannot show on Debian 12: its C start files carry no
# CET marker, so no program linked with them has one.
echo "hardening-check"
for program in namecode revsum; do
    report=$(hardening-check --nocfprotection "$unpacked/usr/bin/$program") ||
        { echo "$report"; echo "hardening-check: $program lacks a protection"; exit 1; }
    echo "$report"
    for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
        "Read-only relocations" "Immediate binding"; do
        grep -q "^ $feature: yes" <<<"$report" || { echo "$program: $feature is not yes"; exit 1; }
    done
done

"$unpacked/usr/bin/namecode" <examples/names.txt | cmp - examples/names.expected
"$unpacked/usr/bin/revsum" <examples/pairs.txt | cmp - examples/pairs.expected
echo "unpacked programs ran on the examples: ok"
echo "Debian package checked: ok"
