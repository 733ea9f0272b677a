#!/usr/bin/env bash
# The Windows installer under Wine: made by CPack, installed silently (/S) into the test
# prefix, the installed program started until its window shows, then uninstalled. Runs on
# the Windows tests' desktop (desktop.sh). A build that carries the stand-in test image
# says so in the names of the installer and the ZIP and in the entry Windows lists.
# usage: installer.sh <cpack> <CPackConfig.cmake> <version> <wine-run> <prefix> <test image: ON|OFF>
set -u
cpack=$1 config=$2 version=$3 wine_run=$4 prefix=$5 test_image=$6
source "$(dirname "$0")/../system/lib.sh"

scratch=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch"

"$cpack" --config "$config" -G "NSIS;ZIP" >cpack.log 2>&1
name=quillex-$version-win64 shown=Quillex
if [ "$test_image" = ON ]; then
    name+=-test-image shown="Quillex (test image)"
fi
installer="$scratch/$name.exe"
expect "installer made" "$name.exe" "$(cd "$scratch" && ls -- *.exe 2>/dev/null)"
expect "ZIP made" "$name.zip" "$(cd "$scratch" && ls -- *.zip 2>/dev/null)"
echo "installer: $(stat -c %s "$installer" 2>/dev/null) bytes"

installed="$prefix/drive_c/Program Files/Quillex"
"$wine_run" "$prefix" "$installer" /S
expect "program installed" yes "$([ -f "$installed/quillex.exe" ] && echo yes)"
expect "uninstaller installed" yes "$([ -f "$installed/Uninstall.exe" ] && echo yes)"
expect "Start-menu entry" yes "$(find "$prefix/drive_c" -path '*Start Menu*' -name 'Quillex.lnk' | grep -q . && echo yes)"
# The name Apps & features lists the program under.
expect "listed as" "$shown" "$("$wine_run" "$prefix" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /v DisplayName 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *DisplayName *REG_SZ *//p')"

# The installed program, started as the Start-menu entry starts it, shows its window and
# closes when its user closes it.
run_program "$wine_run" "$prefix" 'C:\Program Files\Quillex\quillex.exe'
expect "installed program shows its window" yes "$(window_appears 30 "$pid" && echo yes)"
# The framework replaces its first window while it builds it, and this program says
# nothing that tells when it is done: a click that met the window it replaced is repeated.
closed_by_click() {
    [ -n "$(main_window)" ] && close_window "$(main_window)" 2>/dev/null
    wait_until 2 eval '! kill -0 "$pid" 2>/dev/null'
}
wait_until 20 closed_by_click
await_exit 5 "$pid"
expect "  ...and closes" 0 "$exit_code"

# The uninstaller copies itself away and returns at once: wait for its work to show.
"$wine_run" "$prefix" 'C:\Program Files\Quillex\Uninstall.exe' /S
expect "uninstalled" yes "$(wait_until 60 eval '[ ! -e "$installed/quillex.exe" ]' && echo yes)"
finish
