#!/usr/bin/env bash
# The Windows installer under Wine, on the Windows tests' desktop (desktop.sh). A build
# that carries the stand-in test image says so in the names of the installer and the ZIP,
# in the entry Windows lists and on the installer's pages.
#
# Never the wrong program in place: an older version is installed silently (/S) and
# started; installing the new one over it while it runs is refused with a non-zero exit
# code and changes nothing; once it is closed the upgrade goes through, leaving one entry,
# the new version's, with the new program under it. The entry's values are read back.
# The Start-menu shortcut starts the program; while that copy runs, installing and
# uninstalling are refused and change nothing, and so they are while another program
# holds the program's file open, sharing it with nobody or letting others read and write
# it but not delete it. A silent uninstall then leaves nothing: no folder, no shortcut, no
# entry.
#
# As a user meets it: the installer, run without /S while a copy runs, says so and goes on
# once Quillex is closed; it is walked through page by page with the keyboard, each page
# read back from a screenshot by OCR (tesseract): the product's name
# on every page, the product's publisher along the foot where the branding line shows,
# the licence's own words on the licence page, the product's pictures, and nowhere a word
# of the tools that made the installer. The finish page starts Quillex, through the shell
# rather than by the installer itself, which has administrator rights. The uninstaller is
# walked through in the same way, and leaves nothing. The pages' screenshots are kept in
# installer-pages/ beside the test's output.
# usage: installer.sh <cpack> <CPackConfig.cmake> <version> <wine-run> <prefix> <test image: ON|OFF>
#                     <hold_file.exe>
set -u
cpack=$1 config=$2 version=$3 wine_run=$4 prefix=$5 test_image=$6 hold_file=$7
source "$(dirname "$0")/../system/lib.sh"

pages=$PWD/installer-pages
rm -rf "$pages"
mkdir -p "$pages"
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
# The files the installer installs, as CPack laid them out for it (the ZIP's program
# differs in the time stamp that stripping writes into it).
new_files=$scratch/_CPack_Packages/win64/NSIS/$name

# An older version, made as cheaply as the test can: the same CPack configuration with
# another version number, around the new version's files with the program told apart by
# bytes appended to it (which Windows ignores, as it does a signature), and a file that
# the new version does not have. It is the real program, so it runs and takes the
# one-copy lock as every version does. What it cannot show is an older version's own
# installer script: every installer made before this one gets its behaviour from the same
# script.
older_version=1.9
cp -r "$new_files" older-files
printf 'Quillex %s, the older version of this test' "$older_version" >>older-files/quillex.exe
echo "Only the older version has this file." >older-files/older-only.txt
cat >older.cmake <<EOF
include("$config")
set(CPACK_PACKAGE_VERSION "$older_version")
set(CPACK_PACKAGE_FILE_NAME older)
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALLED_DIRECTORIES "$scratch/older-files" .)
# Quicker to make than the real one's LZMA.
set(CPACK_NSIS_COMPRESSOR zlib)
EOF
"$cpack" --config older.cmake -G NSIS -B "$scratch/older-package" >older-cpack.log 2>&1
older_installer=$scratch/older-package/older.exe
expect "older version's installer made" yes "$([ -f "$older_installer" ] && echo yes)"

installed="$prefix/drive_c/Program Files/Quillex"
start_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$shown"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# What an earlier run of this test may have left in the prefix goes first.
"$wine_run" "$prefix" reg delete "$uninstall_key\\Quillex" /f >/dev/null 2>&1
"$wine_run" "$prefix" reg delete 'HKLM\Software\Brevanta' /f >/dev/null 2>&1
rm -rf "$installed" "$start_menu"

