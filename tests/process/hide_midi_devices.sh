#!/usr/bin/env bash
# Hides the machine's MIDI devices inside the mount namespace it runs in (a setup command
# of namespaces.sh), so that nothing a test starts there can reach a pedal that is
# attached to the machine, whatever the program or its build would do: the framework on
# Linux and Wine's MIDI driver both reach every MIDI port through ALSA's devices in
# /dev/snd, and the OSS emulation has MIDI devices of its own. The namespace gets a /dev
# of its own, as containers have one: a tmpfs with only the nodes that the tests'
# programs (shells, X servers, Wine, compilers) use, bound from the machine's, and no
# sound device at all. Covering /dev/snd alone is not enough: the machine's /dev is one
# devtmpfs for every namespace, and a device that appears after the start (the pedal
# plugged in, the sequencer's module loaded) would show up in it. The machine itself
# keeps its devices.
set -eu
nodes=(null zero full random urandom tty)

# Made aside and moved over /dev once complete: until then the machine's nodes are there
# to bind.
dev=$(mktemp -d)
mount -t tmpfs -o mode=0755,size=64k private-dev "$dev"
for node in "${nodes[@]}"; do
    touch "$dev/$node"
    mount --bind "/dev/$node" "$dev/$node"
done
# Terminals of its own (a devpts instance of the namespace's), and a shared-memory
# folder that nothing outside shares.
mkdir "$dev/pts" "$dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 private-pts "$dev/pts"
ln -s pts/ptmx "$dev/ptmx"
mount -t tmpfs -o mode=1777 private-shm "$dev/shm"
ln -s /proc/self/fd "$dev/fd"
ln -s /proc/self/fd/0 "$dev/stdin"
ln -s /proc/self/fd/1 "$dev/stdout"
ln -s /proc/self/fd/2 "$dev/stderr"
# Without the mount table's note of the move, which a user namespace's root may not write.
mount --no-mtab --move "$dev" /dev
rmdir "$dev"
