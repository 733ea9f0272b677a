#!/usr/bin/env bash
# Runs one system test in an X session of its own: a fresh virtual X server
# (process/own_xserver.sh) and, when asked, a window manager, which the test starts itself
# after the program, as at the start of a desktop session (lib.sh: start_window_manager).
# usage: session.sh <bare|openbox> <close_window tool> <test script> [arguments...]
set -u
wm=$1 close_tool=$2 script=$3
shift 3

export CLOSE_WINDOW=$close_tool
if [ "$wm" = bare ]; then
    unset SYSTEM_WM
else
    export SYSTEM_WM=$wm
fi
exec "$(dirname "$0")/../process/own_xserver.sh" bash "$script" "$@"
