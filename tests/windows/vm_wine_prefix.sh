#!/usr/bin/env bash
# Makes afresh the Wine prefix that the virtual machines' cases of the Windows updater
# share (tests/vm): here it takes seconds, while copying its 695 MB into a machine takes
# minutes. Its server is ended at once, so that nothing changes the prefix while the
# machines read it.
# usage: vm_wine_prefix.sh <wine-run> <prefix>
set -euo pipefail
wine_run=$1 prefix=$2
"$wine_run" "$prefix" --stop
rm -rf "$prefix"
"$wine_run" "$prefix" --start
"$wine_run" "$prefix" --stop
[ -f "$prefix/system.reg" ] || { echo "vm_wine_prefix.sh: no prefix made in $prefix"; exit 1; }
