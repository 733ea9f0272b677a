#!/usr/bin/env bash
# A second copy of the updater ends at once with -1 while the first one keeps running.
# Runs under its own X server (own_xserver.sh); usage: second_instance.sh <updater>
set -u
updater=$1
bound=30 # seconds for anything to happen

"$updater" >/dev/null 2>&1 &
first=$!
trap 'kill "$first" 2>/dev/null; wait "$first" 2>/dev/null' EXIT

# The window is briefly replaced while it switches to the native title bar, so "shown"
# means found within the bound, not found at one instant.
window_shown() {
    for ((i = 0; i < bound * 10; i++)); do
        xwininfo -root -tree 2>/dev/null | grep -q '"Firmware Updater"' && return 0
        kill -0 "$first" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

window_shown || { echo "first instance shows no window"; exit 1; }

timeout "$bound" "$updater" >/dev/null 2>&1
second=$?
[ "$second" -eq 255 ] || { echo "second instance exited with $second, expected 255"; exit 1; }

kill -0 "$first" 2>/dev/null || { echo "first instance did not survive the second"; exit 1; }
window_shown || { echo "first instance lost its window"; exit 1; }
echo "second instance exited with 255; first still running"
