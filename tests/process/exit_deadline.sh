#!/usr/bin/env bash
# A process whose verdict is in ends soon after it with that verdict's exit code, even
# when its orderly end stalls (stalled_exit: a clean-up that never returns): the exit
# deadline ends it, and says so on its standard error output. The time is taken from the
# verdict (the line stalled_exit prints when its exit code is decided) to the end, so that
# the start of a Windows program under Wine does not count. A row fails when the process
# ends well before its deadline or well after it, with another code, or unexplained.
# Rows with a short deadline of their own check the exit codes; one row checks the
# deadline the program ships with.
# usage: exit_deadline.sh <command that runs stalled_exit...>
set -u
# The program's promise: ended within 5 s of its verdict.
shipped_ms=5000
# The deadline's thread may wake late and the process take a moment to be gone on a
# loaded machine (more so under Wine, whose server sees the process end): a deadline may
# be late by this much. It still tells a deadline that fires from one that never does, or
# that fires at the shipped bound where a short one was asked for.
late_ms=1500
# The verdict's line may be read a little after it was written.
early_ms=250
# Beyond the deadline: the start of a Windows program under Wine and more, and well
# inside CTest's time-out, so that a stalled process fails here, with the reason.
allowed_s=20

failures=0
said=$(mktemp)
stamped=$(mktemp)
trap 'rm -f "$said" "$stamped"' EXIT
# exit code given | exit code seen by the caller | deadline given (ms; - for the shipped one)
while read -r given expected deadline; do
    if [ "$deadline" = - ]; then
        bound=() deadline_ms=$shipped_ms
    else
        bound=("$deadline") deadline_ms=$deadline
    fi
    # Every line of the process's standard output, and its end, with the time it came.
    {
        timeout -s KILL $((allowed_s + deadline_ms / 1000)) "$@" "$given" "${bound[@]}" 2>"$said"
        echo "ended $?"
    } | while IFS= read -r line; do echo "$EPOCHREALTIME ${line%$'\r'}"; done >"$stamped"
    code=$(sed -n 's/^[0-9.]* ended //p' "$stamped")
    verdict_at=$(sed -n 's/^\([0-9.]*\) verdict$/\1/p' "$stamped")
    ended_at=$(sed -n 's/^\([0-9.]*\) ended .*/\1/p' "$stamped")
    elapsed_ms=$(awk -v a="$verdict_at" -v b="$ended_at" 'BEGIN { printf "%d", (b - a) * 1000 }')
    least_ms=$((deadline_ms - early_ms)) most_ms=$((deadline_ms + late_ms))
    row="exit code $given, deadline $deadline_ms ms"
    if [ "$code" = 137 ]; then
        echo "$row: still running after $((allowed_s + deadline_ms / 1000)) s" >&2
        failures=$((failures + 1))
    elif [ "$code" != "$expected" ]; then
        echo "$row: ended with $code, expected $expected" >&2
        failures=$((failures + 1))
    elif ! grep -q "had not ended in time" "$said"; then
        echo "$row: ended with $code, but without saying that the deadline ended it" >&2
        failures=$((failures + 1))
    elif [ -z "$verdict_at" ]; then
        echo "$row: ended with $code, but never said its verdict was in" >&2
        failures=$((failures + 1))
    elif [ "$elapsed_ms" -lt "$least_ms" ] || [ "$elapsed_ms" -gt "$most_ms" ]; then
        echo "$row: ended $elapsed_ms ms after its verdict, not within $least_ms to $most_ms ms" >&2
        failures=$((failures + 1))
    else
        echo "$row: ended $elapsed_ms ms after its verdict with $code, saying: $(cat "$said")"
    fi
done <<'ROWS'
0 0 500
-1 255 500
3 3 -
ROWS
[ "$failures" = 0 ]
