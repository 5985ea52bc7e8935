#!/usr/bin/env bash
# Tests packaging/check-release.sh without making a release:
# - its comparison (--compare) on two small dist/ folders: the same pass; one
#   byte changed in one file, or a file in one alone, fails naming the file;
# - the check, its release step a stand-in (CHECK_RELEASE_STEP) that makes
#   a small dist/: two releases that differ fail it, and so does a
#   SHA256SUMS that leaves a file out, and it leaves nothing behind;
# - a check stopped by SIGINT or SIGTERM to its process group (as Ctrl-C and
#   CI's timeout send them), once it has made its user, its tmpfs and its
#   folder, with the tmpfs still in use by a process that outlives the check:
#   it fails, and leaves no user, mount or folder behind. A stand-in for the
#   release step (CHECK_RELEASE_STEP) tells when it has come that far.
# A stage of CI. As root (the check's user and tmpfs).
# Usage: packaging/check-release-test.sh
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
[ "$(id -u)" -eq 0 ] || { echo "check-release-test.sh: run it as root" >&2; exit 1; }
check=$PWD/packaging/check-release.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# compared STATUS SAID: check-release.sh --compare a b exits with STATUS and
# says SAID.
compared() {
    local said status=0
    said=$("$check" --compare "$scratch/a" "$scratch/b" 2>&1) || status=$?
    { [ "$status" -eq "$1" ] && [ "$said" = "$2" ]; } ||
        fail "--compare: status $status (not $1), said '$said' (not '$2')"
}
mkdir "$scratch/a"
for f in SHA256SUMS namecode-revsum-1.tar.gz namecode-revsum-1.zip; do
    head -c 3000 /dev/urandom >"$scratch/a/$f"
done
cp -a "$scratch/a" "$scratch/b"
compared 0 'two releases, the same bytes: ok'
# One byte of the file in the middle, at its middle, raised by one.
f=$scratch/b/namecode-revsum-1.tar.gz
byte=$(od -An -tu1 -j1500 -N1 "$f")
printf '%b' "\\0$(printf %03o $(((byte + 1) % 256)))" | dd of="$f" bs=1 seek=1500 conv=notrunc status=none
compared 1 'the two releases differ in: namecode-revsum-1.tar.gz'
cp "$scratch/a/namecode-revsum-1.tar.gz" "$f"
rm "$scratch/b/SHA256SUMS"
compared 1 'the two releases hold different files: SHA256SUMS'
cp "$scratch/a/SHA256SUMS" "$scratch/b/"
touch "$scratch/b/namecode-revsum-1.deb"
compared 1 'the two releases hold different files: namecode-revsum-1.deb'

# released SAID STEP: the check, with STEP (a shell script run in each
# clone) in place of the release, fails and says SAID: it compares the two
# releases, and holds SHA256SUMS to every file, before it looks at anything
# else of them; and, failing, it leaves no user, mount or folder behind. The
# first clone, root's, tells where it is.
released() {
    local status=0 pid top left
    rm -f "$scratch/where"
    # shellcheck disable=SC2016 # expanded by the step
    printf '#!/bin/sh\n[ "$(id -u)" -ne 0 ] || pwd >"%s"\n%s\n' "$scratch/where" "$2" >"$scratch/release-step"
    chmod 755 "$scratch/release-step"
    CHECK_RELEASE_STEP=$scratch/release-step "$check" >"$scratch/check.log" 2>&1 &
    pid=$!
    wait "$pid" || status=$?
    top=$(cat "$scratch/where" 2>/dev/null) && top=${top%/a/namecode-revsum}
    left=$(
        ! id "check-release-$pid" >/dev/null 2>&1 || echo "user check-release-$pid,"
        [ -z "$top" ] || awk -v top="$top" 'index($5, top) == 1 { printf "mount %s, ", $5 }' /proc/self/mountinfo
        [ -z "$top" ] || [ ! -e "$top" ] || echo "folder $top"
    )
    if [ "$status" -eq 0 ] || ! grep -qxF "$1" "$scratch/check.log" || [ -n "$left" ]; then
        fail "a release made by '$2': status $status, ${left:+left: ${left//$'\n'/ } }without '$1' in its output?"
        cat "$scratch/check.log"
    fi
    # What a failed case left is removed here.
    [ -z "$top" ] || ! mountpoint -q "$top/second" || umount -l "$top/second"
    ! id "check-release-$pid" >/dev/null 2>&1 || userdel "check-release-$pid"
    [ -z "$top" ] || rm -rf --one-file-system "$top"
}
released 'the two releases differ in: a' 'mkdir dist && id -u >dist/a'
released 'SHA256SUMS does not name every file of dist/' \
    'mkdir dist && echo a >dist/a && echo b >dist/b && cd dist && sha256sum a >SHA256SUMS'

