#!/usr/bin/env bash
# Without a reachable X server the updater says so in one line and exits with -1,
# instead of crashing. usage: no_display.sh <updater>
set -u
updater=$1
here=$(dirname "$0")
bound=30

check() {
    local what=$1
    shift
    local err rc
    err=$(timeout "$bound" "$@" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" -eq 255 ] || { echo "$what: exit code $rc, expected 255; stderr was: $err"; exit 1; }
    grep -q "no display" <<<"$err" || { echo "$what: no clear message, stderr was: $err"; exit 1; }
    echo "$what: exit 255, '$(grep "no display" <<<"$err")'"
}

# With DISPLAY unset the framework tries ":0", which another program on this machine may
# be serving: the run sees no X server at all, neither its abstract socket (another
# network namespace) nor its socket file.
hidden=("$here/namespaces.sh" --net --mount -- '[ ! -d /tmp/.X11-unix ] || mount -t tmpfs none /tmp/.X11-unix')
check "DISPLAY unset" "${hidden[@]}" env -u DISPLAY "$updater"
# A number that no test's X server ever has.
check "DISPLAY points nowhere" env DISPLAY="$("$here/own_xserver.sh" --unused-display)" "$updater" --autoupdate
