#!/usr/bin/env bash
# Runs a command against a virtual X server (Xvfb) of its own, 1280 x 800 at 24 bits, with
# no window manager. The server picks a free display number itself and reports it once it
# accepts connections, so that any number of these run side by side on one machine.
# usage: own_xserver.sh <command> [arguments...]
set -u
bound_ds=100 # tenths of a second for the server to come up

ready=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$ready" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$ready"' EXIT

for ((i = 0; i < bound_ds; i++)); do
    [ -s "$ready" ] && break
    kill -0 "$server" 2>/dev/null || { echo "own_xserver: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$ready" ] || { echo "own_xserver: Xvfb not ready after $((bound_ds / 10)) s" >&2; exit 1; }

DISPLAY=":$(head -n 1 "$ready")" "$@"
