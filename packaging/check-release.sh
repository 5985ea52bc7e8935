#!/usr/bin/env bash
# Checks the release of this checkout's commit (HEAD) as users take it:
# - packaging/release.sh in two clean clones of it, at different paths, with
#   different time zones, umasks and locales, the second made under umask 077
#   on another file system (a tmpfs, whose folders list their entries in
#   another order), owned by and released as another user (a system user
#   made for the check, and removed after it): every file of the two dist/
#   folders holds the same bytes;
# - sha256sum -c SHA256SUMS passes, and it names every other file of dist/;
# - each static tarball holds its one top folder and exactly the programs,
#   pages and documents, every link of its documents naming a file it holds,
#   and its programs list the examples under their
#   emulator with no target libraries at hand (no QEMU_LD_PREFIX, an empty
#   folder as -L); x86-64's in an empty root, a folder holding only the
#   program and the example;
# - the source tarball, unpacked alone, builds and passes every test
#   (cmake --workflow --preset default).
# The Windows ZIPs and the Debian package are the cross stages' and
# packaging/check-deb.sh's to test; here they are only made twice, the
# package without its tests (DEB_BUILD_OPTIONS=nocheck): the source
# tarball's build runs them.
# As root (the tmpfs, the user, chroot). Usage: packaging/check-release.sh
# With --compare DIST DIST, only compares two dist/ folders, as the check
# compares its two releases. CHECK_RELEASE_STEP, a test's stand-in, is run in
# each clone in place of packaging/release.sh.
set -euo pipefail

# compare A B: whether dist/ folders A and B hold the same files with the
# same bytes, naming those that are in one alone or that differ.
compare() {
    local files others differ='' f
    { [ -d "$1" ] && [ -d "$2" ]; } || { echo "check-release.sh: $1 and $2 are not both folders" >&2; return 1; }
    files=$(cd "$1" && ls)
    others=$(cd "$2" && ls)
    if [ "$files" != "$others" ]; then
        echo "the two releases hold different files: $(comm -3 <(echo "$files") <(echo "$others") | tr -d '\t' | paste -sd ' ')"
        return 1
    fi
    for f in $files; do
        cmp -s "$1/$f" "$2/$f" || differ+=" $f"
    done
    [ -z "$differ" ] || { echo "the two releases differ in:$differ"; return 1; }
    echo "two releases, the same bytes: ok"
}
if [ "${1-}" = --compare ]; then
    [ $# -eq 3 ] || { echo "usage: packaging/check-release.sh [--compare DIST DIST]" >&2; exit 2; }
    compare "$2" "$3"
    exit
fi

cd "$(dirname "$0")/.."
# What a tarball ships (doc, shipped, shipped_list).
. packaging/shipped.sh
[ "$(id -u)" -eq 0 ] || { echo "check-release.sh: run it as root" >&2; exit 1; }
tree=$PWD
version=$(dpkg-parsechangelog -S Version)
name=namecode-revsum-$version
commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain)" ] || echo "check-release.sh: the checkout has changes; checking its commit, HEAD"
echo "release of $commit"

