#!/usr/bin/env bash
# Runs a command away from the machine's updater and MIDI devices, in namespaces of its own:
# - a network namespace and a /var/tmp of its own: the updater's single-instance lock is
#   machine-wide, and without these a test that starts the program collides with every
#   other copy on the machine (another test, a developer's run), and a second copy exits
#   at once with -1;
# - no MIDI devices (hide_midi_devices.sh): a pedal attached to a developer's machine is
#   never probed, written or interrupted by a test, whatever the program started does.
# usage: isolated.sh <command> [arguments...]
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/namespaces.sh" --mount --net -- \
    "mount -t tmpfs -o mode=1777 private-var-tmp /var/tmp && '$here/hide_midi_devices.sh'" "$@"
