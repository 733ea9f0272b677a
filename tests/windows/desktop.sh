#!/usr/bin/env bash
# Runs a command on the Windows tests' desktop: one virtual X server (own_xserver.sh) with
# a window manager, and the prefix's Wine server started on it before anything else.
# Wine's own services (the desktop, the clipboard, the system tray) start with the server
# and stay on the display they found then: a Windows program shows its windows only on
# that display, so every Wine process of a run shares this one, and the server and the
# window manager stay up for the whole command. Tests of Windows programs and the
# discovery of test cases in a build both run under it (tools/test windows). Everything
# on it runs without the machine's MIDI devices (hide_midi_devices.sh): Wine's MIDI driver
# would otherwise show a pedal attached to the machine to every Windows program of a test.
# usage: desktop.sh <wine prefix> <command> [arguments...]
set -u
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --inside ]; then
    # Room for the program's window at 200 % screen scaling (1300 x 540 and its frame).
    export OWN_XSERVER_SCREEN=1920x1200
    exec "$here/../process/namespaces.sh" --mount -- "$here/../process/hide_midi_devices.sh" \
        "$here/../process/own_xserver.sh" bash "$0" --inside "$@"
fi
shift
prefix=$1
shift
wine_run="$here/../../tools/wine-run"
source "$here/../system/lib.sh"

openbox >/dev/null 2>&1 &
window_manager=$!
trap '"$wine_run" "$prefix" --stop; kill "$window_manager" 2>/dev/null; wait "$window_manager" 2>/dev/null' EXIT
wait_until 10 window_manager_running || { echo "desktop.sh: the window manager did not start" >&2; exit 1; }
"$wine_run" "$prefix" --start
"$@"
