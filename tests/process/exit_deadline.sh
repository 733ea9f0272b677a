#!/usr/bin/env bash
# A process whose verdict is in ends soon after it with that verdict's exit code, even
# when its orderly end stalls (stalled_exit: a clean-up that never returns): the exit
# deadline ends it, and says so on its standard error output. A row fails when the process
# is still running long after its deadline, ends with another code, or ends unexplained.
# usage: exit_deadline.sh <command that runs stalled_exit...>
set -u
deadline_ms=500
# Far past the deadline and the start of a Windows program under Wine, and well inside
# CTest's time-out, so that a stalled process fails here, with the reason.
allowed_s=20

failures=0
said=$(mktemp)
trap 'rm -f "$said"' EXIT
# exit code given | exit code seen by the caller
while read -r given expected; do
    started=$EPOCHREALTIME
    timeout -s KILL "$allowed_s" "$@" "$given" "$deadline_ms" 2>"$said"
    code=$?
    elapsed=$(bc <<<"$EPOCHREALTIME - $started")
    if [ "$code" = "$expected" ] && grep -q "had not ended in time" "$said"; then
        echo "exit code $given: ended after ${elapsed} s with $code, saying: $(cat "$said")"
    elif [ "$code" = "$expected" ]; then
        echo "exit code $given: ended with $code, but without saying that the deadline ended it" >&2
        failures=$((failures + 1))
    elif [ "$code" = 137 ]; then
        echo "exit code $given: still running after ${allowed_s} s, past its deadline of ${deadline_ms} ms" >&2
        failures=$((failures + 1))
    else
        echo "exit code $given: ended with $code, expected $expected" >&2
        failures=$((failures + 1))
    fi
done <<'ROWS'
0 0
-1 255
ROWS
[ "$failures" = 0 ]