scratch=$(mktemp -d /var/tmp/check-release.XXXXXX)
other=$scratch/second
user=check-release-$$
cleanup() {
    ! mountpoint -q "$other" || umount "$other" 2>/dev/null || umount -l "$other"
    ! id "$user" >/dev/null 2>&1 || userdel "$user" || echo "check-release.sh: user $user left" >&2
    rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
# Stopped (INT, TERM), the check lets the step running end first (a release
# stops on the signal too, which Ctrl-C and CI's timeout send the whole
# group), then cleans up: bash would otherwise clean up at once, while the
# release's processes still use the user and the tmpfs. A process still in
# the tmpfs after that keeps it till it ends (the lazy unmount).
trap 'exit 130' INT TERM
# The other user's clone lies on a tmpfs of its own, below folders it may
# pass through.
chmod 755 "$scratch"
useradd --system --user-group --no-create-home --home-dir "$other/home" --shell /usr/sbin/nologin "$user"
mkdir "$other"
mount -t tmpfs -o size=4g,mode=755 "check-release" "$other"
install -d -o "$user" -g "$user" "$other/home"

# release DIR TZ UMASK LOCALE USER: a clean clone of HEAD at DIR, made under
# UMASK (and, for a USER other than root, on the tmpfs, which is then all
# USER's), and its release by USER, the package without its tests.
release() {
    local dir=$1 start=$SECONDS as=()
    echo "release in $dir (TZ=$2, umask $3, LC_ALL=$4, by $5)"
    (umask "$3" && mkdir -p "$dir" &&
        git clone -q --no-hardlinks --no-checkout "$tree" "$dir" &&
        git -C "$dir" -c advice.detachedHead=false checkout -q "$commit")
    if [ "$5" != root ]; then
        chown -R "$5:$5" "$other"
        as=(setpriv --reuid="$5" --regid="$5" --init-groups env HOME="$other/home" USER="$5" LOGNAME="$5")
    fi
    (cd "$dir" && umask "$3" && "${as[@]}" env TZ="$2" LC_ALL="$4" LANG="$4" DEB_BUILD_OPTIONS=nocheck \
        "${CHECK_RELEASE_STEP:-packaging/release.sh}") >"$dir.log" 2>&1 || { tail -n 40 "$dir.log"; echo "release.sh failed in $dir"; exit 1; }
    echo "released in $((SECONDS - start)) s"
}
first=$scratch/a/namecode-revsum
second=$other/at/a/longer/path/nr
release "$first" 'EST+5' 022 C.UTF-8 root
release "$second" '<+1345>-13:45' 077 C "$user"
dist=$first/dist
compare "$dist" "$second/dist" || exit 1
files=$(cd "$dist" && ls)

(cd "$dist" && sha256sum --strict -c SHA256SUMS)
[ "$(awk '{ print $2 }' "$dist/SHA256SUMS")" = "$(grep -vx SHA256SUMS <<<"$files")" ] ||
    { echo "SHA256SUMS does not name every file of dist/"; exit 1; }

# Each Linux target and its emulator (none: run here, in an empty root).
declare -A emulator=([x86_64-linux]='' [i686-linux]=qemu-i386 [aarch64-linux]=qemu-aarch64
    [armhf-linux]=qemu-arm [ppc64el-linux]=qemu-ppc64le [riscv64-linux]=qemu-riscv64
    [s390x-linux]=qemu-s390x)
empty=$scratch/empty
mkdir "$empty"
for target in x86_64-linux i686-linux aarch64-linux armhf-linux ppc64el-linux riscv64-linux s390x-linux; do
    tarball=$dist/$name-$target.tar.gz
    unpacked=$scratch/unpacked/$target
    mkdir -p "$unpacked"
    tar -xzf "$tarball" -C "$unpacked"
    [ "$(ls "$unpacked")" = "$name-$target" ] || { echo "$tarball: not one top folder $name-$target/"; exit 1; }
    top=$unpacked/$name-$target
    have=$(cd "$top" && find . -type f | sed 's|^\./||' | sort)
    [ "$have" = "$shipped_list" ] || { echo "$tarball should hold exactly:"; echo "$shipped_list"; echo "it holds:"; echo "$have"; exit 1; }
    for f in "${!shipped[@]}"; do
        cmp "$top/$f" "$first/${shipped[$f]}" || { echo "$tarball: $f is not the tree's ${shipped[$f]}"; exit 1; }
    done
    "$tree/packaging/check-links.sh" "$top/$doc"
    for program in namecode revsum; do
        ! readelf -lW "$top/bin/$program" | grep -q ' INTERP ' ||
            { echo "$target: $program asks for a program interpreter: not static"; exit 1; }
        example=names
        [ $program = namecode ] || example=pairs
        in=$top/$doc/examples/$example.txt
        expected=$first/examples/$example.expected
        if [ -z "${emulator[$target]}" ]; then
            root=$scratch/root-$program
            mkdir "$root"
            cp "$top/bin/$program" "$in" "$root/"
            chroot "$root" /$program <"$root/$example.txt" | cmp - "$expected" ||
                { echo "$target: $program in an empty root did not list the example"; exit 1; }
        else
            env -u QEMU_LD_PREFIX "${emulator[$target]}" -L "$empty" "$top/bin/$program" <"$in" | cmp - "$expected" ||
                { echo "$target: $program under ${emulator[$target]} with no libraries did not list the example"; exit 1; }
        fi
    done
    echo "$target: the static programs list the examples: ok"
done

echo "the source tarball, alone: cmake --workflow --preset default"
mkdir "$scratch/source"
tar -xzf "$dist/$name.tar.gz" -C "$scratch/source"
[ "$(ls -A "$scratch/source")" = "$name" ] || { echo "the source tarball has not one top folder $name/"; exit 1; }
[ ! -e "$scratch/source/$name/.git" ] || { echo "the source tarball holds .git"; exit 1; }
(cd "$scratch/source/$name" && cmake --workflow --preset default) \
    >"$scratch/source.log" 2>&1 || { tail -n 60 "$scratch/source.log"; echo "the source tarball failed"; exit 1; }
grep -E '^[0-9]+% tests passed' "$scratch/source.log"
echo "release checked: ok, in $SECONDS s"
