#!/usr/bin/env bash
# Writes the guest's tiny initramfs: busybox and the virtio and 9p modules of the given
# kernel, just enough to mount this machine's root (shared read-only by qemu as
# "hostroot") and hand over to a script on it. The script to run is given on the kernel
# command line as vm_guest=<path>; the rest of the command line reaches it as well.
# usage: make_initramfs.sh <kernel version> <output file>
set -euo pipefail
version=$1
output=$2

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{bin,dev,proc,sys,newroot,modules}
cp /bin/busybox "$tree/bin/busybox"

# insmod resolves nothing by itself: load every module after the ones it depends on.
for module in virtio_pci 9pnet_virtio 9p; do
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
mount -t 9p -o trans=virtio,version=9p2000.L,ro,msize=512000,cache=loose hostroot /newroot || {
    echo "initramfs: cannot mount the host's root"
    poweroff -f
}
umount /proc /sys
mount --move /dev /newroot/dev
exec switch_root /newroot "$vm_guest"
INIT
chmod +x "$tree/init"

(cd "$tree" && find . | cpio --quiet -o -H newc | gzip -1) >"$output.partial"
mv "$output.partial" "$output"
