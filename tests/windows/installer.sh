#!/usr/bin/env bash
# The Windows installer under Wine: made by CPack, installed silently (/S) into the test
# prefix, the installed program started until its window shows, then uninstalled.
# usage: installer.sh <cpack> <CPackConfig.cmake> <version> <wine-run> <prefix>
set -u
cpack=$1 config=$2 version=$3 wine_run=$4 prefix=$5
source "$(dirname "$0")/../system/lib.sh"

scratch=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch"

"$cpack" --config "$config" -G NSIS >cpack.log 2>&1
installer="$scratch/quillex-$version-win64.exe"
expect "installer made" yes "$([ -f "$installer" ] && echo yes)"
echo "installer: $(stat -c %s "$installer" 2>/dev/null) bytes"

installed="$prefix/drive_c/Program Files/Quillex"
"$wine_run" "$prefix" "$installer" /S
expect "program installed" yes "$([ -f "$installed/quillex.exe" ] && echo yes)"
expect "uninstaller installed" yes "$([ -f "$installed/Uninstall.exe" ] && echo yes)"
expect "Start-menu entry" yes "$(find "$prefix/drive_c" -path '*Start Menu*' -name 'Quillex.lnk' | grep -q . && echo yes)"

# The installed program, on a virtual X server of its own.
displayfile="$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
wait_until 10 test -s "$displayfile"
export DISPLAY=":$(cat "$displayfile")"
run_program "$wine_run" "$prefix" 'C:\Program Files\Quillex\quillex.exe'
expect "installed program shows its window" yes "$(wait_until 60 eval '[ -n "$(windows_named "Firmware Updater")" ]' && echo yes)"
kill "$pid" 2>/dev/null
"$wine_run" "$prefix" taskkill /f /im quillex.exe >/dev/null 2>&1

# The uninstaller copies itself away and returns at once: wait for its work to show.
"$wine_run" "$prefix" 'C:\Program Files\Quillex\Uninstall.exe' /S
expect "uninstalled" yes "$(wait_until 60 eval '[ ! -e "$installed/quillex.exe" ]' && echo yes)"
finish
