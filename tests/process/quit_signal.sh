#!/usr/bin/env bash
# A signal that asks the program to stop (SIGINT from a terminal's Ctrl-C, SIGTERM from
# a service manager) takes the close button's way: in the middle of an update the
# program ends within 3 s with -1 (255); before any update and after a successful one it
# keeps its verdict, 0. Runs the simulated build under its own X server (own_xserver.sh).
# usage: quit_signal.sh <INT|TERM> <quillex-simulated>
set -u
signal=$1
program=$2
source "$(dirname "$0")/../system/lib.sh"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failures=0

# said: the program's output, for a failure.
said() { sed 's/^/    /' "$out"; }

check() {
    local what=$1 expected=$2 got=$3
    if [ "$got" = "$expected" ]; then
        echo "ok   SIG$signal $what: exit code $got"
    else
        echo "FAIL SIG$signal $what: exit code $got, expected $expected; the program said:"
        said
        failures=$((failures + 1))
    fi
}

# start <speed-up> [arguments...]: the program in the background, its output in $out.
start() {
    local speedup=$1
    shift
    : >"$out"
    QUILLEX_SIMULATED_SPEEDUP=$speedup "$program" "$@" >"$out" 2>&1 &
    pid=$!
}

# signal_when <what> <expected exit code> <phase...>: sends the signal once the program
# is in the phase (a command that waits, bounded, for it) and checks the exit code. A
# program that never reaches the phase is a failure: its exit code would tell nothing.
signal_when() {
    local what=$1 expected=$2
    shift 2
    if "$@"; then
        kill -"$signal" "$pid"
        await_exit 3 "$pid"
        check "$what" "$expected" "$exit_code"
    else
        await_exit 0 "$pid"
        echo "FAIL SIG$signal $what: the program never got there, no signal sent; it said:"
        said
        failures=$((failures + 1))
    fi
}

erasing() { wait_until 30 has_line "$out" "status: Erasing old FW"; }
waiting_for_a_click() { wait_until 30 has_line "$out" "device: KV48 boot" && wait_until 10 window_shown; }
started_update() {
    click_in_window "${update_button[@]}" && wait_until 2 has_line "$out" "status: Erasing old FW"
}
updated() {
    waiting_for_a_click && wait_until 20 started_update &&
        wait_until 60 has_line "$out" "status: Firmware upgrade successful"
}

# In the middle of a transfer: at the pedal's own pace the erase wait alone lasts 20 s.
start 1 --autoupdate
signal_when "during the update" 255 erasing
# The pace set, even to the pedal's own, marks a test run: the system's ports stay shut.
if ! has_line "$out" "this run sets the pedal's pace"; then
    echo "FAIL a run with the pace set to 1 did not leave the system's ports alone; it said:"
    said
    failures=$((failures + 1))
fi

# Before any update: the pedal is found, nobody has clicked.
start 1
signal_when "before any update" 0 waiting_for_a_click

# After a successful update in manual mode, on time sped up.
start 25
signal_when "after success" 0 updated

exit "$failures"
