#!/usr/bin/env bash
# Runs a command against a virtual X server (Xvfb) of its own, 1280 x 800 at 24 bits (or
# the size in OWN_XSERVER_SCREEN, e.g. 1920x1200), with no window manager, so that any
# number of these run side by side on one machine. Every test's X server comes from here.
#
# The display number is drawn at random from a range of its own, and another is drawn
# when it is taken: Xvfb claims a number with its lock file (/tmp/.X<n>-lock), so a
# number in use makes it fail at once. Never :0, where the framework looks when DISPLAY
# is unset: tests that must run without a display (offscreen drawing, the program's own
# no-display check) count on finding no server there. `own_xserver.sh --unused-display`
# prints a number outside the range, for a test that wants a display no test serves.
#
# -noreset: by default Xvfb resets itself whenever its last client leaves, and a client
# that connects during the reset finds its connection closed under it (a program then
# dies of SIGPIPE writing its first request). Tests start and end one client after
# another, so without it a start now and then fails for the server's sake, not the
# program's (measured: 39 of 600 overlapping xdpyinfo runs failed; none with -noreset).
# usage: own_xserver.sh <command> [arguments...]
#        own_xserver.sh --unused-display
set -u
first_display=1000
displays=30000
attempts=10
bound_ds=100 # tenths of a second for a server to come up

if [ "${1:-}" = --unused-display ]; then
    echo ":$((first_display - 1))"
    exit 0
fi

ready=$(mktemp)
server=
trap '[ -n "$server" ] && { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }; rm -f "$ready"' EXIT

for ((attempt = 0; attempt < attempts; attempt++)); do
    display=$((first_display + RANDOM % displays))
    : >"$ready"
    # The server writes its display number to descriptor 3 once it accepts connections.
    Xvfb ":$display" -displayfd 3 -nolisten tcp -noreset -screen 0 "${OWN_XSERVER_SCREEN:-1280x800}x24" 3>"$ready" 2>/dev/null &
    server=$!
    for ((i = 0; i < bound_ds; i++)); do
        [ -s "$ready" ] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$ready" ] && break
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
done
[ -n "$server" ] || { echo "own_xserver: no Xvfb came up in $attempts attempts" >&2; exit 1; }

DISPLAY=":$display" "$@"
