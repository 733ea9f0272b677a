#!/bin/bash
# The first process of the test machine, started by the initramfs on this machine's own
# root, shared read-only. Makes the few places writable that the programs write to, loads
# the ALSA sequencer, starts an X server, runs one case of cases.sh and powers off.
#
# From the kernel command line: vm_case (the case), vm_bin (the folder with quillex or
# quillex.exe), vm_pedal (the folder with kv48-pedal) and, for the cases under Wine,
# vm_wine_prefix (the Wine prefix made on the host, read-only here) and, for the case
# that runs the test suite, vm_build (its build tree). The results go to the writable share "results": a line "pass" or
# "fail: <why>" in `result`, the figures of the run in `figures`, and the logs.
set -u
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/root

mount -t proc proc /proc
mount -t sysfs sysfs /sys
mkdir -p /dev/pts /dev/shm
ln -s /proc/self/fd /dev/fd # for bash's process substitution
mount -t devpts devpts /dev/pts
# The test's own files and the programs may lie under one of the places that get a
# tmpfs below (a checkout in /tmp, say): they are reached through bind mounts in /run.
here=$(dirname "${BASH_SOURCE[0]}")
sources=$(cd "$here/../.." && pwd)
mount -t tmpfs tmpfs /run
mkdir -p /run/vm/tests /run/vm/bin /run/vm/pedal
mount --bind "$here" /run/vm/tests
mount --bind "$vm_bin" /run/vm/bin
mount --bind "$vm_pedal" /run/vm/pedal
here=/run/vm/tests
vm_bin=/run/vm/bin
vm_pedal=/run/vm/pedal
if [ -n "${vm_wine_prefix:-}" ]; then
    mkdir -p /run/vm/wine-prefix
    mount --bind "$vm_wine_prefix" /run/vm/wine-prefix
    vm_wine_prefix=/run/vm/wine-prefix
fi
# The test suite's cases run the tests as ctest names them: the sources and the build tree
# at their own paths, which the tmpfs below may cover.
if [ -n "${vm_build:-}" ]; then
    mkdir -p /run/vm/sources /run/vm/build
    mount --bind "$sources" /run/vm/sources
    mount --bind "$vm_build" /run/vm/build
fi
for dir in /dev/shm /tmp /var/tmp /root /var/lib/xkb; do
    mount -t tmpfs tmpfs "$dir"
done
if [ -n "${vm_build:-}" ]; then
    for tree in sources build; do
        path=$sources
        [ "$tree" = sources ] || path=$vm_build
        [ -d "$path" ] || { mkdir -p "$path" && mount --bind "/run/vm/$tree" "$path"; }
    done
fi
out=/mnt
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000 results "$out"
finish() {
    sync
    exec busybox poweroff -f
}

# Everything below is the case's; whatever happens, the machine powers off at the end.
(
    source "$here/cases.sh"
    run_case "$vm_case" "$vm_bin" "$vm_pedal" "$out" "${vm_wine_prefix:-}" "${vm_build:-}"
) >"$out/guest.log" 2>&1
finish
