#!/bin/sh
# wine.sh win64|win32 PROGRAM [ARG...]: runs a Windows program under Wine,
# without Wine's own diagnostics, in a prefix of its own for each architecture
# (made on first use), and keeps a wine server running for half a minute after
# the last run, so that each run does not pay Wine's start-up of seconds.
arch=$1
shift
case $arch in
win64) loader=/usr/lib/wine/wine64 ;;
win32) loader=/usr/lib/wine/wine; export WINEARCH=win32 ;;
*) echo "wine.sh: unknown architecture '$arch'" >&2; exit 125 ;;
esac
export WINEDEBUG=-all
export WINEPREFIX="${FILTERS_WINEPREFIX:-${TMPDIR:-/tmp}/filters-wine-$(id -u)}-$arch"
# Under a lock, as the tests may start several runs at once: a server that is
# not running is started, persistent, then the prefix with it (made on first
# use) and Wine's own background processes. None of these long-lived processes
# may hold the caller's pipes, which would keep it waiting for them to close,
# nor the lock (-o). Should any of it fail, the run below starts what it needs.
flock -o "$WINEPREFIX.lock" sh -c '
    mkdir -p "$WINEPREFIX"
    if /usr/lib/wine/wineserver -p30; then "$1" wineboot -i; fi
' sh "$loader" </dev/null >/dev/null 2>&1 || true
exec "$loader" "$@"
