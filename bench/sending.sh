#!/usr/bin/env bash
# What the sending of the image costs the message thread, where the window and the bus
# live: one whole automatic update of quillex-simulated on time sped up, from the pedal's
# erase to the verdict, read from the program's own lines as they come. Figures of the
# program's main thread (its task has the process's id): its time on a CPU
# (/proc/<pid>/task/<pid>/schedstat, in nanoseconds) and its voluntary context switches
# (each wait for the X server's reply is one, and so is each wait of the message loop for
# its next message), with the whole process's CPU time beside them; the median of a few
# runs. Give several builds of the program to set them side by side, a column each.
#
# Needs an X server without other clients of its own and a single-instance lock of its
# own; tools/bench runs it under both:
#   isolated.sh xvfb-run -a -s "-nolisten tcp" sending.sh <quillex-simulated> [<another>...]
set -euo pipefail

runs=5
speed_up=10
# Bounds of the wait for each of the two lines, in 10 ms steps: the erase comes within a
# few seconds of the start, the verdict within 80 s at the pedal's own pace.
start_bound=2000
verdict_bound=$((9000 / speed_up + 1000))
start_line="pedal: erasing its flash"
verdict_line="status: Firmware upgrade successful"

out=$(mktemp)
trap 'rm -f "$out"' EXIT

# main_thread <pid>: "<ns on a CPU> <voluntary switches> <process CPU ticks>"
main_thread() {
    local run voluntary ticks
    read -r run _ </proc/"$1"/task/"$1"/schedstat
    voluntary=$(awk '/^voluntary_ctxt_switches:/ { print $2 }' /proc/"$1"/task/"$1"/status)
    ticks=$(awk '{ print $14 + $15 }' /proc/"$1"/stat)
    echo "$run $voluntary $ticks"
}

# await <pid> <line> <bound>: returns once the program has said the line.
await() {
    local waited=0
    until grep -qxF "$2" "$out"; do
        sleep 0.01
        waited=$((waited + 1))
        if ((waited > $3)) || ! kill -0 "$1" 2>/dev/null; then
            echo "no \"$2\" from the program within the bound" >&2
            kill -KILL "$1" 2>/dev/null
            exit 1
        fi
    done
}

# one <program>: "<main thread ms> <voluntary switches> <process CPU ms>" for one update.
one() {
    local pid r0 v0 t0 r1 v1 t1
    QUILLEX_SIMULATED_SPEEDUP=$speed_up "$1" --autoupdate >"$out" 2>/dev/null &
    pid=$!
    await "$pid" "$start_line" "$start_bound"
    read -r r0 v0 t0 < <(main_thread "$pid")
    await "$pid" "$verdict_line" "$verdict_bound"
    read -r r1 v1 t1 < <(main_thread "$pid")
    wait "$pid"
    awk -v r=$((r1 - r0)) -v v=$((v1 - v0)) -v t=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" \
        'BEGIN { printf "%.0f %d %.0f", r / 1e6, v, 1000 * t / hz }'
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

header="figure"
rows=("main_thread_cpu_ms" "main_thread_voluntary_switches" "process_cpu_ms")
legend=()
for program in "$@"; do
    results=()
    for ((i = 0; i < runs; ++i)); do
        results+=("$(one "$program")")
    done
    header+=" ${#legend[@]}"
    legend+=("${#legend[@]}: $program")
    for column in 1 2 3; do
        rows[column - 1]+=" $(printf '%s\n' "${results[@]}" | cut -d' ' -f"$column" | median)"
    done
done

echo "the sending, from the erase to the verdict, of quillex-simulated --autoupdate on time" \
    "sped up $speed_up times, Xvfb without a window manager: median of $runs runs"
printf '%s\n' "${legend[@]}"
printf '%s\n' "$header" "${rows[@]}" | column -t