# The stand-in release step: as root (the first release), done at once; as
# the check's user (the second), it says who and where it is, then runs till
# it is stopped, and takes a second to stop, as a build does.
mkdir -m 777 "$scratch/mail"
cat >"$scratch/step" <<STEP
#!/bin/sh
[ "\$(id -u)" -ne 0 ] || exit 0
trap 'sleep 1; exit 1' INT TERM
echo "\$(id -un) \$HOME" >"$scratch/mail/ready.new" && mv "$scratch/mail/ready.new" "$scratch/mail/ready"
while :; do sleep 0.1; done
STEP
chmod 755 "$scratch/step"

# interrupted SIGNAL: a check sent SIGNAL to its group during its second
# release, while a process of root's (which the check does not stop) is in
# its tmpfs.
interrupted() {
    local signal=$1 pid waited=0 user home other top busy status=0 left
    rm -f "$scratch/mail/ready"
    CHECK_RELEASE_STEP=$scratch/step setsid env --default-signal=INT,TERM "$check" >"$scratch/check.log" 2>&1 &
    pid=$!
    until [ -e "$scratch/mail/ready" ] || ! kill -0 "$pid" 2>/dev/null || [ $((waited += 1)) -gt 600 ]; do
        sleep 0.1
    done
    if [ ! -e "$scratch/mail/ready" ]; then
        fail "SIG$signal: the check did not come to its second release; its output:"
        cat "$scratch/check.log"
        kill -KILL -- "-$pid" 2>/dev/null
        return
    fi
    # The user's home is in the tmpfs, which is in the check's folder.
    read -r user home <"$scratch/mail/ready"
    other=${home%/*}
    top=${other%/*}
    mountpoint -q "$other" || fail "SIG$signal: no tmpfs at $other"
    (cd "$other" && exec sleep 600) &
    busy=$!
    waited=0
    until [ "$(readlink "/proc/$busy/cwd")" = "$other" ] || [ $((waited += 1)) -gt 50 ]; do sleep 0.1; done
    kill -"$signal" -- "-$pid"
    waited=0
    while kill -0 "$pid" 2>/dev/null && [ $((waited += 1)) -lt 300 ]; do sleep 0.1; done
    ! kill -0 "$pid" 2>/dev/null || { fail "SIG$signal: the check still runs 30 s after it"; kill -KILL -- "-$pid"; }
    wait "$pid" || status=$?
    left=$(
        ! kill -0 -- "-$pid" 2>/dev/null || echo "processes of its group,"
        ! id "$user" >/dev/null 2>&1 || echo "user $user,"
        awk -v top="$top" 'index($5, top) == 1 { printf "mount %s, ", $5 }' /proc/self/mountinfo
        [ ! -e "$top" ] || echo "folder $top"
    )
    if [ "$status" -eq 0 ] || [ -n "$left" ]; then
        fail "SIG$signal: status $status, left: ${left//$'\n'/ } its output:"
        cat "$scratch/check.log"
    fi
    # What a failed case left is removed here.
    kill -KILL -- "-$pid" 2>/dev/null
    kill "$busy"
    wait "$busy" 2>/dev/null
    ! mountpoint -q "$other" || umount -l "$other"
    ! id "$user" >/dev/null 2>&1 || userdel "$user"
    rm -rf --one-file-system "$top"
}
interrupted INT
interrupted TERM

[ "$failures" -eq 0 ] || { echo "$failures cases of check-release.sh failed"; exit 1; }
echo "check-release.sh: every case passed"
