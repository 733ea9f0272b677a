#!/usr/bin/env bash
# Start-up time and idle memory of the program, side by side with the floor (an empty
# JUCE window of the same kind, bench/EmptyWindow.cpp) and their ratios; and the
# program's peak memory during a whole update on the simulated pedal.
#
#   start_to_mapped_ms  from just before the process is started to its main window at its
#                       final size being viewable in the X server's window tree (polled
#                       every 5 ms and as fast as xwininfo answers); median of the runs
#   cpu_to_mapped_ms    CPU time its threads had used by then (from the scheduler's
#                       account, /proc/<pid>/task/*/schedstat): the same start without
#                       the waits for the other processes on a shared machine; median
#   idle_peak_rss_mb    VmHWM a few seconds after the window appeared; median of the runs
#   update_peak_rss_mb  maximum resident memory of one whole automatic update by the
#                       simulated build, on time sped up (the figure does not depend on
#                       the pace: the whole image is queued before the transfer starts)
#
# Needs an X server without other clients of its own and a single-instance lock of its
# own; tools/bench runs it under both:
#   isolated.sh xvfb-run -a -s "-nolisten tcp" start_and_memory.sh \
#       <quillex> <empty_window> <quillex-simulated>
set -euo pipefail
program=$1
floor=$2
simulated=$3
source "$(dirname "$0")/../tests/system/lib.sh"

runs=11 # measured starts of each; one more of each first, not counted, warms the caches
idle_settle_s=3
window_bound_s=20
poll_interval_s=0.005
update_speedup=10
update_bound_s=120
program_title="Firmware Updater"
floor_title="Empty Window"
window_size="650x270"

# mapped_window <title>: the id of the window with this title at its final size, once it
# is viewable; fails before.
mapped_window() {
    local id
    id=$(xwininfo -root -tree 2>/dev/null | awk -v title="\"$1\"" -v size="$window_size" \
        'index($0, title) && index($0, size "+") { print $1; exit }')
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"
}

# tick: a pause between two looks at the window tree, without starting a process (a read
# that times out on a pipe nobody writes to), so that the polling takes little from the
# program that is starting on the same cores.
exec {never_written}<> <(:)
tick() { read -r -t "$poll_interval_s" -u "$never_written" || true; }

# cpu_ns <pid>: the CPU time all threads of the process have used so far, in ns.
cpu_ns() {
    local total=0 task ns
    for task in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$task" && total=$((total + ns))
    done
    echo "$total"
}

# one_start <executable> <title>: starts it, waits for its window, lets it idle, reads
# its peak memory and ends it; prints "<ms to mapped> <CPU ms to mapped> <VmHWM in kB>".
one_start() {
    local executable=$1 title=$2 started pid mapped cpu hwm
    started=${EPOCHREALTIME/./} # microseconds, read without starting a process
    "$executable" >/dev/null 2>&1 &
    pid=$!
    until mapped_window "$title"; do
        tick
        if ! kill -0 "$pid" 2>/dev/null || ((${EPOCHREALTIME/./} - started > window_bound_s * 1000000)); then
            echo "no window \"$title\" from $executable within $window_bound_s s" >&2
            kill -KILL "$pid" 2>/dev/null
            exit 1
        fi
    done
    mapped=${EPOCHREALTIME/./}
    cpu=$(cpu_ns "$pid")
    # Idle is the point of this figure: the program has settled after start-up.
    sleep "$idle_settle_s"
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    kill -TERM "$pid"
    wait "$pid" || true
    echo "$(((mapped - started) / 1000)) $((cpu / 1000000)) $hwm"
}

median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

program_ms=""
program_cpu=""
program_kb=""
floor_ms=""
floor_cpu=""
floor_kb=""
for ((run = 0; run <= runs; run++)); do
    read -r ms cpu kb < <(one_start "$program" "$program_title")
    ((run == 0)) || {
        program_ms+=" $ms"
        program_cpu+=" $cpu"
        program_kb+=" $kb"
    }
    read -r ms cpu kb < <(one_start "$floor" "$floor_title")
    ((run == 0)) || {
        floor_ms+=" $ms"
        floor_cpu+=" $cpu"
        floor_kb+=" $kb"
    }
done

update_log=$(mktemp)
update_peak=$(mktemp)
trap 'rm -f "$update_log" "$update_peak"' EXIT
QUILLEX_SIMULATED_SPEEDUP=$update_speedup timeout "$update_bound_s" \
    /usr/bin/time -f %M -o "$update_peak" "$simulated" --autoupdate >"$update_log" 2>&1 || {
    echo "the simulated update did not succeed:" >&2
    cat "$update_log" >&2
    exit 1
}

# row <figure> <program> <floor> <decimals>
row() { awk -v name="$1" -v p="$2" -v f="$3" -v d="$4" 'BEGIN { printf "%-20s %10.*f %10.*f %7.3f\n", name, d, p, d, f, p / f }'; }
kb_to_mb() { awk -v k="$1" 'BEGIN { print k / 1024 }'; }

echo "start-up and memory: $(basename "$program") against an empty JUCE window, Xvfb without a window manager"
printf "%-20s %10s %10s %7s\n" figure program floor ratio
row start_to_mapped_ms "$(median <<<"$program_ms")" "$(median <<<"$floor_ms")" 0
row cpu_to_mapped_ms "$(median <<<"$program_cpu")" "$(median <<<"$floor_cpu")" 0
row idle_peak_rss_mb "$(kb_to_mb "$(median <<<"$program_kb")")" "$(kb_to_mb "$(median <<<"$floor_kb")")" 1
echo "runs ($runs each, medians above):"
echo "  start_to_mapped_ms program:$program_ms"
echo "  start_to_mapped_ms floor:  $floor_ms"
echo "  cpu_to_mapped_ms   program:$program_cpu"
echo "  cpu_to_mapped_ms   floor:  $floor_cpu"
echo "  idle_peak_rss_kb   program:$program_kb"
echo "  idle_peak_rss_kb   floor:  $floor_kb"
printf "update_peak_rss_mb %.1f %s\n" "$(kb_to_mb "$(cat "$update_peak")")" \
    "($(basename "$simulated") --autoupdate, QUILLEX_SIMULATED_SPEEDUP=$update_speedup)"
