#!/usr/bin/env bash
# What an idle window costs: context switches per second summed over the process's
# threads (voluntary and involuntary, /proc/<pid>/task/*/status) and CPU (utime + stime
# of /proc/<pid>/stat), over a stretch in which nothing happens, for the program and two
# floors: an empty JUCE window, and a JUCE window with the updater's widgets in the
# default look. Each is measured with the pointer away from its window, then resting on
# it (on the update button, which has a tip); before each stretch the window settles
# long enough for a tip to have come and gone.
#
# Needs an X server without other clients of its own and a single-instance lock of its
# own; tools/bench runs it under both:
#   isolated.sh xvfb-run -a -s "-nolisten tcp" idle.sh \
#       <quillex> <empty_window> <widgets_window>
set -euo pipefail
program=$1
empty_floor=$2
widgets_floor=$3

measure_s=10
settle_s=8 # longer than a tip takes to appear and go (view/TooltipsOnMovement.h)
window_bound_s=20
window_size="650x270"
# The update button's centre in window coordinates (view/Updater.cpp's layout).
over_x=593
over_y=180

# window_of <title>: the id of the viewable window with this title at its final size.
window_of() {
    local id
    id=$(xwininfo -root -tree 2>/dev/null | awk -v title="\"$1\"" -v size="$window_size" \
        'index($0, title) && index($0, size "+") { print $1; exit }')
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$id"
}

switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n }'
}
cpu_ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }

# stretch <pid>: "<switches per second> <CPU %>" over measure_s seconds.
stretch() {
    local s0 c0 s1 c1
    s0=$(switches "$1")
    c0=$(cpu_ticks "$1")
    sleep "$measure_s"
    s1=$(switches "$1")
    c1=$(cpu_ticks "$1")
    awk -v s=$((s1 - s0)) -v c=$((c1 - c0)) -v t="$measure_s" -v hz="$(getconf CLK_TCK)" \
        'BEGIN { printf "%.0f %.1f", s / t, 100 * c / hz / t }'
}

# one <executable> <title>: "<switches/s away> <CPU % away> <switches/s over> <CPU % over>"
one() {
    local pid id waited=0 away over
    xdotool mousemove 0 0
    "$1" >/dev/null 2>&1 &
    pid=$!
    until id=$(window_of "$2"); do
        sleep 0.05
        waited=$((waited + 1))
        if ((waited > window_bound_s * 20)) || ! kill -0 "$pid" 2>/dev/null; then
            echo "no window \"$2\" from $1 within $window_bound_s s" >&2
            kill -KILL "$pid" 2>/dev/null
            exit 1
        fi
    done
    sleep "$settle_s"
    away=$(stretch "$pid")
    xdotool mousemove --window "$id" "$over_x" "$over_y"
    sleep "$settle_s"
    over=$(stretch "$pid")
    kill -TERM "$pid"
    wait "$pid" || true
    echo "$away $over"
}

read -r p_as p_ac p_os p_oc < <(one "$program" "Firmware Updater")
read -r e_as e_ac e_os e_oc < <(one "$empty_floor" "Empty Window")
read -r w_as w_ac w_os w_oc < <(one "$widgets_floor" "Widgets Window")

echo "idle window over ${measure_s} s, each after ${settle_s} s of settling: $(basename "$program")" \
    "against an empty JUCE window and one with the same widgets, Xvfb without a window manager"
printf "%-20s %8s %8s %8s\n" figure program empty widgets
printf "%-20s %8s %8s %8s\n" switches_per_s_away "$p_as" "$e_as" "$w_as"
printf "%-20s %8s %8s %8s\n" cpu_percent_away "$p_ac" "$e_ac" "$w_ac"
printf "%-20s %8s %8s %8s\n" switches_per_s_over "$p_os" "$e_os" "$w_os"
printf "%-20s %8s %8s %8s\n" cpu_percent_over "$p_oc" "$e_oc" "$w_oc"
