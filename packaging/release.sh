#!/usr/bin/env bash
# Makes a release in dist/, from a clean checkout on x86-64 Debian 12 or 13
# after .ci/deps --all (V is the version, debian/changelog's):
#   namecode-revsum-V.tar.gz          the source, in one folder namecode-revsum-V/
#   namecode-revsum-V-T.tar.gz        for each Linux target T, in one folder
#                                     namecode-revsum-V-T/: bin/ with both programs
#                                     linked statically, share/man/man1/ with their
#                                     pages, share/doc/namecode-revsum/ with
#                                     README.md, the documents it links,
#                                     LICENSE and the examples
#   namecode-revsum-V-windows-x64.zip and -x86.zip, the Windows ZIPs
#   namecode-revsum_V_amd64.deb       the Debian package
#   SHA256SUMS                        of all of them
# Every file is built from the source tarball's tree, in build-release/. Two
# checkouts of one commit give the same bytes, wherever they are and whatever
# the caller's time zone, umask and locale: every time in an archive is the
# last commit's (SOURCE_DATE_EPOCH), entries are sorted by name, owned by
# root with modes 644 or 755, and gzip keeps no name or time. CPack lays out
# and strips each ZIP and tarball; they are packed again here, as CPack lists
# the files in the order the file system gives them. The Debian package keeps
# the time its build takes from debian/changelog.
# Usage: packaging/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

targets=(x86_64-linux i686-linux aarch64-linux armhf-linux ppc64el-linux riscv64-linux s390x-linux)

die() { echo "release.sh: $*" >&2; exit 1; }

[ "$(dpkg --print-architecture)" = amd64 ] || die "the release is built on x86-64 (amd64) only"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || die "not a git checkout"
[ -z "$(git status --porcelain)" ] || die "the checkout has changes (git status): release a commit"

export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export TZ=UTC LC_ALL=C.UTF-8
umask 022
version=$(dpkg-parsechangelog -S Version)
name=namecode-revsum-$version
work=$top/build-release
dist=$top/dist
rm -rf "$work" "$dist"
mkdir -p "$work/src/$name" "$work/unpacked" "$dist"

# normalize DIR: modes 644 or 755, every time the release's.
normalize() {
    chmod -R u=rwX,go=rX "$1"
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# tgz DIR FOLDER OUT: DIR/FOLDER packed into OUT, entries in name order.
tgz() {
    normalize "$1/$2"
    tar -C "$1" --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime="@$SOURCE_DATE_EPOCH" "$2" | gzip -n -9 >"$3"
}

# zip_of DIR FOLDER OUT: DIR/FOLDER zipped into OUT, entries in name order,
# with no extra fields (owners, times beyond the entry's own).
zip_of() {
    normalize "$1/$2"
    (cd "$1" && find "$2" | sort | zip -X -9 -q "$3" -@)
}

# repack PACKAGE: CPack's PACKAGE (.tar.gz or .zip), packed again into dist/.
repack() {
    local base into
    base=$(basename "$1")
    into=$work/unpacked/$base
    mkdir "$into"
    case $base in
    *.zip)
        unzip -q "$1" -d "$into"
        zip_of "$into" "${base%.zip}" "$dist/$base"
        ;;
    *)
        tar -xzf "$1" -C "$into"
        tgz "$into" "${base%.tar.gz}" "$dist/$base"
        ;;
    esac
}

echo "source: $name.tar.gz"
git ls-files -z | xargs -0 cp -P --parents -t "$work/src/$name"
tgz "$work/src" "$name" "$dist/$name.tar.gz"
src=$work/src/$name
# The copy is a tree of its own, outside this checkout's git.
export GIT_CEILING_DIRECTORIES=$work/src

# build T [CMAKE ARGUMENT...]: the Release build of T, without its tests,
# packed by CPack and again here.
build() {
    local dir=$work/$1
    echo "$1"
    if ! { cmake -S "$src" -B "$dir" -G Ninja -D CMAKE_BUILD_TYPE=Release \
        -D CMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -D FILTERS_TESTS=OFF "${@:2}" &&
        cmake --build "$dir" && (cd "$dir" && cpack); } >"$dir.log" 2>&1; then
        tail -n 40 "$dir.log"
        die "the $1 build failed"
    fi
    repack "$(ls "$dir/$name-$1".*)"
}
for target in "${targets[@]}"; do
    toolchain=()
    [ "$target" = x86_64-linux ] || toolchain=(--toolchain "$src/cmake/$target.cmake")
    build "$target" "${toolchain[@]}" -D FILTERS_TARBALL=ON
done
for target in windows-x64 windows-x86; do
    build "$target" --toolchain "$src/cmake/$target.cmake"
done

echo "Debian package"
# As README.md builds it, with the caller's DEB_BUILD_OPTIONS (nocheck leaves
# the tests out and gives the same bytes). packaging/check-deb.sh checks it.
mkdir -p "$work/deb/src"
cp -a "$src/." "$work/deb/src"
(cd "$work/deb/src" && unset SOURCE_DATE_EPOCH && dpkg-buildpackage -b -us -uc) >"$work/deb.log" 2>&1 ||
    { tail -n 40 "$work/deb.log"; die "the Debian package failed"; }
cp "$work/deb/namecode-revsum_${version}_amd64.deb" "$dist/"

(cd "$dist" && sha256sum -- * >"$work/SHA256SUMS" && mv "$work/SHA256SUMS" .)
echo "dist/:"
(cd "$dist" && ls -l)
