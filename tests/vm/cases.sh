# The cases of the end-to-end test, run inside the test machine (sourced by guest.sh):
# the production updater against the standalone simulated pedal, over the kernel's ALSA
# sequencer and a real X server.
#   automatic   --autoupdate beside a foreign device (a port pair listed before the
#               pedal's that never answers): exit code 0, the pedal's verdict
#               "identical", the foreign device probed, and the pace as the pedal saw it
#   manual      a real click on the update button, the success state on screen, a real
#               click on the window's close button, exit code 0
#   never_back  the pedal never comes back after its restart: -1 once the reconnection
#               attempts have run out
#   no_pedal    --autoupdate without a pedal: -1
#   suite_leaves_the_pedal_alone
#               the pedal in boot mode on this machine's ports, as a developer may have
#               one plugged in, while the test suite's tests that start programs run here
#               as CI runs them (ctest, through the same wrappers): the pedal receives
#               nothing at all, not even a probe
# and, for the Windows updater under Wine, whose ALSA MIDI driver shows the sequencer's
# ports as Windows MIDI devices:
#   wine_automatic  --autoupdate: exit code 0, the pedal's verdict "identical", the SVN
#                   number read back, the pace as the pedal saw it
#   wine_usb_automatic
#                   as wine_automatic, with the pedal as a USB device, which leaves as
#                   "KV48 boot" and comes back as "KV48" at the same addresses while
#                   Wine's driver keeps the port list it read at the program's start
#   wine_no_pedal   --autoupdate without a pedal: -1
#   wine_suite_leaves_the_pedal_alone
#                   as suite_leaves_the_pedal_alone, for the Windows programs' tests
# and, with the pedal as a USB-MIDI device (usb_*: a gadget on the kernel's software USB
# controller, enumerated by the USB audio class driver as a real pedal is, its ports
# named "KV48 boot MIDI 1" and, after its restart, "KV48 MIDI 1"):
#   usb_automatic   as automatic, over USB (by hand: see below)
#   usb_manual      as manual, over USB; the window shows the device under the driver's
#                   port name; the gadget's own port pair ("f_midi", which a real pedal
#                   does not add) listed before the pedal's, passed over, and the pedal
#                   probed once in boot mode: the image went through the USB driver
#   usb_never_back  as never_back, over USB: the pedal leaves the bus at its restart and
#                   stays away (the cable pulled while it restarts)
#   usb_pulled_<phase>
#                   the cable pulled while the updater waits for the erase (erase_wait),
#                   sends the image (sending) or reads the SVN number back (svn_read):
#                   -1 within a few seconds of the unplug
#   usb_second_run  an update cut short while the image goes out, by the cable pulled
#                   (plugged in again after the verdict of -1) and by the updater killed,
#                   then run again: exit code 0, the image identical, its number read back
#   real_pedal_refused, usb_real_pedal_refused
#                   a pedal that answers as the real one does, without the simulated
#                   pedal's mark, on the sequencer or over USB, and this build's test
#                   image: the window shows the device and why it is not updated, a real
#                   click on the update button starts nothing, --autoupdate ends with -1
#                   at once, and the pedal receives nothing but probes
# The kernel's "Midi Through" port pair, which echoes what it gets, is there in every case,
# as on most Linux desktops.

# Bounds, in seconds, for things that take about: an update (80 s, 95 s by hand), a
# program's or a server's start in the emulated machine (a few seconds), the end of
# the reconnection attempts (31 s after the pedal has gone, and the program's end; up to
# 36 s measured on a machine loaded by other work).
update_bound=240
start_bound=60
close_bound=30
# The reconnection: a pause of 1 s and 30 attempts of 1 s each, then the program closes.
reconnect_s=31
reconnect_slack_s=10
# The pace as the pedal sees it. The sender waits at least 100 ms after each block, so
# the median gap is not below the pace by more than the delivery's jitter. Above it, the
# emulated machine stretches the sender's period: the window's drawing keeps about one of
# its processors busy, and every system call is emulated (medians of 102.4 to 106.4 ms
# measured on a 2-core machine loaded by other work). So the automatic median is held
# from above only halfway to the manual pace, which it must not be taken for; the
# paced case runs alone (CTest's vm.paced), so that the host's load does not reach it.
# The manual case, which runs beside the others, is held from below only, at the same
# halfway mark: load only lengthens its gaps. When the emulated machine stalls, a late
# block arrives right before a punctual one; such short gaps are rare (the 1st
# percentile stayed above 94 ms), while a sender that bunches blocks makes many.
pace_ms=100
manual_pace_ms=125 # without --autoupdate the sender waits a little longer
paces_apart_ms=112.5
median_least_ms=98
p1_least_ms=90
erase_wait_ms=20000
data_gaps=537
# The pedal's sequencer client as `aconnect -l` lists it, and how it makes its ports.
pedal_client="'KV48'"
pedal_client_back=$pedal_client # after its restart
pedal_ports=()
pedal_port_name="KV48 boot"
# A pulled cable is a failure the updater can see at once: the pedal's ports are gone. It
# ends with -1 within this bound after the unplug: a few seconds for the framework to
# notice the port gone and for the program to close, on a slow emulated machine.
pulled_bound_s=10
# How long an updater that waits for its pedal is watched for looks that nothing asked
# for: a look probes every port pair, 300 ms each.
idle_s=3

