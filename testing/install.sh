#!/usr/bin/env bash
# Checks the install from source as README.md gives it, on BUILD_DIR (a
# built Linux build of this tree for this machine, not a release tarball's):
# - cmake --install BUILD_DIR --prefix PREFIX (a scratch folder) installs
#   exactly the programs, their manual pages, and README.md, the documents
#   it links, LICENSE and the examples in
#   share/doc/namecode-revsum, each the tree's own bytes; the programs list
#   the examples; every link of the installed documents to a file names one
#   installed;
# - the README's removal step, xargs rm < BUILD_DIR/install_manifest.txt,
#   then removes every file installed, and leaves only folders.
# The install_manifest.txt of an install already made from BUILD_DIR, which
# its removal needs, is put back as it was.
# Usage: testing/install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: testing/install.sh BUILD_DIR}
cd "$(dirname "$0")/.."

manifest=$build/install_manifest.txt
scratch=$(mktemp -d)
kept=$scratch/kept-manifest
[ ! -e "$manifest" ] || cp -p "$manifest" "$kept"
restore() {
    if [ -e "$kept" ]; then cp -p "$kept" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$scratch"
}
trap restore EXIT
prefix=$scratch/usr/local

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
    { cat "$scratch/install.log"; echo "cmake --install failed"; exit 1; }

# What is installed, and where the tree has it.
doc=share/doc/namecode-revsum
declare -A from=([share/man/man1/namecode.1]=man/namecode.1 [share/man/man1/revsum.1]=man/revsum.1
    [$doc/README.md]=README.md [$doc/HACKING.md]=HACKING.md [$doc/LICENSE]=LICENSE
    [$doc/doc/large-inputs.md]=doc/large-inputs.md [$doc/bench/RESULTS.md]=bench/RESULTS.md
    [$doc/doc/design.md]=doc/design.md [$doc/doc/platforms.md]=doc/platforms.md
    [$doc/doc/testing.md]=doc/testing.md
    [$doc/bench/chart.svg]=bench/chart.svg)
for f in names.txt names.expected pairs.txt pairs.expected; do from[$doc/examples/$f]=examples/$f; done
want=$(printf '%s\n' bin/namecode bin/revsum "${!from[@]}" | sort)
have=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$have" = "$want" ] || { printf 'cmake --install should install exactly:\n%s\nit installs:\n%s\n' "$want" "$have"; exit 1; }
for f in "${!from[@]}"; do
    cmp "$prefix/$f" "${from[$f]}" || { echo "the installed $f is not the tree's ${from[$f]}"; exit 1; }
done
"$prefix/bin/namecode" <examples/names.txt | cmp - examples/names.expected
"$prefix/bin/revsum" <examples/pairs.txt | cmp - examples/pairs.expected

# Every link of the installed documents names a file installed.
packaging/check-links.sh "$prefix/$doc"
echo "cmake --install: the programs, pages, documents and examples: ok"

xargs rm <"$manifest"
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || { printf 'xargs rm < %s left:\n%s\n' "$manifest" "$left"; exit 1; }
echo "xargs rm < $manifest: every file removed: ok"
