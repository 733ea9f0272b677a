#!/usr/bin/env bash
# Runs a command in namespaces of its own (unshare's options: --mount, --net, ...), after a
# setup command run inside them with the namespaces' root rights, e.g. to mount a tmpfs.
#
# Plain unshare needs the machine's root. Where it is refused (a container's default, a
# user without sudo rights) a user namespace gives the same isolation, with the caller as
# root inside it; the command then runs as that root. Plain unshare comes first, so that
# a command started as root keeps the machine's users and may switch between them. Where
# both are refused the command does not run at all: the tests that come through here
# count on their isolation, and without it they collide and pass or fail by chance.
# usage: namespaces.sh <unshare options...> -- <setup command> <command> [arguments...]
set -u
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    options+=("$1")
    shift
done
[ $# -ge 3 ] || { echo "usage: namespaces.sh <unshare options...> -- <setup command> <command> [arguments...]" >&2; exit 2; }
setup=$2
shift 2

command=("$@")

# run_in <unshare options...>: runs the command there when the system allows it.
run_in() {
    unshare "$@" --propagation private true 2>/dev/null &&
        exec unshare "$@" --propagation private bash -c "$setup"' && exec "$@"' namespaces "${command[@]}"
}
run_in "${options[@]}"
run_in --user --map-root-user "${options[@]}"
echo "namespaces.sh: this machine refuses new namespaces (${options[*]}), even inside a user" \
    "namespace; the test cannot run isolated and does not run at all" >&2
exit 1
