# The main window appears once, in its final form: from before the program starts until
# its window stands, the X server's own reports of every window made, sized and shown on
# the screen's top level (xev on the root window) show exactly one window of the program
# shown, the final one, at 650 x 270 from its first frame on, and never sized otherwise.
# A window built anew on the way (for another kind of frame) shows as a second window; one
# shown before it has its size, or drawn with the framework's own title bar, as another size.
# usage (through session.sh): first_frames.sh <quillex-simulated>
source "$(dirname "$0")/lib.sh"
# As at a desktop: a window manager, if the session has one, runs before the program.
if [ -n "${SYSTEM_WM:-}" ] && ! window_manager_running; then
    "$SYSTEM_WM" >/dev/null 2>&1 &
    wm_pid=$!
    reached "the window manager" 10 window_manager_running || finish
fi

events=$PWD/first-frames-${SYSTEM_WM:-bare}.txt
xev -root -event substructure -event property >"$events" 2>&1 &
watcher=$!
# The watcher listens once it reports a change it was sure to see: made until it does.
mark() { timeout 10 xprop -root -f QUILLEX_TEST_WATCH 8s -set QUILLEX_TEST_WATCH "$1"; }
watching() { mark ready && grep -q QUILLEX_TEST_WATCH "$events"; }
reached "the watcher" 10 watching || finish

run_program env QUILLEX_SIMULATED_SPEEDUP=25 "$1"
start_window_manager_when_shown
reached "the product line" 30 has_line "$out" "product:"
reached "the pedal in boot mode" 10 has_line "$out" "device: KV48 boot"
final=$(main_window)
# Whatever the window does next comes after a round trip that also reaches the watcher.
marks=$(grep -c QUILLEX_TEST_WATCH "$events")
mark done
wait_until 10 eval '[ "$(grep -c QUILLEX_TEST_WATCH "$events")" -gt "$marks" ]'

kill "$watcher"
wait "$watcher" 2>/dev/null

# What became of each of the program's windows (those of its connection to the X server:
# ids that share the final window's base): "shown <id> <width>x<height>" when it was
# mapped, or taken into a window manager's frame, at the size it had been given last;
# "sized <id> <width>x<height>" for each size it was given after that.
# The watcher's reports, one a line: type, window, and the size when the report has one.
reports() {
    awk 'BEGIN { RS = "" } {
        gsub(/\n/, " ")
        if (!match($0, /(parent|event) 0x[0-9a-f]+, window 0x[0-9a-f]+/)) next
        split(substr($0, RSTART, RLENGTH), part, "window ")
        size = "-"
        if (match($0, /width [0-9]+, height [0-9]+/)) {
            split(substr($0, RSTART, RLENGTH), wh, /[ ,]+/)
            size = wh[2] "x" wh[4]
        }
        print $1, part[2], size
    }' "$events"
}
history=$(
    declare -A size shown
    while read -r type w given; do
        # X gives each connection its own range of ids: 2^21 of them.
        (((w >> 21) == (final >> 21))) || continue
        if [ "$given" != - ]; then
            size[$w]=$given
            [ -z "${shown[$w]:-}" ] || echo "sized $w $given"
        fi
        if [[ $type == @(MapNotify|ReparentNotify) && -z ${shown[$w]:-} ]]; then
            echo "shown $w ${size[$w]:-}"
            shown[$w]=1
        fi
    done < <(reports)
)
echo "$history" | sed 's/^/     /'
expect "windows of the program shown" "shown $final 650x270" "$(grep '^shown' <<<"$history" | tr '\n' ' ' | sed 's/ $//')"
expect "sizes after it was shown" "" "$(grep '^sized' <<<"$history" | grep -v ' 650x270$' | tr '\n' ' ')"

close_window "$final"
await_exit 5 "$pid"
expect "exit code after closing" 0 "$exit_code"
finish
