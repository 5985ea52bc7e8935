#!/bin/sh
# wine.sh win64|win32 PREFIX PROGRAM [ARG...]: runs a Windows program under
# Wine, without Wine's own diagnostics, in the Wine prefix PREFIX (a folder of
# the build: its own prefix, and so its own wine server, shared with no other
# build, checkout or user). The server is kept running for half a minute after
# the last run, so that each run does not pay Wine's start-up of seconds.
# wine.sh win64|win32 PREFIX --make-prefix: makes the prefix, anew.
if [ $# -lt 3 ]; then
    echo "usage: wine.sh win64|win32 PREFIX PROGRAM [ARG...] | --make-prefix" >&2
    exit 125
fi
arch=$1
prefix=$2
shift 2
case $arch in
win64) loader=/usr/lib/wine/wine64 ;;
win32) loader=/usr/lib/wine/wine; export WINEARCH=win32 ;;
*) echo "wine.sh: unknown architecture '$arch'" >&2; exit 125 ;;
esac
server=/usr/lib/wine/wineserver
export WINEDEBUG=-all
export WINEPREFIX="$prefix"

if [ "$1" = --make-prefix ]; then
    [ -x "$loader" ] || { echo "wine.sh: cannot make the Wine prefix $prefix: no $loader (.ci/deps --all installs it)" >&2; exit 1; }
    rm -rf "$prefix" && mkdir -p "$prefix" || { echo "wine.sh: cannot make the Wine prefix $prefix: cannot create the folder" >&2; exit 1; }
    # No .NET or HTML engine: the programs need neither.
    log=$(WINEDLLOVERRIDES='mscoree,mshtml=' "$loader" wineboot -i </dev/null 2>&1)
    status=$?
    "$server" -w # until the registry is on disk
    if [ $status -ne 0 ] || [ ! -f "$prefix/system.reg" ]; then
        echo "wine.sh: cannot make the Wine prefix $prefix: wineboot -i ended with status $status${log:+:
$log}" >&2
        rm -rf "$prefix"
        exit 1
    fi
    exit 0
fi

[ -f "$prefix/system.reg" ] || { echo "wine.sh: no Wine prefix in $prefix: build first, which makes it" >&2; exit 125; }
# Under a lock, as the tests may start several runs at once: a server that is
# not running is started, persistent, then Wine's background processes. None
# of these long-lived processes may hold the caller's pipes, which would keep
# it waiting for them to close, nor the lock (-o), nor the limit on CPU time
# that a test sets for its run, as they serve many. Should any of it fail, the
# run below starts what it needs.
flock -o "$prefix/.run.lock" sh -c '
    ulimit -S -t unlimited 2>/dev/null
    if "$1" -p30; then "$2" wineboot -i; fi
' sh "$server" "$loader" </dev/null >/dev/null 2>&1 || true
exec "$loader" "$@"
