#!/usr/bin/env bash
# One copy of the updater per machine, whichever users start the copies: a second copy
# ends at once with -1 while the first keeps running, and the lock file that a copy of
# another user left behind stops nobody once that copy has ended.
# Needs a second account to start copies as (it is skipped where it cannot switch to one:
# without root, or as the root of a user namespace that maps no other user); run it with
# isolated (isolated.sh) with an X server that every user may
# reach (own_xserver.sh).
# usage: second_instance.sh <updater>
set -u
source "$(dirname "$0")/../system/lib.sh"
updater=$1
other_user=nobody
bound=3 # seconds for a second copy to end

# The program where every user may run it.
place=$(mktemp -d)
trap 'pkill -KILL -f "$place/quillex" 2>/dev/null; rm -rf "$place"' EXIT
install -m 755 "$updater" "$place/quillex"
chmod 755 "$place"

# as <user>: run_as becomes what starts a command as that user.
as() {
    run_as=()
    [ "$1" = root ] || run_as=(setpriv --reuid="$1" --regid="$(id -g "$1")" --clear-groups env HOME="$place")
}

# Being root is not enough: a user namespace's root (a container, a developer's unshare)
# cannot become a user the namespace does not map. Only switching to the account tells.
as "$other_user"
why=$("${run_as[@]}" true 2>&1) ||
    { echo "cannot start a program as $other_user, so not as two different users: $why"; exit 77; }

# first <user>: a copy in manual mode in the background, running once its window shows.
first() {
    first_user=$1
    as "$first_user"
    run_program "${run_as[@]}" "$place/quillex"
    first_pid=$pid
    wait_until 30 window_shown
}

# second <user>: a copy started while the first runs; sets second_code, and second_in_time
# to yes when it ended within the bound.
second() {
    local err deadline
    err=$(mktemp)
    as "$1"
    deadline=$(deadline_in "$bound")
    timeout 30 "${run_as[@]}" "$place/quillex" 2>"$err" >/dev/null
    second_code=$?
    second_in_time=$(before "$deadline" && echo yes)
    # Not reaching the display would also end it with -1, for another reason.
    grep -q "no display" "$err" && second_code="no display"
    rm -f "$err"
}

# stop_first: the first copy, asked to stop, ends with its verdict (0: nothing failed).
stop_first() {
    kill -TERM "$first_pid"
    await_exit 10 "$first_pid"
    expect "  ...first copy ($first_user) then stopped" 0 "$exit_code"
}

for pair in "root root" "root $other_user" "$other_user root" "$other_user $other_user"; do
    read -r one two <<<"$pair"
    if first "$one"; then
        second "$two"
        expect "first by $one, second by $two: second ends" 255 "$second_code"
        expect "  ...at once" yes "$second_in_time"
        expect "  ...first copy still running" yes "$(kill -0 "$first_pid" 2>/dev/null && window_shown && echo yes)"
        stop_first
    else
        expect "first by $one: window shown" yes no
    fi
    # Whoever ran before left the framework's lock file behind (the updater's own lock
    # leaves nothing: platform/InstanceLock.h); the next pair starts on it.
    expect "  ...the framework's lock file left behind" yes "$(ls /var/tmp/juceAppLock_* >/dev/null 2>&1 && echo yes)"
done
finish