# A test-image updater meeting a real pedal ends an automatic run within this bound: its
# start and one search of the ports, a few seconds on the emulated machine.
refused_bound_s=30
# The time a click on an enabled update button takes to reach the pedal as its erase
# (case_manual waits as long for each of its clicks).
click_reaches_pedal_s=5

# The update button and the close button, in window coordinates: the panel's layout
# (buttons 94 x 30 at 10 px from the right edge, the update button's top at 165) and
# openbox's title bar (20 px high, its close button at the right end).
update_button_from_right=57
update_button_y=180
close_button_from_right=12
close_button_from_top=11

fail() {
    echo "fail: $*" >"$out/result"
    echo "FAIL: $*"
    exit 1
}

# Each line as it arrives, after the time it arrived ($EPOCHREALTIME).
stamped() {
    while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done
}

# wait_for <seconds> <command...>: true once the command succeeds, polled every 0.1 s.
wait_for() {
    local seconds=$1 i
    shift
    for ((i = 0; i < seconds * 10; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

pedal_said() { grep -q -- "$1" "$out/pedal.log"; }

# wait_for_pedal <seconds> <text>: true once the pedal has said it. Blocks rather than
# polls: the emulated machine's processors belong to the programs under test.
wait_for_pedal() {
    timeout "$1" grep -q -m 1 -- "$2" <(tail -n +1 -f "$out/pedal.log")
}

# The time (s) of the pedal's first line that contains $1.
pedal_time() { awk -v text="$1" 'index($0, text) { print $1; exit }' "$out/pedal.log"; }

start_pedal() {
    "$pedal_bin/kv48-pedal" "${pedal_ports[@]}" "$@" > >(stamped >"$out/pedal.log") 2>&1 &
    pedal=$!
    wait_for_pedal "$start_bound" 'ports "KV48 boot" are up' || fail "the pedal's ports did not come up"
    # Over USB the host's side enumerates the device a moment after the gadget's is up.
    wait_for "$start_bound" pedal_listed
    # Its sequencer client carries the pedal's name, not the framework's default.
    [ -n "$(pedal_addresses "$out/ports.txt")" ] ||
        fail "no sequencer client named $pedal_client: $(grep '^client' "$out/ports.txt" | tr '\n' ' ')"
}

pedal_listed() {
    aconnect -l >"$out/ports.txt"
    [ -n "$(pedal_addresses "$out/ports.txt")" ]
}

# The sequencer addresses (client:port) of the pedal's ports in an `aconnect -l` listing
# ($1), under its client's name in boot mode or the one given ($2).
pedal_addresses() {
    awk -v name="${2:-$pedal_client}" '/^client / { mine = index($0, ": " name " [") > 0; client = $2; sub(":", "", client) }
        mine && /^ +[0-9]+ / { print client ":" $1 }' "$1"
}

# Waits for the pedal to end by itself after the update (it stays a moment for further
# SVN number requests); its exit code in pedal_status.
stop_pedal() {
    timeout "$close_bound" tail --pid="$pedal" -f /dev/null || kill -TERM "$pedal"
    wait "$pedal"
    pedal_status=$?
}

# Runs the updater to its end within the bound; its exit code in status, its end in ended.
run_updater() { run_to_end "$update_bound" "$bin/quillex" "$@"; }

# run_to_end <seconds> <command...>: the updater's command, run as run_updater says.
run_to_end() {
    local bound=$1
    shift
    timeout -k 5 "$bound" "$@" >"$out/quillex.log" 2>&1
    status=$?
    ended=$EPOCHREALTIME
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "the updater did not end within $bound s"
}

expect_identical_image() {
    stop_pedal
    pedal_said "verdict: received image identical" || fail "the pedal did not receive the image identical: $(grep verdict: "$out/pedal.log")"
    [ "$pedal_status" -eq 0 ] || fail "the pedal exited with $pedal_status"
}

# Reads the pace line of the pedal into the figures of the run, after $1; the sender's
# pace is $2 (default: the automatic one).
pace_figures() {
    local line
    line=$(grep -o 'pace: .*' "$out/pedal.log") || fail "the pedal printed no pace"
    figure() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<"$line"; }
    erase_wait=$(figure erase-wait-ms) gaps=$(figure gaps) p1=$(figure p1-ms) median=$(figure median-ms)
    p99=$(figure p99-ms) shortest=$(figure shortest-ms) longest=$(figure longest-ms)
    local beyond
    beyond=$(awk -v l="$longest" -v p="${2:-$pace_ms}" 'BEGIN { printf "%.1f", l - p }')
    echo "$1; pedal: erase wait $erase_wait ms, $gaps gaps, p1 $p1 ms, median $median ms, p99 $p99 ms," \
        "shortest $shortest ms, longest $longest ms ($beyond ms beyond the ${2:-$pace_ms} ms pace)" >"$out/figures"
}

# Checks the figures that pace_figures read: every block sent, after the whole erase wait.
expect_transfer() {
    [ "$gaps" = "$data_gaps" ] || fail "the pedal saw $gaps gaps between data blocks, not $data_gaps"
    awk -v w="$erase_wait" -v least="$erase_wait_ms" 'BEGIN { exit !(w >= least) }' ||
        fail "erase wait of $erase_wait ms, less than $erase_wait_ms ms"
}

# And, in automatic mode, at its pace.
expect_pace() {
    expect_transfer
    awk -v m="$median" -v least="$median_least_ms" -v most="$paces_apart_ms" 'BEGIN { exit !(m >= least && m <= most) }' ||
        fail "median gap $median ms, not within $median_least_ms to $paces_apart_ms ms"
    expect_no_bunching
}

# The sender never sends blocks in bunches: short gaps stay rare.
expect_no_bunching() {
    awk -v p="$p1" -v least="$p1_least_ms" 'BEGIN { exit !(p >= least) }' ||
        fail "more than 1 % of the gaps below $p1_least_ms ms (1st percentile $p1 ms)"
}

# And, in manual mode, slower than the automatic pace.
expect_manual_pace() {
    expect_transfer
    awk -v m="$median" -v least="$paces_apart_ms" 'BEGIN { exit !(m >= least) }' ||
        fail "median gap $median ms, below $paces_apart_ms ms: the automatic pace, not the manual $manual_pace_ms ms"
}

# Busy share (%) of the machine's processors since the last call.
busy_since_last() {
    local cpu user nice system idle iowait irq softirq rest
    read -r cpu user nice system idle iowait irq softirq rest </proc/stat
    local busy=$((user + nice + system + irq + softirq)) all=$((user + nice + system + idle + iowait + irq + softirq))
    [ -n "${last_all:-}" ] && echo $((100 * (busy - last_busy) / (all - last_all)))
    last_busy=$busy last_all=$all
}

# A kernel virtual MIDI port pair, listed before the pedal's; whatever reaches it is
# recorded from its other side, and nothing ever answers.
start_foreign_device() {
    modprobe snd-virmidi midi_devs=1 || fail "no snd-virmidi"
    wait_for "$start_bound" test -e /dev/snd/midiC0D0 || fail "the foreign device did not appear"
    amidi -p hw:0,0 -d >"$out/foreign.txt" 2>&1 &
}
foreign_probes() { grep -c "^F0005C47003C00F7$" "$out/foreign.txt"; }

case_automatic() {
    start_foreign_device
    start_pedal
    busy_since_last
    local started=$EPOCHREALTIME
    run_updater --autoupdate
    local busy took
    busy=$(busy_since_last)
    took=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
    [ "$status" -eq 0 ] || fail "automatic update beside a foreign device exited with $status, expected 0"
    expect_identical_image
    # amidi writes the bytes as hexadecimal, one message a line.
    local probes
    probes=$(foreign_probes)
    [ "$probes" -gt 0 ] || fail "the foreign device was never probed"
    pace_figures "exit code 0 after $took s; the foreign device got $probes probes; processors busy $busy %"
    expect_pace
}

case_no_pedal() {
    aconnect -l >"$out/ports.txt"
    local started=$EPOCHREALTIME
    run_updater --autoupdate
    [ "$status" -eq 255 ] || fail "without a pedal the updater exited with $status, expected 255 (-1)"
    awk -v a="$started" -v b="$ended" 'BEGIN { printf "exit code 255 after %.1f s\n", b - a }' >"$out/figures"
}

case_never_back() {
    start_pedal --comes-back=no
    run_updater --autoupdate
    [ "$status" -eq 255 ] || fail "with the pedal gone the updater exited with $status, expected 255 (-1)"
    stop_pedal
    local gone
    gone=$(pedal_time "restarting with SVN number") || fail "the pedal never restarted"
    local after
    after=$(awk -v a="$gone" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
    pace_figures "exit code 255, $after s after the pedal went away"
    awk -v t="$after" -v r="$reconnect_s" -v s="$reconnect_slack_s" 'BEGIN { exit !(t >= r - 1 && t <= r + s) }' ||
        fail "the updater gave up $after s after the pedal went away, not after about $reconnect_s s"
}

# The pedal as a USB device from here on: the gadget modules and the host's class driver
# in this machine's kernel only.
use_usb() {
    local module
    for module in snd-seq-midi snd-usb-audio dummy_hcd libcomposite usb_f_midi; do
        modprobe "$module" || fail "no module $module"
    done
    mount -t configfs configfs /sys/kernel/config || fail "cannot mount configfs"
    pedal_ports=(--ports=usb-gadget)
    pedal_client="'KV48 boot'"
    pedal_client_back="'KV48'"
    pedal_port_name="KV48 boot MIDI 1"
}

# wait_for_pedal_again <seconds> <n> <text>: true once the pedal has said it the n-th time.
# (Not into /dev/null: grep then stops at the first.)
wait_for_pedal_again() {
    timeout "$1" grep -m "$2" -- "$3" <(tail -n +1 -f "$out/pedal.log") >"$out/cue.txt"
}

# The time (s) of the pedal's n-th line that contains $2.
pedal_time_again() { awk -v n="$1" -v text="$2" 'index($0, text) && ++seen == n { print $1; exit }' "$out/pedal.log"; }

# The gadget's own pair lies before the pedal's in the search's order: the updater met it
# first, spent its probe's wait on it and passed it over. Had it taken that pair, the image
# would have gone round the USB driver; the pedal can answer only through it. Then the
# time from the pedal back on the bus to its answer to the updater's probe.
expect_gadget_pair_passed_over() {
    local gadget_line pedal_line
    gadget_line=$(grep -n "^client [0-9]*: 'f_midi'" "$out/ports.txt" | cut -d: -f1)
    pedal_line=$(grep -n "^client [0-9]*: $pedal_client" "$out/ports.txt" | cut -d: -f1)
    [ -n "$gadget_line" ] && [ "$gadget_line" -lt "$pedal_line" ] ||
        fail "the gadget's own port pair is not listed before the pedal's: $(grep '^client' "$out/ports.txt" | tr '\n' ' ')"
    local boot_probes
    boot_probes=$(awk '/erasing its flash/ { exit } /answered a probe/ { n++ } END { print n + 0 }' "$out/pedal.log")
    [ "$boot_probes" -eq 1 ] || fail "the pedal answered $boot_probes probes in boot mode, not 1"
    local back answered
    back=$(pedal_time 'ports "KV48" are up')
    answered=$(pedal_time_again 2 "answered a probe")
    awk -v a="$back" -v b="$answered" 'BEGIN { printf "back on the bus to the probe answer %.2f s\n", b - a }' >>"$out/figures"
}

# By hand only: over USB the pace as the pedal sees it also shows every stall of the
# emulated USB controller, whose transfers run on the emulated machine's timers. On a
# host loaded by other builds its 1st percentile fell to 87.8 ms (28 ms the shortest
# gap) where the sequencer's ports kept 98.6 ms, so CI holds the pace on those (vm.paced).
case_usb_automatic() {
    use_usb
    case_automatic
    expect_gadget_pair_passed_over
}

case_usb_manual() {
    use_usb
    case_manual
    expect_gadget_pair_passed_over
}

case_usb_never_back() {
    use_usb
    case_never_back
}

# pull_cable_while <phase> <pedal's line to pull the cable at> <which of those lines>: the
# cable pulled in that phase of an automatic update; -1 soon after. The pedal runs on.
pull_cable_while() {
    local phase=$1 cue=$2 nth=$3
    timeout -k 5 "$update_bound" "$bin/quillex" --autoupdate >"$out/quillex.log" 2>&1 &
    local updater=$!
    wait_for_pedal_again "$update_bound" "$nth" "$cue" || fail "the pedal never said \"$cue\""
    kill -USR1 "$pedal"
    wait_for_pedal "$start_bound" "unplugged" || fail "the pedal's cable was not pulled"
    wait "$updater"
    status=$?
    ended=$EPOCHREALTIME
    local after
    after=$(awk -v a="$(pedal_time "unplugged")" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
    echo "cable pulled while $phase: exit code $status $after s after the unplug" >>"$out/figures"
    [ "$status" -eq 255 ] || fail "with the cable pulled while $phase the updater exited with $status, expected 255 (-1)"
    awk -v t="$after" -v most="$pulled_bound_s" 'BEGIN { exit !(t <= most) }' ||
        fail "the updater gave up $after s after the cable was pulled while $phase, not within $pulled_bound_s s"
}

# usb_pulled <phase> <cue> <nth> [<pedal options>...]: as pull_cable_while, the cable
# never plugged in again.
usb_pulled() {
    local phase=$1 cue=$2 nth=$3
    shift 3
    use_usb
    start_pedal "$@"
    pull_cable_while "$phase" "$cue" "$nth"
    kill -TERM "$pedal"
    wait "$pedal"
}

case_usb_pulled_erase_wait() { usb_pulled "the updater waited for the erase" "erasing its flash" 1; }
case_usb_pulled_sending() { usb_pulled "the image was sent" "received 30% of the image" 1; }
# The pedal stays silent to the SVN number request, so that the cable is pulled before any
# answer could end the update, however late the signal comes.
case_usb_pulled_svn_read() {
    usb_pulled "the SVN number was read" "answered a probe" 2 --answers-svn-requests=no
}

# An update cut short in the middle of the image, then run again, as a user would: the
# boot loader keeps its part-written flash, and the second run's erase starts it over.
# The second run must end with 0, the pedal's flash the image message for message and its
# number read back. Each row leaves its logs under its own name.
retry_cue="received 10% of the image"

# The cable pulled during the sending and plugged in again after the first run's verdict.
retry_after_the_cable_was_pulled() {
    start_pedal
    pull_cable_while "the image was sent" "$retry_cue" 1
    kill -USR2 "$pedal"
    wait_for_pedal_again "$start_bound" 2 'ports "KV48 boot" are up' ||
        fail "plugged in again, the pedal's ports did not come back as \"KV48 boot\""
    wait_for "$start_bound" pedal_listed || fail "plugged in again, the pedal is not listed"
    run_again "cable plugged in again"
    # From the replug (the pedal's own line) to its answer to the second run's probe.
    awk '$0 ~ / plugged in$/ && NF == 3 { back = $1 } back && /answered a probe/ {
        printf "replug to the probe answer %.2f s\n", $1 - back; exit }' "$out/pedal.log" >>"$out/figures"
    keep_logs_as pulled
}

# The updater killed during the sending: the pedal hears nothing of it.
retry_after_the_updater_was_killed() {
    start_pedal
    "$bin/quillex" --autoupdate >"$out/quillex.log" 2>&1 &
    local updater=$!
    wait_for_pedal "$update_bound" "$retry_cue" || fail "the pedal never said \"$retry_cue\""
    kill -KILL "$updater"
    wait "$updater"
    echo "updater killed (exit status $?) while the image was sent" >>"$out/figures"
    run_again "updater killed"
    keep_logs_as killed
}

# The second run: exit code 0, the pedal's verdict "identical" with its number read back.
run_again() {
    mv "$out/quillex.log" "$out/quillex-first.log"
    local started=$EPOCHREALTIME
    run_updater --autoupdate
    awk -v a="$started" -v b="$ended" -v why="$1" 'BEGIN { printf "%s: the second run took %.1f s\n", why, b - a }' \
        >>"$out/figures"
    [ "$status" -eq 0 ] || fail "$1, the second run exited with $status, expected 0"
    expect_identical_image
    awk '/erasing its flash/ { read = 0 } /reporting SVN number/ { read = 1 } END { exit !read }' "$out/pedal.log" ||
        fail "$1, the second run did not read the SVN number back"
}

keep_logs_as() {
    local log
    for log in pedal quillex quillex-first ports cue; do
        [ ! -e "$out/$log.log" ] || mv "$out/$log.log" "$out/$1-$log.log"
        [ ! -e "$out/$log.txt" ] || mv "$out/$log.txt" "$out/$1-$log.txt"
    done
}

case_usb_second_run() {
    use_usb
    retry_after_the_cable_was_pulled
    retry_after_the_updater_was_killed
}

# Tests of this build that start the updater or the simulated build, as ctest runs them:
# every such test comes through one of two wrappers (isolated.sh, and for the Windows
# programs desktop.sh), and these take the first in each way a test starts a program:
# the shipped program in automatic mode without a pedal and the simulated build in an X
# session (system.automatic), the simulated build at the pedal's pace closed during its
# erase (system.close_during_update), and a program stopped by a signal during its
# erase, outside a session (process.quit_signal); under Wine, the Windows programs in
# automatic mode and the simulated one ended by taskkill during its erase. The whole
# Linux set of such tests takes about 14 minutes in the emulated machine, where the
# tests' own bounds on windows and exits, made for a real machine, do not all hold.
suite_tests='^(process\.quit_signal\.INT|system\.(automatic|close_during_update)\.openbox)$'
wine_suite_tests='^windows\.(automatic|taskkill)$'
suite_bound=480

# The build tree lies read-only here, and ctest and the tests write into it: a tmpfs layer
# on top, at the same path, which is where the tests' commands name it.
writable_build() {
    modprobe overlay || fail "no overlay file system"
    mkdir -p /tmp/suite/upper /tmp/suite/work
    mount -t overlay overlay -o "lowerdir=$build,upperdir=/tmp/suite/upper,workdir=/tmp/suite/work" "$build" ||
        fail "cannot lay a writable layer over the build tree"
}

# A program of the tests' own runs in a mount namespace other than this machine's: the
# wrappers have set up a test's isolation and started what it tests.
wrapped_program_runs() {
    local process comm
    for process in /proc/[0-9]*; do
        { read -r comm <"$process/comm"; } 2>/dev/null || continue
        [[ $comm == quillex* ]] && ! [ "$process/ns/mnt" -ef /proc/self/ns/mnt ] && return 0
    done
    return 1
}

# suite_beside_the_pedal <tests> <how many> <updater...>: the tests run by ctest (under
# the command in suite_runner), the pedal in boot mode plugged in while they run, and
# then the updater outside the tests' wrappers. The pedal must receive nothing from the
# tests, and something from the updater: the count is the wrappers' doing, not a pedal
# that nothing could reach.
suite_beside_the_pedal() {
    local tests=$1 count=$2
    shift 2
    # The tests start on a machine without any sound device, and the pedal comes once the
    # first of them runs its program: the sequencer's module loaded then makes /dev/snd,
    # as plugging the pedal in does, where the tests' isolation is already in place.
    modprobe -r snd-seq || fail "cannot unload the ALSA sequencer"
    wait_for "$start_bound" eval '! test -e /dev/snd' || fail "/dev/snd stays without the sequencer: $(ls /dev/snd)"
    local began=$EPOCHREALTIME
    timeout -k 10 "$suite_bound" "${suite_runner[@]}" ctest --test-dir "$build" -R "$tests" -j 2 --output-on-failure \
        >"$out/suite.log" 2>&1 &
    local suite=$!
    until wrapped_program_runs; do
        kill -0 "$suite" 2>/dev/null || fail "the tests ended before any of them started a program"
        sleep 0.1
    done
    modprobe snd-seq || fail "no ALSA sequencer"
    wait_for "$start_bound" test -c /dev/snd/seq || fail "no /dev/snd/seq"
    start_pedal
    local plugged_s
    plugged_s=$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
    wait "$suite"
    local suite_s ran received
    suite_s=$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
    ran=$(grep -cE 'Test +#[0-9]+: .*(Passed|\*\*\*Failed)' "$out/suite.log")
    [ "$ran" -eq "$count" ] ||
        fail "$ran of the $count tests ran to their end here: $(tail -n 5 "$out/suite.log" | tr -s '\n' ' ')"
    received=$(pedal_received) || fail "the pedal did not say what it received"
    # What the tests themselves found, in a machine slower than the ones they are made for.
    echo "tests: $(grep -o '[0-9]*% tests passed.*' "$out/suite.log") in $suite_s s, the pedal plugged in after" \
        "$plugged_s s; the pedal $received" >"$out/figures"
    [ "$received" = "received: 0 messages" ] || fail "the pedal was reached while the tests ran: $received"

    mv "$out/pedal.log" "$out/pedal_during_tests.log"
    start_pedal
    "$@" >"$out/quillex.log" 2>&1 &
    local updater=$!
    wait_for_pedal "$wine_start_bound" "answered a probe" || fail "outside the wrappers the updater did not find the pedal"
    kill -KILL "$updater"
    received=$(pedal_received)
    echo "outside the wrappers the pedal $received" >>"$out/figures"
    [ "$received" != "received: 0 messages" ] || fail "outside the wrappers too the pedal received nothing"
}

case_suite_leaves_the_pedal_alone() {
    writable_build
    suite_runner=()
    suite_beside_the_pedal "$suite_tests" 3 "$bin/quillex"
}

# The Windows programs' tests run on their desktop (desktop.sh) in the build's prefix,
# which here is the fresh one made for the machines, with Wine's session started.
case_wine_suite_leaves_the_pedal_alone() {
    writable_build
    start_wine
    mkdir -p "$build/wine-prefix"
    mount --bind /root/wine-prefix "$build/wine-prefix" || fail "cannot put the prefix in the build tree"
    suite_runner=(bash "$sources/tests/windows/desktop.sh" "$build/wine-prefix")
    suite_beside_the_pedal "$wine_suite_tests" 2 wine "$bin/quillex.exe"
}

# Stops the pedal and prints the line in which it says how many messages reached it.
pedal_received() {
    kill -TERM "$pedal"
    wait "$pedal"
    # Its last lines pass through the time stamps on their way to the log.
    wait_for 10 pedal_said 'received: ' && grep -o 'received: [0-9]* messages' "$out/pedal.log"
}

# The X window id of the updater's window, once it is there: the last one of that title
# that the X server lists.
# The updater's window, once it is on the screen. The window exists, named, before it is
# mapped, and a screenshot of it then fails at once: taken that early, the loops that read
# it tried again and again for a minute while it stayed unmapped, though it is mapped
# within seconds when nothing reads it.
updater_window() {
    window=$(xwininfo -root -tree | awk '/"Firmware Updater"/ { id = $1 } END { print id }')
    [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q "Map State: IsViewable"
}

# Sets wx, wy, ww, wh to the absolute position and size of window $1.
geometry_of() {
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { print "wx=" $4 } /Absolute upper-left Y/ { print "wy=" $4 }
        /Width:/ { print "ww=" $2 } /Height:/ { print "wh=" $2 }')"
}

window_text() {
    import -window "$window" "$out/screen.png" 2>/dev/null &&
        convert "$out/screen.png" -negate -resize 200% png:- | tesseract stdin stdout 2>/dev/null
}

shows_success() { window_text | grep -q "Firmware upgrade successful"; }

shows_device() { window_text >"$out/device.txt" && grep -qF "Device: $pedal_port_name" "$out/device.txt"; }

shows_refusal() { window_text >"$out/refusal.txt" && grep -qF "simulated pedal" "$out/refusal.txt"; }

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# The window's close button, clicked; the updater's exit code in status.
close_updater_window() {
    local updater=$1 frame
    frame=$(xwininfo -children -id "$window" | awk '/Parent window id/ { print $4 }')
    geometry_of "$frame"
    xdotool mousemove $((wx + ww - close_button_from_right)) $((wy + close_button_from_top)) click 1
    timeout "$close_bound" tail --pid="$updater" -f /dev/null || fail "the close click did not end the updater"
    wait "$updater"
    status=$?
}

case_manual() {
    # The window gets a frame and a close button from a window manager that runs before
    # the program starts.
    openbox --sm-disable >"$out/openbox.log" 2>&1 &
    wait_for "$start_bound" wm_running || fail "the window manager did not start"
    start_pedal
    "$bin/quillex" >"$out/quillex.log" 2>&1 &
    local updater=$!
    wait_for "$start_bound" updater_window || fail "the updater's window did not appear"
    wait_for_pedal "$start_bound" "answered a probe" || fail "the updater did not find the pedal"
    # The device as the user sees it: the port's name as the system gives it. Bounded
    # by the clock: reading the window takes seconds in the emulated machine.
    local deadline=$((SECONDS + start_bound))
    until shows_device; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "the window does not show the device \"$pedal_port_name\": $(tr -s '\n' ' ' <"$out/device.txt")"
    done
    cp "$out/screen.png" "$out/device.png"

    # The button is enabled a moment after the pedal answered, and nothing outside the
    # window says when: click until the pedal starts erasing.
    local attempt
    for attempt in 1 2 3 4 5; do
        wait_for "$start_bound" updater_window || fail "the updater's window went away"
        geometry_of "$window"
        xdotool mousemove --window "$window" $((ww - update_button_from_right)) "$update_button_y" click 1
        wait_for_pedal 5 "erasing its flash" && break
    done
    pedal_said "erasing its flash" || fail "clicks on the update button started no update"

    wait_for_pedal "$update_bound" "reporting SVN number" || fail "the update did not reach the SVN number"
    wait_for 30 shows_success || fail "the window does not show the success: $(window_text | tr -s '\n' ' ')"
    cp "$out/screen.png" "$out/success.png"

    close_updater_window "$updater"
    [ "$status" -eq 0 ] || fail "manual update closed with exit code $status, expected 0"
    expect_identical_image
    pace_figures "clicked update (attempt $attempt), success on screen, closed: exit code 0" "$manual_pace_ms"
    expect_manual_pace
}

# A pedal that answers as the real one does, met by this build's test image: in manual
# mode the device and the reason are shown and clicks on the update button start
# nothing; --autoupdate ends with -1 at once; the pedal receives only probes.
case_real_pedal_refused() {
    openbox --sm-disable >"$out/openbox.log" 2>&1 &
    wait_for "$start_bound" wm_running || fail "the window manager did not start"
    start_pedal --answers-as=real
    "$bin/quillex" >"$out/quillex.log" 2>&1 &
    local updater=$!
    wait_for "$start_bound" updater_window || fail "the updater's window did not appear"
    wait_for_pedal "$start_bound" "answered a probe" || fail "the updater did not find the pedal"
    local deadline=$((SECONDS + start_bound))
    until shows_device && shows_refusal; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "the window does not show the device \"$pedal_port_name\" and the refusal: $(tr -s '\n' ' ' <"$out/refusal.txt")"
    done
    cp "$out/screen.png" "$out/refused.png"
    local attempt
    for attempt in 1 2; do
        geometry_of "$window"
        xdotool mousemove --window "$window" $((ww - update_button_from_right)) "$update_button_y" click 1
        ! wait_for_pedal "$click_reaches_pedal_s" "erasing its flash" || fail "a click on the update button erased the real pedal"
    done
    close_updater_window "$updater"
    [ "$status" -eq 0 ] || fail "the updater, closed without an update, exited with $status, expected 0"

    local started=$EPOCHREALTIME took
    run_to_end "$refused_bound_s" "$bin/quillex" --autoupdate
    took=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
    [ "$status" -eq 255 ] || fail "--autoupdate with a real pedal exited with $status, expected 255 (-1)"

    local received probes
    received=$(pedal_received) || fail "the pedal did not say what it received"
    probes=$(grep -c "answered a probe" "$out/pedal.log")
    echo "two clicks started nothing; --autoupdate: exit code 255 after $took s; pedal: $received, $probes probes answered" >"$out/figures"
    ! pedal_said "erasing its flash" && ! pedal_said "of the image" || fail "the real pedal was sent the image"
    [ "$received" = "received: $probes messages" ] || fail "the pedal got more than the $probes probes: $received"
}

# The user starts the updater first and plugs the pedal in afterwards, then pulls it and
# plugs it in again: the window follows each time without a restart, the found pedal
# enables the button, and a click then starts the update (closed at once: the erase is
# the proof, the rest of the update is the other cases' business).
shows_text() { window_text >"$out/window.txt" && grep -qF "$1" "$out/window.txt"; }

# until_shown <what> <text>: waits, bounded by the clock, until the window shows the text.
until_shown() {
    local deadline=$((SECONDS + start_bound))
    until shows_text "$2"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the window does not show $1: $(tr -s '\n' ' ' <"$out/window.txt")"
    done
}

case_usb_plugged_in_later() {
    use_usb
    start_foreign_device
    openbox --sm-disable >"$out/openbox.log" 2>&1 &
    wait_for "$start_bound" wm_running || fail "the window manager did not start"
    "$bin/quillex" >"$out/quillex.log" 2>&1 &
    local updater=$!
    wait_for "$start_bound" updater_window || fail "the updater's window did not appear"
    until_shown "that no pedal is found" "Device: Not found"
    until_shown "how to connect the pedal" "Connect the pedal in boot mode"
    cp "$out/screen.png" "$out/not_found.png"
    # The look at the start probes the foreign device; while no port comes or goes, no
    # other look runs (its own ports, and the listing's passing sequencer clients, must
    # not count as changes).
    wait_for "$start_bound" eval '[ "$(foreign_probes)" -ge 1 ]' || fail "the look at the start probed no device"
    local idle_probes
    idle_probes=$(foreign_probes)
    sleep "$idle_s"
    [ "$(foreign_probes)" -eq "$idle_probes" ] ||
        fail "the updater kept looking while no port changed: $idle_probes probes, $(foreign_probes) after $idle_s s"

    start_pedal
    wait_for_pedal "$start_bound" "answered a probe" || fail "the updater did not find the pedal plugged in after its start"
    until_shown "the pedal plugged in" "Device: $pedal_port_name"
    cp "$out/screen.png" "$out/plugged_in.png"
    local up found
    up=$(pedal_time 'ports "KV48 boot" are up')
    found=$(pedal_time "answered a probe")

    kill -USR1 "$pedal"
    wait_for_pedal "$start_bound" "unplugged" || fail "the pedal's cable was not pulled"
    until_shown "the pedal pulled" "Device: Not found"
    cp "$out/screen.png" "$out/pulled.png"

    kill -USR2 "$pedal"
    wait_for_pedal_again "$start_bound" 2 'ports "KV48 boot" are up' || fail "the pedal's ports did not come back"
    wait_for_pedal_again "$start_bound" 2 "answered a probe" || fail "the updater did not find the pedal plugged in again"
    until_shown "the pedal plugged in again" "Device: $pedal_port_name"
    local attempt
    for attempt in 1 2 3 4 5; do
        geometry_of "$window"
        xdotool mousemove --window "$window" $((ww - update_button_from_right)) "$update_button_y" click 1
        wait_for_pedal 5 "erasing its flash" && break
    done
    pedal_said "erasing its flash" || fail "clicks on the update button of the pedal plugged in again started no update"
    close_updater_window "$updater"
    [ "$status" -eq 255 ] || fail "the updater closed during its update exited with $status, expected 255 (-1)"
    kill -TERM "$pedal"
    wait "$pedal"
    awk -v a="$up" -v b="$found" 'BEGIN { printf "plugged in after the start: probed %.2f s after its ports came up\n", b - a }' >"$out/figures"
    echo "no look while no port changed ($idle_probes probes at the start, none in $idle_s s); pulled: not found on screen; plugged in again: found, update started (click $attempt)" >>"$out/figures"
}

case_usb_real_pedal_refused() {
    use_usb
    case_real_pedal_refused
}

# The Windows updater under Wine. Its bounds: Wine's first session in the machine (its
# services' start, 12 s measured on a quiet host, up to 90 s on a loaded one) and each Wine
# process's own start and end (up to 25 s) come on top of the update, which Wine's
# emulated system calls stretch as well.
wine_start_bound=240
wine_update_bound=420
# The pace under Wine, held to what must hold whatever the host's load: the sender never
# bunches blocks (the 1st percentile at the automatic case's 90 ms) and keeps the
# automatic pace. Wine's MIDI driver adds a thread and system calls of its own to each
# block, and the host's load shows more than in the Linux case: medians of 104 ms on a
# quiet host and 107 to 124 ms on a loaded one measured, so the Linux case's halfway mark
# to the manual pace would fail here; the manual pace, stretched as much, would not pass
# below this bound.
wine_median_most_ms=130

# The prefix is made on the host (a few seconds there); copying its 695 MB over 9p would
# take minutes. It lies read-only below a tmpfs that takes whatever Wine writes.
start_wine() {
    modprobe overlay || fail "no overlay file system"
    mkdir -p /tmp/wine/upper /tmp/wine/work /root/wine-prefix
    mount -t overlay overlay -o "lowerdir=$wine_prefix_lower,upperdir=/tmp/wine/upper,workdir=/tmp/wine/work" \
        /root/wine-prefix || fail "cannot lay a writable layer over the Wine prefix"
    export WINEPREFIX=/root/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # Wine's services start with the session's first program; started here, before the
    # pedal, they count neither against the pedal's time nor the updater's bound.
    local began=$EPOCHREALTIME
    wineserver -p
    timeout "$wine_start_bound" wineboot >"$out/wineboot.log" 2>&1 || fail "Wine's session did not start"
    wine_started_s=$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
}

# Runs the Windows updater to its end within the bound; its exit code in status, its end
# in ended. Through `start /wait /unix`: a Windows program that has loaded Wine's MIDI
# driver crashes in Wine's own code after it has ended (exit code 139 from `wine`), and
# start hands back the program's exit code, which it had set by then.
run_windows_updater() { run_to_end "$wine_update_bound" wine start /wait /unix "$bin/quillex.exe" "$@"; }

expect_wine_pace() {
    expect_transfer
    awk -v m="$median" -v most="$wine_median_most_ms" 'BEGIN { exit !(m < most) }' ||
        fail "median gap $median ms, not below $wine_median_most_ms ms"
    expect_no_bunching
}

case_wine_automatic() {
    start_wine
    start_pedal
    # Wine's MIDI driver reads the sequencer's ports once per process and connects to
    # them then: the running updater finds the pedal back after its restart only because
    # the pedal's new ports get the addresses of its old ones. So the listing is taken
    # again once they are up.
    (wait_for_pedal "$wine_update_bound" 'ports "KV48" are up' && wait_for "$start_bound" listed_back) &
    local listing=$!
    run_windows_updater --autoupdate
    [ "$status" -eq 0 ] || fail "automatic update under Wine exited with $status, expected 0"
    expect_identical_image
    pedal_said "reporting SVN number" || fail "the updater did not read the SVN number back"
    wait "$listing" || fail "the pedal's ports did not come back"
    local before after
    before=$(pedal_addresses "$out/ports.txt" | paste -sd ' ')
    after=$(pedal_addresses "$out/ports_back.txt" "$pedal_client_back" | paste -sd ' ')
    [ -n "$before" ] && [ "$before" = "$after" ] ||
        fail "the pedal's ports were at ${before:-no address} and came back at ${after:-no address}"
    pace_figures "Wine's session started in $wine_started_s s; the pedal's ports at $before before and after its restart"
    expect_wine_pace
}

listed_back() {
    aconnect -l >"$out/ports_back.txt"
    [ -n "$(pedal_addresses "$out/ports_back.txt" "$pedal_client_back")" ]
}

# Over USB the pedal comes back under another name ("KV48 boot" leaves, "KV48" returns),
# at the same addresses, while the updater's Wine process keeps the list it read first.
case_wine_usb_automatic() {
    use_usb
    case_wine_automatic
}

case_wine_no_pedal() {
    start_wine
    aconnect -l >"$out/ports.txt"
    local started=$EPOCHREALTIME
    run_windows_updater --autoupdate
    [ "$status" -eq 255 ] || fail "without a pedal the updater under Wine exited with $status, expected 255 (-1)"
    awk -v a="$started" -v b="$ended" -v w="$wine_started_s" \
        'BEGIN { printf "Wine session started in %s s; exit code 255 after %.1f s\n", w, b - a }' >"$out/figures"
}

# run_case <name> <updater's folder> <pedal's folder> <results folder> [<Wine prefix>]
#          [<build tree>]
run_case() {
    local name=$1
    bin=$2 pedal_bin=$3 out=$4 wine_prefix_lower=${5:-} build=${6:-}
    declare -F "case_$name" >/dev/null || fail "no case $name"

    modprobe snd-seq || fail "no ALSA sequencer"
    wait_for "$start_bound" test -c /dev/snd/seq || fail "no /dev/snd/seq"
    export DISPLAY=:1
    # -noreset: no reset between one client and the next (own_xserver.sh says why).
    Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp -noreset >"$out/xvfb.log" 2>&1 &
    wait_for "$start_bound" xdpyinfo >/dev/null 2>&1 || fail "the X server did not start"

    "case_$name"
    echo pass >"$out/result"
}
