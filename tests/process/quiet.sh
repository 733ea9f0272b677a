#!/usr/bin/env bash
# The shipped program keeps no log: nothing on standard output, and on a machine without
# a MIDI sequencer (as this one) none of the MIDI library's error lines either; the
# window alone says that no pedal was found. Runs under its own X server (own_xserver.sh).
# usage: quiet.sh <quillex>
set -u
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

timeout 30 "$1" --autoupdate >"$out" 2>"$err"
code=$?
failures=0
[ "$code" -eq 255 ] && echo "ok   no pedal: exit code 255" || { echo "FAIL exit code $code, expected 255"; failures=$((failures + 1)); }
[ ! -s "$out" ] && echo "ok   nothing on standard output" || { echo "FAIL standard output:"; cat "$out"; failures=$((failures + 1)); }
if grep -qE 'ALSA lib|snd_seq' "$err"; then
    echo "FAIL the MIDI library's lines on standard error:"
    grep -E 'ALSA lib|snd_seq' "$err"
    failures=$((failures + 1))
else
    echo "ok   no MIDI library lines on standard error"
fi
exit "$failures"