# entry_value <name>: a value of the entry Windows lists the program under.
entry_value() {
    "$wine_run" "$prefix" reg query "$uninstall_key\\Quillex" /v "$1" 2>/dev/null |
        tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
# The Windows processes, "<parent's id> <id> <name>", one a line.
windows_processes() {
    "$wine_run" "$prefix" wmic process get Name,ParentProcessId,ProcessId 2>/dev/null |
        iconv -f UTF-16 -t UTF-8 | tr -d '\r' |
        awk 'NR > 1 && NF >= 3 { id = $NF; parent = $(NF - 1); NF -= 2; print parent, id, $0 }'
}
# The names of the entries Windows lists, one a line.
listed() {
    "$wine_run" "$prefix" reg query "$uninstall_key" /s /v DisplayName 2>/dev/null |
        tr -d '\r' | sed -n 's/^ *DisplayName *REG_SZ *//p'
}
# Everything an installation consists of: its files and shortcuts with their contents,
# and its entry with its values.
installation() {
    (cd "$prefix/drive_c" && find "Program Files/Quillex" "ProgramData/Microsoft/Windows/Start Menu/Programs" \
        -type f -exec md5sum {} + 2>/dev/null | sort)
    local entry
    # Wine's reg says that the key is not there on its standard output.
    entry=$("$wine_run" "$prefix" reg query "$uninstall_key\\Quillex" /s 2>/dev/null) && tr -d '\r' <<<"$entry"
}
# unchanged <what> <installation before>: the installation is as it was.
unchanged() {
    local now
    now=$(installation)
    if [ "$now" = "$2" ]; then
        expect "$1" unchanged unchanged
    else
        expect "$1" unchanged "changed: $(diff <(echo "$2") <(echo "$now"))"
    fi
}
nothing_left() {
    [ ! -e "$installed" ] && [ ! -e "$start_menu" ] && [ -z "$(installation)" ]
}
# The uninstaller's exit code: run from where it lies (_?=, which must come unquoted,
# so through a batch file), as it otherwise copies itself away and returns at once.
uninstall_in_place() {
    printf '@"C:\\Program Files\\Quillex\\Uninstall.exe" /S _?=C:\\Program Files\\Quillex\r\n@exit /b %%errorlevel%%\r\n' \
        >"$scratch/uninstall.bat"
    "$wine_run" "$prefix" cmd /c "Z:${scratch//\//\\}\\uninstall.bat"
}
# installed_copy: true when the program's main window is the installed program's; its
# process id is then in $copy.
installed_copy() {
    local window
    window=$(main_window)
    [ -n "$window" ] || return 1
    copy=$(xprop -id "$window" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$copy" ] && tr '\0' '\n' <"/proc/$copy/cmdline" 2>/dev/null | head -1 |
        grep -qxiE 'C:\\Program Files\\Quillex\\(\.\\)?quillex\.exe'
}
# expect_installed_copy <what>: waits, bounded, for the installed program's main window,
# and notes whether it came.
expect_installed_copy() {
    copy=""
    if wait_until 60 installed_copy; then
        expect "$1" yes yes
    else
        expect "$1" yes "no: the main window '$(main_window)' of process '$copy', which runs" \
            "'$(tr '\0' ' ' <"/proc/${copy:-0}/cmdline" 2>/dev/null)'"
    fi
}
# close_program <pid>: a user closes the program's window, and it ends. The framework
# replaces its first window while it builds it, and this program says nothing that tells
# when it is done: a click that met the window it replaced is repeated. The window is
# looked up once a click: looked up again, it may be gone in between.
close_program() {
    local pid=$1
    closed_by_click() {
        local window
        window=$(main_window)
        [ -n "$window" ] && close_window "$window" 2>/dev/null
        wait_until 2 eval '! kill -0 "$pid" 2>/dev/null'
    }
    expect "  ...and closes" yes "$(wait_until 20 closed_by_click && echo yes)"
}

echo "--- an upgrade, silently, and never while a copy runs"
"$wine_run" "$prefix" "$older_installer" /S
exit_code=$?
expect "older version installed" "0 $older_version" "$exit_code $(entry_value DisplayVersion)"
expect "  ...its files" yes "$(cmp -s "$installed/quillex.exe" older-files/quillex.exe && [ -f "$installed/older-only.txt" ] && echo yes)"

run_program "$wine_run" "$prefix" 'C:\Program Files\Quillex\quillex.exe'
expect "older version runs" yes "$(window_appears 60 "$pid" && echo yes)"
before=$(installation)
"$wine_run" "$prefix" "$installer" /S
expect "upgrade while it runs refused" 2 "$?"
unchanged "  ...and changes nothing" "$before"
close_program "$pid"

"$wine_run" "$prefix" "$installer" /S
expect "upgrade once it is closed" 0 "$?"
expect "one entry, the new version's" "$shown $version" "$(listed | grep Quillex | tr '\n' ' ')$(entry_value DisplayVersion)"
expect "  ...with the new program" yes "$(cmp -s "$installed/quillex.exe" "$new_files/quillex.exe" && echo yes)"
# The older version's own uninstaller has removed its files first.
expect "  ...and nothing of the older one" "$(cd "$new_files" && find . -type f | sort | tr '\n' ' ')" \
    "$(cd "$installed" && find . -type f ! -name Uninstall.exe | sort | tr '\n' ' ')"
expect "entry: DisplayName" "$shown" "$(entry_value DisplayName)"
expect "entry: DisplayVersion" "$version" "$(entry_value DisplayVersion)"
expect "entry: Publisher" Brevanta "$(entry_value Publisher)"
expect "entry: DisplayIcon" 'C:\Program Files\Quillex\quillex.exe' "$(entry_value DisplayIcon)"
expect "entry: UninstallString" '"C:\Program Files\Quillex\Uninstall.exe"' "$(entry_value UninstallString)"
# In KiB, what the folder holds.
size=$(find "$installed" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
expect "entry: EstimatedSize" "$(printf '0x%x' "$size")" "$(entry_value EstimatedSize)"

# The Start-menu entry starts the installed program, as a click on it does.
"$wine_run" "$prefix" start /unix "$start_menu/Quillex.lnk" >/dev/null 2>&1
expect_installed_copy "Start-menu shortcut starts the installed program"
before=$(installation)
"$wine_run" "$prefix" "$installer" /S
expect "install while it runs refused" 2 "$?"
uninstall_in_place
expect "uninstall while it runs refused" 2 "$?"
unchanged "  ...and both change nothing" "$before"
[ -z "$copy" ] || close_program "$copy"

# Another program holds the program's file open, as a virus scanner or a backup may:
# Windows would keep the file in place. One holder shares it with nobody; the other lets
# others read and write it, but not delete it, which the uninstallation needs.
let_go=$scratch/let-go
for sharing in none read-write; do
    run_program "$wine_run" "$prefix" "$hold_file" 'C:\Program Files\Quillex\quillex.exe' "$sharing" \
        "Z:${let_go//\//\\}"
    holder=$pid
    expect "another program holds the program's file, sharing: $sharing" yes \
        "$(wait_until 30 has_line "$out" holding && echo yes)"
    before=$(installation)
    "$wine_run" "$prefix" "$installer" /S
    expect "  ...install while it is held refused" 2 "$?"
    uninstall_in_place
    expect "  ...uninstall while it is held refused" 2 "$?"
    unchanged "  ...and both change nothing" "$before"
    touch "$let_go"
    await_exit 10 "$holder"
    expect "  ...and lets it go" 0 "$exit_code"
    rm -f "$let_go"
done

# The uninstaller copies itself away and returns at once: wait for its work to show.
"$wine_run" "$prefix" 'C:\Program Files\Quillex\Uninstall.exe' /S
expect "uninstalled: no folder, shortcut or entry left" yes "$(wait_until 60 nothing_left && echo yes)"

echo "--- the pages, as a user walks through them"
# read_window <id> <png>: the text of the window, its frame and title included, as OCR
# reads it from a screenshot, on one line; the window's screenshot is kept. The text is
# small, and the branding line light grey on grey: the picture is made grey, its light
# half stretched and then enlarged.
read_window() {
    local id=$1 png=$2 origin size extents width height
    origin=($(window_origin "$id"))
    size=$(window_size "$id")
    width=${size%x*} height=${size#*x}
    extents=($(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*= //; s/,/ /g'))
    [ ${#extents[@]} -eq 4 ] || extents=(0 0 0 0)
    timeout 10 import -window root "$scratch/screen.png" 2>/dev/null || return 1
    /usr/bin/convert "$scratch/screen.png" -crop "$((width + extents[0] + extents[1]))x$((height + extents[2] + extents[3]))+$((origin[0] - extents[0]))+$((origin[1] - extents[2]))" +repage "$png"
    /usr/bin/convert "$png" -colorspace Gray -level 50%,95% -resize 300% png:- |
        tesseract stdin stdout --psm 6 2>/dev/null | tr -s ' \n' '  '
}
# windows_titled <title>: the windows whose title begins with this one (NSIS ends it with
# a space on some pages), one a line.
windows_titled() {
    xwininfo -root -tree 2>/dev/null | awk -v title="\"$1" 'index($0, title) { print $1 }'
}
# page <title> <name> <words>: waits, bounded, for the window of this title to show the
# page whose text holds the words (case aside), keeps its screenshot as <name>.png and
# its text in $page_text, and checks what every page shows and what none may.
page_number=0
page() {
    local title=$1 name=$2 words=$3 id text="" deadline png
    page_number=$((page_number + 1))
    png=$pages/$page_number-$name.png
    deadline=$(deadline_in 30)
    until [[ ${text,,} == *"${words,,}"* ]]; do
        if ! before "$deadline"; then
            expect "$name page" shown "not within 30 s; the window read: '$text'"
            finish
        fi
        sleep 0.5
        page_window=$(windows_titled "$title" | tail -1)
        [ -z "$page_window" ] || text=$(read_window "$page_window" "$png")
    done
    page_text=$text
    expect "$name page names the product" yes "$([[ $text == *"$shown"* ]] && echo yes)"
    expect "  ...and no packaging tool" "" "$(grep -ioE 'cpack|cmake\.org|nullsoft|nsis' <<<"$text" | sort -u | tr '\n' ' ')"
    page_picture=$png
}
# The line along the foot of the pages that have one: where the installer system names
# itself by default, the product's publisher (the light grey "a" at its end is read as
# "e" now and then).
branded() { expect "  ...its branding line names the publisher" yes "$(grep -qE 'by Brevant' <<<"$page_text" && echo yes)"; }
# near <png> <x> <y> <rrggbb>: the colour at a point of the picture is this one, give or
# take a little on each channel.
near() {
    local got want=$4 i difference
    got=$(pixel "$1" "$2" "$3")
    [ ${#got} -eq 6 ] || return 1
    for i in 0 2 4; do
        difference=$((16#${got:i:2} - 16#${want:i:2}))
        ((difference * difference <= 24 * 24)) || return 1
    done
}
# press <key>: what a user types in the page's window.
press() { timeout 10 xdotool windowactivate --sync "$page_window" key "$1"; }

# Started while a copy runs (here one that is not installed), the installer says so before
# its first page, and goes on once the user has closed Quillex and chosen Retry.
run_program "$wine_run" "$prefix" "$new_files/quillex.exe"
running=$pid
expect "a copy runs" yes "$(window_appears 60 "$running" && echo yes)"
# Silently, on a machine without Quillex, it refuses and leaves no folder behind.
"$wine_run" "$prefix" "$installer" /S
expect "first install while it runs refused" 2 "$?"
expect "  ...and leaves nothing" yes "$(nothing_left && echo yes)"
run_program "$wine_run" "$prefix" "$installer"
setup="$shown Setup"
page "$setup" "running" "Quillex is running"
close_program "$running"
press Return
page "$setup" welcome "Welcome to"
# Beside the welcome and finish pages, the picture drawn from the product's icon: the
# window's background at its foot, where the installer system's own picture is white.
expect "  ...the product's picture beside it" yes "$(near "$page_picture" 20 300 0e222c && echo yes)"
press Return
page "$setup" licence "GNU GENERAL PUBLIC LICENSE"
expect "  ...the licence's own words" yes "$(grep -q 'Version 3, 29 June 2007' <<<"$page_text" && echo yes)"
branded
# At the right end of the header, the picture drawn from the product's icon.
size=$(window_size "$page_window")
expect "  ...the product's picture in the header" yes "$(near "$page_picture" $((${size%x*} - 6)) 30 0e222c && echo yes)"
press Return
page "$setup" folder "Choose Install Location"
branded
press Return
page "$setup" "start menu" "Choose Start Menu Folder"
branded
press Return
page "$setup" finish "Completing"
expect "  ...offers to start it" yes "$([[ $page_text == *"Run Quillex"* ]] && echo yes)"
installer_id=$(windows_processes | awk -v name="$name.exe" '$3 == name { print $2 }')
press Return
await_exit 30 "$pid"
expect "installer ends" 0 "$exit_code"
expect_installed_copy "the finish page starts the installed program"
# Which rights the shell gives it, Wine cannot show: it has no UAC and no integrity levels.
parent=$(windows_processes | awk '$3 == "quillex.exe" { print $1 }')
expect "  ...not as a child of the installer" yes \
    "$([ -n "$installer_id" ] && [ -n "$parent" ] && [ "$parent" != "$installer_id" ] && echo yes ||
        echo "no: the installer is process '$installer_id', the program's parent '$parent'")"
[ -z "$copy" ] || close_program "$copy"

# The uninstaller copies itself away and runs from there.
"$wine_run" "$prefix" 'C:\Program Files\Quillex\Uninstall.exe'
uninstall="$shown Uninstall"
page "$uninstall" "uninstall" "Remove $shown from your computer"
branded
press Return
page "$uninstall" "uninstalled" "Uninstallation Complete"
branded
press Return
expect "uninstalled: no folder, shortcut or entry left" yes "$(wait_until 60 nothing_left && echo yes)"
finish
