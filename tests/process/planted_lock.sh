#!/usr/bin/env bash
# Nothing that another user leaves in /var/tmp under the name of the single-instance lock
# as it used to be kept (/var/tmp/<name>.instance) keeps the updater from starting or
# makes it hang: a FIFO, a symbolic link, a file nobody may read, another user's private
# file, a directory. With each of them in place a copy shows its window, and a second
# copy started while it runs still ends with -1 within 3 s. A copy that hangs never shows
# its window: the wait for it is bounded as every test's start of the program is (30 s),
# since a start on a machine busy with the whole suite may take more than 3 s by itself.
# The same objects are also planted where the framework keeps its own lock file.
# As root the copies run as nobody and the objects belong to root, another user; run it
# isolated (isolated.sh) with an X server every user may
# reach (own_xserver.sh).
# usage: planted_lock.sh <updater>
set -u
source "$(dirname "$0")/../system/lib.sh"
updater=$1
start_bound=30 # seconds for a copy to show its window
bound=3        # seconds for a second copy to end
name="Quillex by Brevanta"
places=("/var/tmp/$name.instance" "/var/tmp/juceAppLock_$name")

# The program where every user may run it.
place=$(mktemp -d)
chmod 755 "$place"
install -m 755 "$updater" "$place/quillex"
planted_target=/var/tmp/planted-fifo
first=""
trap '[ -z "$first" ] || kill -KILL "$first" 2>/dev/null; rm -rf "$place" "$planted_target" "${out:-}"; for p in "${places[@]}"; do rm -rf "$p"; done' EXIT

# Who runs the copies: nobody, when this test may switch to it; the objects then belong
# to root, another user. Without root both are the caller, and a file of another user
# cannot be made.
run_as=()
other_user=""
if [ "$(id -u)" -eq 0 ] && setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
    run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$place")
    other_user=root
fi

# plant <kind> <path>: what another user left there, in place of whatever was there
# (a copy leaves the framework's lock file behind).
plant() {
    local kind=$1 path=$2
    rm -rf "$path" "$planted_target"
    case "$kind" in
    fifo) mkfifo -m 666 "$path" ;;
    symlink)
        # To a FIFO every user may open: following the link would block too.
        mkfifo -m 666 "$planted_target"
        ln -s "$planted_target" "$path"
        ;;
    unreadable) install -m 000 /dev/null "$path" ;;
    other_users) install -m 600 -o "$other_user" /dev/null "$path" ;;
    directory) mkdir -m 755 "$path" ;;
    esac
}

# now_ms: milliseconds since the epoch.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

check() {
    local kind=$1 path=$2 row
    row="$kind at $(basename "$path")"
    rm -f "${out:-}"
    plant "$kind" "$path" || { expect "$row: planted" yes no; return; }

    # No copy runs: this one takes the lock and shows its window.
    local started
    started=$(now_ms)
    run_program "${run_as[@]}" "$place/quillex"
    first=$pid
    if ! window_appears "$start_bound" "$first"; then
        local what="still starting after $start_bound s (hung)"
        if ! kill -0 "$first" 2>/dev/null; then
            wait "$first"
            what="ended with $?"
        fi
        expect "$row: no copy runs, the window" shown "$what"
        kill -KILL "$first" 2>/dev/null
        wait "$first" 2>/dev/null
        first=""
        return
    fi
    expect "$row: no copy runs, the window ($(($(now_ms) - started)) ms)" shown shown

    # A copy runs: a second one ends with -1 within the bound; KILL at the bound shows
    # as 137.
    local err code elapsed
    err=$(mktemp)
    started=$(now_ms)
    timeout -s KILL "$bound" "${run_as[@]}" "$place/quillex" >/dev/null 2>"$err"
    code=$?
    elapsed=$(($(now_ms) - started))
    # Not reaching the display would also end it with -1, for another reason.
    grep -q "no display" "$err" && code="no display"
    rm -f "$err"
    [ "$code" = 137 ] && code="still running after $bound s"
    expect "  ...a copy runs: a second copy ends with -1 (${elapsed} ms)" 255 "$code"
    expect "  ...the first copy still runs" yes "$(kill -0 "$first" 2>/dev/null && shows_window_of "$first" && echo yes)"

    kill -TERM "$first"
    await_exit 10 "$first"
    expect "  ...the first copy then stopped" 0 "$exit_code"
    first=""
}

for path in "${places[@]}"; do
    for kind in fifo symlink unreadable other_users directory; do
        if [ "$kind" = other_users ] && [ -z "$other_user" ]; then
            echo "skip other_users at $(basename "$path"): needs root, to make a file of another user than the one running the copies"
            continue
        fi
        check "$kind" "$path"
    done
done
finish
