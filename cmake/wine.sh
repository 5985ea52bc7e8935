#!/bin/sh
# wine.sh win64|win32 PROGRAM [ARG...]: runs a Windows program under Wine,
# without Wine's own diagnostics, in a prefix of its own for each architecture
# (made on first use), and keeps a wine server running for half a minute after
# the last run, so that each run does not pay Wine's start-up of seconds.
set -e
arch=$1
shift
case $arch in
win64) loader=/usr/lib/wine/wine64 ;;
win32) loader=/usr/lib/wine/wine; export WINEARCH=win32 ;;
*) echo "wine.sh: unknown architecture '$arch'" >&2; exit 125 ;;
esac
export WINEDEBUG=-all
export WINEPREFIX="${FILTERS_WINEPREFIX:-${TMPDIR:-/tmp}/filters-wine-$(id -u)}-$arch"
# Under a lock, as the tests may start several runs at once: the prefix is made
# on first use, and a server that is not running is started, then Wine's own
# background processes with it. None of these long-lived processes may hold
# the caller's pipes, which would keep it waiting for them to close, nor the
# lock (-o).
flock -o "$WINEPREFIX.lock" sh -c '
    [ -d "$WINEPREFIX" ] || "$1" wineboot -i
    if /usr/lib/wine/wineserver -p30; then "$1" wineboot; fi
' sh "$loader" </dev/null >/dev/null 2>&1
exec "$loader" "$@"
