#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage in a scratch copy of the
# tree (the files git tracks or would track, as they are in the working tree),
# checks it with lintian (no error, no warning) and hardening-check, lists it,
# checks it holds exactly the programs, their manual pages, the copyright,
# the changelog, the documents, the chart and the examples, then unpacks it
# and runs the unpacked programs on the examples.
# With OUT_DIR, the built package files and the build log are copied there.
#
# With --chroot RELEASE (bookworm, trixie, ...; as root), all of that happens
# in a fresh minbase chroot of that Debian release, as a build daemon would do
# it: the package's build dependencies installed there with apt-get build-dep,
# then the checks above with that release's tools, then autopkgtest on the
# installed package (debian/tests). The mirror is this machine's (MIRROR
# overrides it). The minbase tree is cached as a tarball, and the packages
# apt fetched are kept, in CHROOT_CACHE (default /var/cache/namecode-revsum;
# empty for none); a run without the cache builds it all afresh.
# Usage: packaging/check-deb.sh [OUT_DIR]
#        packaging/check-deb.sh --chroot RELEASE [OUT_DIR]
set -euo pipefail

release=
if [ "${1-}" = --chroot ]; then
    release=${2:?usage: packaging/check-deb.sh --chroot RELEASE [OUT_DIR]}
    shift 2
fi
out=${1:+$(realpath -m "$1")}
cd "$(dirname "$0")/.."

# copy_tree DIR: the files of the tree, as git sees them where it can.
copy_tree() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
            xargs -0 cp -P --parents -t "$1"
    else
        cp -a . "$1"
    fi
}

