#!/bin/bash
# The logind case of the test machine booted with systemd as its first process
# (vm_test.sh's logind_inhibitor), run by systemd once the machine is up (systemd.run=),
# beside the real dbus-daemon, systemd-logind and polkitd. The simulated updater, run by
# a user of its own at a scaled pace, holds logind's lock against sleep, shutdown and
# idle exactly from an update's start to its verdict, whichever way the update ends; and
# while it holds, the requests logind refuses by design (root asking to respect the
# locks of other users) are refused. Results as guest.sh leaves them: `result`,
# `figures`, and the log of the case and of each run of the updater. The programs, the
# tests and the build tree are under /run/vm (make_initramfs.sh).
set -u
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/root
results=/mnt
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000 results "$results" || exit 1
exec >"$results/guest.log" 2>&1

bin=/run/vm/bin
export CLOSE_WINDOW=/run/vm/build/tests/close_window
source /run/vm/tests/system/lib.sh

# The user the updater runs as: not root, whose requests logind lets through anyway.
user=pedaluser
# What the updater asks logind for, as logind lists it.
who=Quillex
why="Firmware update in progress: do not turn off the computer or unplug the pedal"
kinds=shutdown:sleep:idle
# The simulated update sped up to about 4 s; the cuts come while the image goes out.
speedup=20
logind_bound_s=60
update_bound_s=60
# logind notices a lock's descriptor closed within about a second.
let_go_bound_s=3

fail_case() {
    echo "fail: $*" >"$results/result"
    echo "FAIL: $*"
    exit 1
}

login1() {
    busctl call org.freedesktop.login1 /org/freedesktop/login1 org.freedesktop.login1.Manager "$@"
}

# Outside any session the user may take the block lock only when polkit says so, as an
# administrator's rule would (logind asks for the lid switch's action for a lock of several
# kinds).
useradd -m "$user" || fail_case "cannot add the user"
uid=$(id -u "$user")
cat >/etc/polkit-1/rules.d/50-pedal-user.rules <<RULES
polkit.addRule(function(action, subject) {
    if (subject.user == "$user" && action.id.indexOf("org.freedesktop.login1.inhibit-") == 0)
        return polkit.Result.YES;
});
RULES
# A suspend that got through is recorded rather than made: the machine would not wake up.
mkdir -p /run/systemd/system/systemd-suspend.service.d
printf '[Service]\nExecStart=\nExecStart=/bin/touch /run/suspended\n' \
    >/run/systemd/system/systemd-suspend.service.d/record.conf
systemctl daemon-reload
wait_until "$logind_bound_s" login1 ListInhibitors >/dev/null || fail_case "logind did not answer"
login1 CanSuspend

Xvfb :5 -nolisten tcp -ac >"$results/xvfb.log" 2>&1 &
export DISPLAY=:5
wait_until 20 xdpyinfo >/dev/null 2>&1 || fail_case "no X server"

# held_by <pid>: logind lists the updater's lock, taken by that process of the user.
held_by() { login1 ListInhibitors | grep -qF "\"$kinds\" \"$who\" \"$why\" \"block\" $uid $1"; }
# no_lock: logind lists no lock of the updater.
no_lock() { ! login1 ListInhibitors | grep -qF "\"$who\""; }

# start_updater <row> [VARIABLE=value...] [-- arguments]: the simulated updater as the
# user, its output in $out (a file of the row's), its process id in $pid.
start_updater() {
    local row=$1
    shift
    local settings=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        settings+=("$1")
        shift
    done
    [ $# -eq 0 ] || shift
    out="$results/quillex-$row.log"
    setpriv --reuid="$user" --regid="$user" --init-groups env HOME="/home/$user" DISPLAY=:5 \
        QUILLEX_SIMULATED_SPEEDUP=$speedup "${settings[@]}" "$bin/quillex-simulated" "$@" >"$out" 2>&1 &
    pid=$!
}

# refused <method>: root's request through D-Bus to suspend or power off, asking for the
# locks to be respected (flag 1), which logind refuses while another user holds one.
refused() {
    local what=$1 said
    said=$(login1 "$what" t 1 2>&1) && { expect "$what during the update" refused "went through"; return; }
    expect "$what during the update" "Access denied" "$(grep -o 'Access denied' <<<"$said" || echo "$said")"
}

# row <name> <end> [VARIABLE=value...]: an update that ends that way. Manual rows
# (close, verdict) click the button first, and see no lock before.
row() {
    local name=$1 end=$2 began=$EPOCHREALTIME
    shift 2
    case "$end" in
    close | verdict)
        start_updater "$name" "$@"
        if reached "$name: the pedal shown" 60 has_line "$out" "device: KV48 boot" && wait_until 20 window_shown; then
            no_lock && expect "$name: lock before the click" none none || expect "$name: lock before the click" none held
            reached "$name: the update started" 20 eval 'click_in_window "${update_button[@]}" && wait_until 2 has_line "$out" "status: Erasing old FW"'
        fi
        ;;
    *)
        start_updater "$name" "$@" -- --autoupdate
        ;;
    esac
    if ! reached "$name: the lock held by the updater" 30 held_by "$pid"; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid"
        return
    fi
    expect "$name: lock during the update" "held by $pid" "held by $pid"
    local expected=255
    case "$end" in
    success)
        refused SuspendWithFlags
        refused PowerOffWithFlags
        local said
        said=$(systemctl suspend --check-inhibitors=yes 2>&1) && said="went through"
        expect "systemctl suspend --check-inhibitors=yes during the update" "refused by $who" \
            "$(grep -q "Operation inhibited by \"$who\"" <<<"$said" && echo "refused by $who" || echo "$said")"
        expected=0
        ;;
    failure | pulled) ;;
    signal) kill -TERM "$pid" ;;
    killed)
        kill -KILL "$pid"
        expected=137
        ;;
    close) close_window "$(main_window)" ;;
    verdict)
        # The verdict ends the lock, not the window: it is still open.
        reached "$name: the verdict" "$update_bound_s" has_line "$out" "status: Firmware upgrade successful" &&
            { wait_until "$let_go_bound_s" no_lock && expect "$name: lock after the verdict, window open" none none ||
                expect "$name: lock after the verdict, window open" none held; }
        expect "$name: still running after the verdict" yes "$(kill -0 "$pid" 2>/dev/null && echo yes || echo no)"
        kill -TERM "$pid"
        expected=0
        ;;
    esac
    await_exit "$update_bound_s" "$pid"
    expect "$name: exit code" "$expected" "$exit_code"
    wait_until "$let_go_bound_s" no_lock && expect "$name: lock after the end" none none ||
        expect "$name: lock after the end" none "$(login1 ListInhibitors)"
    awk -v n="$name" -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%s %.1f s; ", n, b - a }' >>"$results/figures"
}

started=$EPOCHREALTIME
row success success
row failure failure QUILLEX_PEDAL_WRONG_SVN=always
row pulled pulled QUILLEX_PEDAL_VANISHES_AFTER_PACKAGE=300
row signal signal
row killed killed
row close close
row verdict verdict
expect "a suspend that went through" none "$([ -e /run/suspended ] && echo suspended || echo none)"
awk -v a="$started" -v b="$EPOCHREALTIME" -v up="$(cut -d' ' -f1 /proc/uptime)" \
    'BEGIN { printf "rows %.1f s, the machine up for %.1f s\n", b - a, up }' >>"$results/figures"
[ "$failures" -eq 0 ] && echo pass >"$results/result" || fail_case "$failures checks failed (guest.log)"
