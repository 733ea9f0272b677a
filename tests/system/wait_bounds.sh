# The bounded waits of lib.sh last as long as their bound says, to a fraction of a second:
# a wait that never comes true gives up just after its bound, not up to a second early.
# usage: wait_bounds.sh
source "$(dirname "$0")/lib.sh"

# ran_out <milliseconds> <command...>: "yes" when the command failed after at least that
# long and within the waits' polling slack beyond it; otherwise what happened.
slack_ms=200
ran_out() {
    local bound_ms=$1 started=${EPOCHREALTIME//[!0-9]/} elapsed_ms
    shift
    "$@" && { echo "came true"; return; }
    elapsed_ms=$(((${EPOCHREALTIME//[!0-9]/} - started) / 1000))
    if ((elapsed_ms >= bound_ms && elapsed_ms < bound_ms + slack_ms)); then
        echo yes
    else
        echo "after $elapsed_ms ms"
    fi
}

expect "wait_until 3 false gives up after 3 s" yes "$(ran_out 3000 wait_until 3 false)"
expect "wait_until 0.5 false gives up after 0.5 s" yes "$(ran_out 500 wait_until 0.5 false)"
expect "wait_until 3 true ends at once" yes "$(wait_until 3 true && echo yes)"
# This shell runs on and shows no window: there is no display to show one on.
expect "window_appears 1.5 gives up after 1.5 s" yes "$(DISPLAY='' ran_out 1500 window_appears 1.5 $$)"
finish
