#!/usr/bin/env bash
# Checks the install from source as README.md gives it, on BUILD_DIR (a
# built Linux build of this tree for this machine, not a release tarball's):
# - cmake --install BUILD_DIR --prefix PREFIX (a scratch folder) installs
#   exactly the programs, their manual pages, and README.md, the documents
#   it links, LICENSE and the examples in
#   share/doc/namecode-revsum, each the tree's own bytes; the programs list
#   the examples; every link of the installed documents to a file names one
#   installed;
# - the README's removal step, xargs rm < BUILD_DIR/install_manifest.txt and
#   xargs -r rmdir < BUILD_DIR/install_folders.txt, then removes every file
#   installed and every folder the install made, and no folder that was there
#   before: into a prefix whose share/man was there and empty (as Debian has
#   /usr/local/share/man), into one that was not there at all, and after an
#   install over an install;
# - the README's ~/.profile lines, in bash and dash login shells, put the
#   programs on PATH and their pages on MANPATH, and leave no other variable.
# The install_manifest.txt and install_folders.txt of an install already made
# from BUILD_DIR, which its removal needs, are put back as they were.
# Usage: testing/install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: testing/install.sh BUILD_DIR}
cd "$(dirname "$0")/.."
# What is installed (doc, shipped, shipped_list).
. packaging/shipped.sh

manifest=$build/install_manifest.txt
folders=$build/install_folders.txt
scratch=$(mktemp -d)
mkdir "$scratch/kept"
for f in "$manifest" "$folders"; do [ ! -e "$f" ] || cp -p "$f" "$scratch/kept/"; done
restore() {
    for f in "$manifest" "$folders"; do
        if [ -e "$scratch/kept/${f##*/}" ]; then cp -p "$scratch/kept/${f##*/}" "$f"; else rm -f "$f"; fi
    done
    rm -rf "$scratch"
}
trap restore EXIT

# install_into PREFIX: cmake --install into PREFIX, and what it installs checked.
install_into() {
    local prefix=$1
    cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
        { cat "$scratch/install.log"; echo "cmake --install failed"; exit 1; }

    have=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
    [ "$have" = "$shipped_list" ] || { printf 'cmake --install should install exactly:\n%s\nit installs:\n%s\n' "$shipped_list" "$have"; exit 1; }
    for f in "${!shipped[@]}"; do
        cmp "$prefix/$f" "${shipped[$f]}" || { echo "the installed $f is not the tree's ${shipped[$f]}"; exit 1; }
    done
    "$prefix/bin/namecode" <examples/names.txt | cmp - examples/names.expected
    "$prefix/bin/revsum" <examples/pairs.txt | cmp - examples/pairs.expected

    # Every link of the installed documents names a file installed.
    packaging/check-links.sh "$prefix/$doc" >"$scratch/links.log" ||
        { cat "$scratch/links.log"; exit 1; }
    echo "cmake --install: the programs, pages, documents and examples: ok"
}

# remove ROOT: the README's removal step, which must leave ROOT as it was
# before the install ($before).
remove() {
    xargs rm <"$manifest"
    xargs -r rmdir <"$folders"
    local left
    left=$(diff <(echo "$before") <(find "$1" | sort) | sed -n 's/^[<>] //p' || true)
    [ -z "$left" ] || { printf 'the removal did not leave %s as it was; gone or left:\n%s\n' "$1" "$left"; exit 1; }
}

# Into a prefix whose share/man is there and empty, as Debian's /usr/local/share/man.
root=$scratch/debian
mkdir -p "$root/usr/local/share/man"
before=$(find "$root" | sort)
install_into "$root/usr/local"
remove "$root"
# Into a prefix of which no folder is there.
root=$scratch/fresh
mkdir "$root"
before=$(find "$root" | sort)
install_into "$root/opt/namecode-revsum"
remove "$root"
# An install over an install, then one removal.
root=$scratch/twice
mkdir -p "$root/usr/local/share/man"
before=$(find "$root" | sort)
install_into "$root/usr/local"
install_into "$root/usr/local" >/dev/null
remove "$root"
echo "the removal step: every file and every folder the install made removed, no other: ok"

# The README's ~/.profile lines, the first sh block after it names the file,
# over the folder they name, here an install into it (the tarball's layout).
lines=$(awk '/`~\/\.profile`/ { seen = 1 } seen && open && /^```$/ { exit }
             seen && open { print } seen && /^```sh$/ { open = 1 }' README.md)
# shellcheck disable=SC2016 # the lines' own $HOME, as they are written
folder=$(grep -o '\$HOME/\.local/[^/]*' <<<"$lines" | head -n 1)
[ -n "$folder" ] || { echo "README.md: no ~/.profile lines that name a folder in ~/.local"; exit 1; }
home=$scratch/home
folder=$home/${folder#\$HOME/}
install_into "$folder" >/dev/null
# names SHELL: the names of the variables of a login shell of SHELL, set
# from nothing but the system's profile and ~/.profile.
names() {
    env -i HOME="$home" "$1" -l -c set | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)=.*/\1/p' | sort
}
for sh in bash dash; do
    : >"$home/.profile"
    plain=$(names $sh)
    printf '%s\n' "$lines" >"$home/.profile"
    new=$(comm -13 <(echo "$plain") <(names $sh) | grep -vx MANPATH || true)
    [ -z "$new" ] || { printf 'the ~/.profile lines leave in a %s login shell:\n%s\n' $sh "$new"; exit 1; }
    # shellcheck disable=SC2016 # expanded by the login shell
    got=$(env -i HOME="$home" $sh -l -c 'command -v namecode; echo "$MANPATH"; namecode --version | head -n 1')
    want=$(printf '%s\n' "$folder/bin/namecode" "$folder/share/man:" "$("$folder/bin/namecode" --version | head -n 1)")
    [ "$got" = "$want" ] || { printf 'in a %s login shell, the ~/.profile lines give:\n%s\nnot:\n%s\n' $sh "$got" "$want"; exit 1; }
done
echo "the ~/.profile lines, in bash and dash login shells: PATH and MANPATH, and no other variable: ok"
