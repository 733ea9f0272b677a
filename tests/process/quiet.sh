#!/usr/bin/env bash
# The shipped program keeps no log: nothing on standard output, and on a machine without
# a MIDI sequencer (as this one) none of the MIDI library's error lines either; the
# window alone says that no pedal was found. Runs under its own X server (own_xserver.sh).
# usage: quiet.sh <quillex>
set -u
source "$(dirname "$0")/../system/lib.sh"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

"$1" --autoupdate >"$out" 2>"$err" &
pid=$!
# Silence from a program that never got as far as its window would prove nothing.
expect "the window shown" yes "$(window_appears 30 "$pid" && echo yes)"
await_exit 30 "$pid"
expect "no pedal: exit code" 255 "$exit_code"
expect "nothing on standard output" "" "$(cat "$out")"
expect "no MIDI library lines on standard error" "" "$(grep -E 'ALSA lib|snd_seq' "$err")"
finish
