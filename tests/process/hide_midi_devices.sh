#!/usr/bin/env bash
# Hides the machine's MIDI devices inside the mount namespace it runs in (a setup command
# of namespaces.sh), so that nothing a test starts there can reach a pedal that is
# attached to the machine, whatever the program or its build would do: the framework on
# Linux and Wine's MIDI driver both reach every MIDI port through ALSA's devices in
# /dev/snd, which an empty folder covers. The OSS emulation's MIDI devices, where a kernel
# offers them, become /dev/null. The machine itself keeps its devices.
set -eu
if [ -d /dev/snd ]; then
    mount -t tmpfs -o mode=0755,size=64k no-midi-devices /dev/snd
fi
for device in /dev/sequencer /dev/sequencer2 /dev/music /dev/midi* /dev/dmmidi* /dev/amidi*; do
    if [ -e "$device" ]; then
        mount --bind /dev/null "$device"
    fi
done
