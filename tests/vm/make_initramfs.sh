#!/usr/bin/env bash
# Writes the guest's tiny initramfs: busybox and the virtio and 9p modules of the given
# kernel, just enough to mount this machine's root (shared read-only by qemu as
# "hostroot") and hand over to a script on it. The script to run is given on the kernel
# command line as vm_guest=<path>; the rest of the command line reaches it as well.
# With vm_systemd=<tests folder> instead, the root is made writable (a tmpfs over it,
# which the host never sees) and systemd starts as the first process, with the tests
# folder, vm_bin and vm_build under /run/vm; the command line says what it runs
# (systemd.run=).
# usage: make_initramfs.sh <kernel version> <output file>
set -euo pipefail
version=$1
output=$2

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{bin,dev,proc,sys,newroot,modules}
cp /bin/busybox "$tree/bin/busybox"

# insmod resolves nothing by itself: load every module after the ones it depends on.
for module in virtio_pci 9pnet_virtio 9p overlay; do
    modprobe -S "$version" --show-depends "$module"
done | awk '$1 == "insmod" && !seen[$2]++ { print $2 }' >"$tree/modules/order"
while read -r module; do cp "$module" "$tree/modules/"; done <"$tree/modules/order"

cat >"$tree/init" <<'INIT'
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
while read -r module; do insmod "/modules/${module##*/}"; done </modules/order
root=/newroot
[ -z "${vm_systemd:-}" ] || root=/lower
mkdir -p "$root"
mount -t 9p -o trans=virtio,version=9p2000.L,ro,msize=512000,cache=loose hostroot "$root" || {
    echo "initramfs: cannot mount the host's root"
    poweroff -f
}
if [ -n "${vm_systemd:-}" ]; then
    mkdir -p /rw
    mount -t tmpfs -o mode=0755 tmpfs /rw
    mkdir -p /rw/upper /rw/work
    # A container's mark on the host's root makes systemd take the machine for a
    # container, which boots everything and never powers off: hidden (a whiteout).
    [ ! -e /lower/.dockerenv ] || mknod /rw/upper/.dockerenv c 0 0
    mount -t overlay overlay -o lowerdir=/lower,upperdir=/rw/upper,workdir=/rw/work /newroot
    # Empty, as at a boot: systemd's clean-up would otherwise walk the host's /tmp over 9p.
    mount -t tmpfs -o mode=1777 tmpfs /newroot/tmp
    mount -t tmpfs -o mode=0755,nosuid,nodev tmpfs /newroot/run
    # The tests, the programs and the build tree, reachable wherever they lie (a
    # checkout in /tmp, say).
    mkdir -p /newroot/run/vm/tests /newroot/run/vm/bin /newroot/run/vm/build
    mount --bind "/lower$vm_systemd" /newroot/run/vm/tests
    [ -z "${vm_bin:-}" ] || mount --bind "/lower$vm_bin" /newroot/run/vm/bin
    [ -z "${vm_build:-}" ] || mount --bind "/lower$vm_build" /newroot/run/vm/build
    umount /proc /sys
    mount --move /dev /newroot/dev
    exec switch_root /newroot /lib/systemd/systemd
fi
umount /proc /sys
mount --move /dev /newroot/dev
exec switch_root /newroot "$vm_guest"
INIT
chmod +x "$tree/init"

(cd "$tree" && find . | cpio --quiet -o -H newc | gzip -1) >"$output.partial"
mv "$output.partial" "$output"
