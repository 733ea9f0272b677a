#!/usr/bin/env bash
# Runs a command with a /var/tmp of its own. The framework keeps the updater's
# single-instance lock in /var/tmp, machine-wide: without this, a test that starts the
# program collides with every other copy on the machine (another test, a developer's
# run), and a second copy exits at once with -1. Where mount namespaces are not allowed
# the command runs as it is, sharing the machine's lock.
# usage: private_instance_lock.sh <command> [arguments...]
set -u
if unshare --mount --propagation private true 2>/dev/null; then
    exec unshare --mount --propagation private bash -c 'mount -t tmpfs -o mode=1777 private-var-tmp /var/tmp && exec "$@"' private-lock "$@"
fi
exec "$@"
