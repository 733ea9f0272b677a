#!/usr/bin/env bash
# Runs one system test in an X session of its own: a fresh virtual X server and, when
# asked, a window manager, which the test starts itself after the program, as at the
# start of a desktop session (lib.sh: start_window_manager).
# usage: session.sh <bare|openbox> <close_window tool> <test script> [arguments...]
set -u
wm=$1 close_tool=$2 script=$3
shift 3

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -f "$displayfile"' EXIT

for ((i = 0; i < 200; i++)); do
    [ -s "$displayfile" ] && break
    sleep 0.05
done
[ -s "$displayfile" ] || { echo "no virtual X server"; exit 1; }

export DISPLAY=":$(cat "$displayfile")"
export CLOSE_WINDOW=$close_tool
if [ "$wm" = bare ]; then
    unset SYSTEM_WM
else
    export SYSTEM_WM=$wm
fi
bash "$script" "$@"