if [ -n "$release" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "check-deb.sh: --chroot needs root" >&2; exit 1; }
    command -v debootstrap >/dev/null || { echo "check-deb.sh: debootstrap is not installed" >&2; exit 1; }
    if [ -z "${MIRROR-}" ]; then
        # This machine's main archive, whichever release it runs. (The list is
        # read whole: a reader that quits early would fail the pipe.)
        # shellcheck disable=SC2016 # apt-get's own $(FIELD) notation
        targets=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages')
        MIRROR=$(awk '$2 !~ /-(security|updates|backports)$/ { print $1; exit }' <<<"$targets")
        [ -n "$MIRROR" ] || { echo "check-deb.sh: no Debian mirror in this machine's apt sources" >&2; exit 1; }
    fi
    cache=${CHROOT_CACHE-/var/cache/namecode-revsum}
    work=$(mktemp -d /var/tmp/check-deb.XXXXXX)
    root=$work/root
    # Nothing is removed while anything is mounted below the tree: the host's
    # /dev would go with it. Whatever is mounted there is unmounted, the last
    # mounted first: /proc, /dev and /dev/pts, and the /proc and /sys that
    # debootstrap mounts, should it have been stopped before it unmounted them.
    # The table is read whole, and a failure to read it keeps the tree.
    cleanup() {
        local m mounts
        mounts=$(findmnt -rn -o TARGET) || { echo "check-deb.sh: findmnt failed, $work left in place" >&2; exit 1; }
        while IFS= read -r m; do
            [[ $m == "$root" || $m == "$root"/* ]] || continue
            umount "$m" || umount -l "$m"
        done < <(tac <<<"$mounts")
        mounts=$(findmnt -rn -o TARGET) || { echo "check-deb.sh: findmnt failed, $work left in place" >&2; exit 1; }
        if grep "^$root\(/\|$\)" <<<"$mounts" >&2; then
            echo "check-deb.sh: still mounted below $root (above): left in place" >&2
            exit 1
        fi
        rm -rf --one-file-system "$work"
    }
    # A stopped run (Ctrl-C, or CI's time limit, which sends SIGTERM to every
    # process of the stage at once) cleans up as it ends.
    trap cleanup EXIT
    trap 'exit 130' INT TERM

    tarball=${cache:+$cache/$release-minbase.tar}
    if [ -n "$tarball" ] && [ -f "$tarball" ]; then
        echo "minbase $release from $tarball"
        mkdir "$root"
        tar -xf "$tarball" -C "$root"
    else
        echo "debootstrap --variant=minbase $release ($MIRROR)"
        debootstrap --variant=minbase "$release" "$root" "$MIRROR" >"$work/debootstrap.log" 2>&1 ||
            { tail -n 30 "$work/debootstrap.log"; echo "debootstrap failed"; exit 1; }
        if [ -n "$tarball" ]; then
            mkdir -p "$cache"
            tar -cf "$tarball.new" -C "$root" . && mv "$tarball.new" "$tarball"
        fi
    fi
    debs=${cache:+$cache/$release-debs}
    if [ -n "$debs" ] && [ -d "$debs" ]; then
        cp "$debs"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"

    mkdir -p "$root/build/namecode-revsum"
    copy_tree "$root/build/namecode-revsum"
    status=0
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive bash -euo pipefail -c '
        # As build daemons do: no fsync for each unpacked file, no manual page
        # index rebuilt after each install.
        echo force-unsafe-io >/etc/dpkg/dpkg.cfg.d/unsafe-io
        echo "man-db man-db/auto-update boolean false" | debconf-set-selections
        apt-get -q update >/dev/null
        echo "apt-get build-dep ./, and lintian, devscripts (hardening-check) and autopkgtest"
        apt-get -q install -y --no-install-recommends lintian devscripts autopkgtest >/tmp/apt.log 2>&1 ||
            { tail -n 30 /tmp/apt.log; exit 1; }
        cd /build/namecode-revsum
        apt-get -q build-dep -y ./ >>/tmp/apt.log 2>&1 || { tail -n 30 /tmp/apt.log; exit 1; }
        packaging/check-deb.sh /build/out
        echo "autopkgtest (null runner: the installed package, in this chroot)"
        autopkgtest /build/out/namecode-revsum_*.deb ./ -- null >/build/out/autopkgtest.log 2>&1 ||
            { tail -n 40 /build/out/autopkgtest.log; echo "autopkgtest failed"; exit 1; }
        sed -n "/@@@@ summary\$/,/Binaries:/{/@@@@\|Binaries:/!p}" /build/out/autopkgtest.log' || status=$?
    if [ -n "$debs" ]; then
        mkdir -p "$debs"
        cp -u "$root"/var/cache/apt/archives/*.deb "$debs"/ 2>/dev/null || true
    fi
    if [ -n "$out" ]; then
        mkdir -p "$out"
        cp "$root"/build/out/* "$out"/ 2>/dev/null || true
    fi
    [ $status -eq 0 ] || { echo "package check in a $release chroot failed"; exit 1; }
    echo "Debian package checked in a $release chroot: ok"
    exit 0
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/src"
copy_tree "$scratch/src"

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
# No warning from the compilers, CMake or the packaging tools.
if grep -inw warning "$scratch/build.log"; then
    echo "the package build gave warnings (above)"
    exit 1
fi
changes=$(echo "$scratch"/namecode-revsum_*.changes)
deb=$(ls "$scratch"/namecode-revsum_*.deb)
echo "package: $(basename "$deb")"

echo "lintian $(lintian --version | awk '{ print $NF }')"
# lintian leaves cache files in TMPDIR: keep them in the scratch folder.
mkdir "$scratch/tmp"
TMPDIR=$scratch/tmp lintian --info --display-experimental --pedantic --fail-on error,warning "$changes" ||
    { echo "lintian found errors or warnings"; exit 1; }

# The listing is saved first: grep -q quits at its first match, which would
# fail a dpkg-deb still writing into the pipe.
dpkg-deb -c "$deb" | tee "$scratch/contents"
# The package holds exactly these files.
doc=./usr/share/doc/namecode-revsum
want=$(printf '%s\n' ./usr/bin/namecode ./usr/bin/revsum \
    ./usr/share/man/man1/namecode.1.gz ./usr/share/man/man1/revsum.1.gz \
    $doc/copyright $doc/changelog.gz $doc/README.md.gz $doc/HACKING.md.gz $doc/chart.svg \
    $doc/design.md.gz $doc/large-inputs.md.gz $doc/platforms.md.gz $doc/testing.md.gz \
    $doc/RESULTS.md.gz \
    $doc/examples/names.txt $doc/examples/names.expected $doc/examples/pairs.txt $doc/examples/pairs.expected | sort)
have=$(awk '$1 !~ /^d/ { print $6 }' "$scratch/contents" | sort)
[ "$have" = "$want" ] || { printf 'the package should hold exactly:\n%s\nit holds:\n%s\n' "$want" "$have"; exit 1; }

unpacked=$scratch/unpacked
dpkg-deb -x "$deb" "$unpacked"

# Every link of the installed documents to a file names one beside them.
packaging/check-links.sh "$unpacked/${doc#./}"

# Control-flow protection shows only when every object linked in is marked,
# the C library's start files too; where they are not (Debian 12 and 13 on
# x86-64), no program can have it. Branch protection exists on arm64 alone.
echo "hardening-check"
skip=()
features=("Position Independent Executable" "Stack protected" "Fortify Source functions"
    "Read-only relocations" "Immediate binding")
marked=true
for crt in Scrt1.o crti.o crtn.o; do
    notes=$(readelf -n "$(gcc -print-file-name=$crt)" 2>/dev/null || true)
    grep -q 'x86 feature: IBT, SHSTK' <<<"$notes" || marked=false
done
if $marked; then features+=("Control flow integrity"); else skip+=(--nocfprotection); fi
options=$(hardening-check --help 2>&1 || true)
if [[ $options == *--nobranchprotection* ]] && [ "$(dpkg --print-architecture)" != arm64 ]; then
    skip+=(--nobranchprotection)
fi
for program in namecode revsum; do
    report=$(hardening-check "${skip[@]}" "$unpacked/usr/bin/$program") ||
        { echo "$report"; echo "hardening-check: $program lacks a protection"; exit 1; }
    echo "$report"
    for feature in "${features[@]}"; do
        grep -q "^ $feature: yes" <<<"$report" || { echo "$program: $feature is not yes"; exit 1; }
    done
done

"$unpacked/usr/bin/namecode" <examples/names.txt | cmp - examples/names.expected
"$unpacked/usr/bin/revsum" <examples/pairs.txt | cmp - examples/pairs.expected
echo "unpacked programs ran on the examples: ok"
echo "Debian package checked: ok"
