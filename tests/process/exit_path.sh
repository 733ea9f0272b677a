#!/usr/bin/env bash
# The program's end, over and over: each run is a whole automatic run of the simulated
# build, which prints its verdict ("Result: ... (exit code N)") as the last thing it does
# before its clean-up. Measured per run: the time from that line to the end of the
# process. A process still there well after its verdict counts as hung (it is then
# ended); any hung run, or a run without a verdict, fails. Prints the median and the
# longest time from verdict to end and the number of hung runs.
# usage: exit_path.sh <runs> <command running quillex-simulated...>
# The simulated pedal's settings come from the environment (QUILLEX_PEDAL_*); without
# any, the pedal does not answer the search, the shortest run with a verdict.
set -u
runs=$1
shift
source "$(dirname "$0")/../system/lib.sh"
# The program ends itself at most 5 s after its verdict, whatever holds it up; beyond
# that, a loaded machine's scheduler.
hung_after_s=8
run_bound_s=60
export QUILLEX_SIMULATED_SPEEDUP=25
if ! env | grep -q '^QUILLEX_PEDAL_'; then
    export QUILLEX_PEDAL_ANSWERS_PROBES=no
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/output"

times_ms=()
hung=0
failures=0
for ((run = 1; run <= runs; run++)); do
    "$@" --autoupdate >"$work/output" 2>&1 &
    pid=$!
    exec {output}<"$work/output"
    verdict=
    while IFS= read -r -t "$run_bound_s" line <&"$output"; do
        if [[ $line == "Result: "* ]]; then
            verdict=$EPOCHREALTIME
            break
        fi
    done
    # Polled finely: the process's output may stay open after it (Wine's own services,
    # started on the program's behalf, inherit it).
    ended=
    if [ -n "$verdict" ]; then
        deadline=$(deadline_in "$hung_after_s")
        while before "$deadline"; do
            if ! kill -0 "$pid" 2>/dev/null; then
                ended=$EPOCHREALTIME
                break
            fi
            sleep 0.005
        done
    fi
    exec {output}<&-
    if [ -z "$verdict" ]; then
        echo "run $run: no verdict within ${run_bound_s} s" >&2
        failures=$((failures + 1))
    elif [ -z "$ended" ]; then
        echo "run $run: still running ${hung_after_s} s after its verdict" >&2
        hung=$((hung + 1))
    else
        times_ms+=("$(bc <<<"($ended - $verdict) * 1000 / 1")")
    fi
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
done

sorted=($(printf '%s\n' "${times_ms[@]}" | sort -n))
count=${#sorted[@]}
if [ "$count" -gt 0 ]; then
    echo "verdict to end over $count runs: median ${sorted[$((count / 2))]} ms, longest ${sorted[$((count - 1))]} ms"
fi
echo "hung: $hung of $runs runs; without a verdict: $failures"
[ "$hung" = 0 ] && [ "$failures" = 0 ]
