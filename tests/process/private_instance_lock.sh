#!/usr/bin/env bash
# Runs a command with a /var/tmp of its own. The framework keeps the updater's
# single-instance lock in /var/tmp, machine-wide: without this, a test that starts the
# program collides with every other copy on the machine (another test, a developer's
# run), and a second copy exits at once with -1.
# usage: private_instance_lock.sh <command> [arguments...]
exec "$(dirname "$0")/namespaces.sh" --mount -- 'mount -t tmpfs -o mode=1777 private-var-tmp /var/tmp' "$@"
