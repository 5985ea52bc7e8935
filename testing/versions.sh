#!/bin/sh
# versions.sh VERSION SOURCE_DIR: the project's version (CMake's, the one
# source of truth) is the one that debian/changelog and the manual pages carry,
# and the only one README.md and HACKING.md name (in package and file names).
version=$1
cd "$2" || exit 1
status=0
line=$(head -n 1 debian/changelog) || exit 1
v=${line#* (}
v=${v%%)*}
if [ "$v" != "$version" ]; then
    echo "debian/changelog is at version '$v' ($line), the project at $version"
    status=1
fi
for page in man/namecode.1 man/revsum.1; do
    th=$(grep -m 1 '^\.TH ' "$page")
    case $th in
    *"\"namecode-revsum $version\""*) ;;
    *) echo "$page does not say namecode-revsum $version: $th"; status=1 ;;
    esac
done
for doc in README.md HACKING.md; do
    for v in $(grep -oE '[0-9]+\.[0-9]+\.[0-9]+' "$doc"); do
        [ "$v" = "$version" ] || { echo "$doc names version $v, the project is at $version"; status=1; }
    done
done
exit $status
