#!/usr/bin/env bash
# isolated.sh gives its command a /var/tmp and a network of its own and no MIDI
# devices, not even one that appears after the start (run as root: a device node made in
# the machine's /dev while the command runs), wherever the system allows any mount
# namespace, and refuses to run the command where it allows none:
#   as the caller     plain unshare when the caller may use it (root keeps its users)
#   in a container    plain unshare refused: a user namespace instead
#   as nobody         the same, for real, when the test runs as root, from a copy of
#                     the wrappers that nobody may read: a clone may lie in a folder
#                     that only its owner may enter (a home folder of mode 0700)
#   nothing allowed   no run, a message and a failure
# usage: isolated_check.sh <isolated.sh>
set -u
source "$(dirname "$0")/../system/lib.sh"
lock=$(realpath "$1")
work=$(mktemp -d)
marker=$(mktemp /var/tmp/private-lock-check.XXXXXX)
# The probe and the machine's side meet in a folder that every runner may write to.
meeting=$(mktemp -d)
chmod 0777 "$meeting"
readable=$(mktemp -d)
chmod 0755 "$readable"
cp -r "$(dirname "$lock")" "$readable"
readable_lock=$readable/$(basename "$(dirname "$lock")")/$(basename "$lock")
# A device node that appears while the command runs, as a pedal plugged in then: the
# ALSA sequencer's (major 116, minor 1). Only root may make one.
late=
[ "$(id -u)" -ne 0 ] || late=$(mktemp -u /dev/late-seq.XXXXXX)
trap 'rm -rf "$work" "$marker" "$marker-inside" "$meeting" "$readable"; [ -z "$late" ] || rm -f "$late"' EXIT
own_user_namespace=$(readlink /proc/self/ns/user)
own_network=$(readlink /proc/self/ns/net)

# Stand-ins for unshare on the PATH: one that refuses what a container refuses (any
# namespace without a user namespace), one that refuses everything.
unshare=$(command -v unshare)
mkdir "$work/container" "$work/nothing"
printf '#!/bin/sh\ncase " $* " in *" --user "*) exec %s "$@" ;; esac\necho "unshare: Operation not permitted" >&2\nexit 1\n' \
    "$unshare" >"$work/container/unshare"
printf '#!/bin/sh\necho "unshare: Operation not permitted" >&2\nexit 1\n' >"$work/nothing/unshare"
chmod +x "$work/container/unshare" "$work/nothing/unshare"

# What the command finds: whether it sees the machine's /var/tmp, its user namespace, its
# network (where the lock's name lives), the device node made once it has started, and
# what is left of the ALSA devices. What it leaves in its /var/tmp must not reach the
# machine's.
probe=(bash -c '[ -e "$1" ] && echo shared || echo own; readlink /proc/self/ns/user; readlink /proc/self/ns/net
    touch "$2/started"
    for ((i = 0; i < 100; i++)); do [ -e "$2/made" ] && break; sleep 0.1; done
    [ -n "$3" ] && [ -e "$3" ] && echo late:seen || echo late:unseen
    echo "devices:$(ls -A /dev/snd 2>/dev/null | tr "\n" " ")"; touch "$1-inside"' probe "$marker" "$meeting" "$late")

# Makes the late device node once the probe has started, and says so; fails when it
# could make none.
make_late_node() {
    wait_until 10 test -e "$meeting/started" || return
    local made=0
    [ -z "$late" ] || mknod -m 0600 "$late" c 116 1 2>"$work/late-err" || made=1
    touch "$meeting/made"
    return "$made"
}

# check <what> <same|new user namespace> <isolated.sh> <runner...>
check() {
    local what=$1 namespace=$2 wrapper=$3
    rm -f "$marker-inside" "$meeting/started" "$meeting/made"
    shift 3
    make_late_node &
    local maker=$! seen made=yes
    seen=($("$@" "$wrapper" "${probe[@]}" 2>"$work/err"))
    wait "$maker" || made="no node made: $(cat "$work/late-err" 2>/dev/null)"
    [ -z "$late" ] || rm -f "$late"
    expect "$what: /var/tmp" own "${seen[0]:-no run: $(cat "$work/err")}"
    expect "$what: a network of its own" yes "$([ -n "${seen[2]:-}" ] && [ "${seen[2]}" != "$own_network" ] && echo yes)"
    [ -z "$late" ] || expect "$what: no device made after the start" late:unseen \
        "$([ "$made" = yes ] && echo "${seen[3]:-}" || echo "$made")"
    # Where the machine has MIDI devices, the command sees none of them.
    expect "$what: no MIDI devices" "devices:" "${seen[*]:4}"
    expect "$what: nothing left in the machine's /var/tmp" no "$([ -e "$marker-inside" ] && echo yes || echo no)"
    local got=new
    [ "${seen[1]:-}" = "$own_user_namespace" ] && got=same
    expect "$what: user namespace" "$namespace" "$got"
}

if unshare --mount true 2>/dev/null; then
    check "as the caller" same "$lock" env
else
    check "as the caller" new "$lock" env
fi
check "in a container" new "$lock" env PATH="$work/container:$PATH"
if [ "$(id -u)" -eq 0 ]; then
    check "as nobody" new "$readable_lock" setpriv --reuid=nobody --regid=nogroup --clear-groups
fi

PATH="$work/nothing:$PATH" "$lock" touch "$marker-inside" 2>"$work/err"
code=$?
expect "nothing allowed: the command runs" no "$([ -e "$marker-inside" ] && echo yes || echo no)"
expect "nothing allowed: a failure" yes "$([ "$code" -ne 0 ] && echo yes)"
expect "nothing allowed: says why" yes "$(grep -q 'cannot run isolated' "$work/err" && echo yes)"
finish
