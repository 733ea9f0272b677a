#!/usr/bin/env bash
# The licences in what Windows users get. The installer (unpacked with 7-Zip) and the ZIP,
# made by CPack, carry beside quillex.exe every file of notices.list (LICENSE.txt and the
# notices of the libraries linked in), each the same text as the file it was taken from.
# Then what the linker really put into quillex.exe, read from its link map, must be
# covered by one of those files, and the DLLs the program imports must be Windows' own:
# a library linked without its notice fails here.
# usage: notices.sh <cpack> <CPackConfig.cmake> <build folder> <quillex.exe> <objdump> <Windows libraries folder>
set -u
cpack=$1 config=$2 build=$(realpath "$3") program=$4 objdump=$5 libraries=$(realpath "$6")
source "$(dirname "$0")/../system/lib.sh"
list="$build/notices.list"
map="$build/quillex.map"
for file in "$list" "$map"; do
    [ -f "$file" ] || { echo "FAIL the build wrote no $file"; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# --- The files in both packages ---------------------------------------------------------
"$cpack" --config "$config" -G "NSIS;ZIP" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
7z x -o"$scratch/installer" "$scratch"/out/*.exe >/dev/null || exit 1
unzip -q -d "$scratch/zip" "$scratch"/out/*.zip || exit 1
# The ZIP holds one folder, named like the package, with the program in it.
zip_root=$(dirname "$(find "$scratch/zip" -name quillex.exe)")

while IFS=$'\t' read -r file source _; do
    for package in installer zip; do
        root="$scratch/installer"
        [ $package = installer ] || root=$zip_root
        if [ ! -f "$root/$file" ]; then
            expect "$package: $file" present missing
        elif cmp -s "$root/$file" "$source"; then
            expect "$package: $file" "the text of $source" "the text of $source"
        else
            expect "$package: $file" "the text of $source" "another text"
        fi
    done
done <"$list"

# --- What is linked, against what the notices cover -------------------------------------
covered=" $(cut -f3 "$list" | tr '\n' ' ') "

# origin <linked file>: where a file the linker took comes from, as notices.list names it.
origin() {
    local path package
    path=$(cd "$build" && realpath -m "$1")
    case "$path" in
    "$build"/*.a) package=$(basename "$path" .a) && echo "target:${package#lib}" ;;
    "$build"/*/CMakeFiles/*) sed 's|.*/CMakeFiles/\([^/]*\)\.dir/.*|target:\1|' <<<"$path" ;;
    "$libraries"/*) echo "built:$(basename "$path")" ;;
    *)
        package=$(dpkg -S "$path" 2>/dev/null | sed -n '1s/:.*//p')
        if [ -n "$package" ]; then
            echo "debian:$(dpkg-query -W -f='${source:Package}' "$package")"
        else
            echo "unknown:$path"
        fi
        ;;
    esac
}

# The archives the linker took members from, and the object files it took whole.
linked=$( (sed -n '/^Archive member included/,/^Discarded input sections/p' "$map" |
    grep -E '^[^ ].*\(' | grep -v '^Archive member included' | sed 's/(.*//'
    sed -n 's/^LOAD \(.*\.\(o\|obj\|res\)\)$/\1/p' "$map") | sort -u)
origins=$(while read -r file; do echo "$(origin "$file") $file"; done <<<"$linked" | sort -u -k1,1)
# A map that names nothing would let anything pass.
expect "the link map names the framework" yes "$(grep -q '^target:juce_modules ' <<<"$origins" && echo yes)"
while read -r from file; do
    case "$covered" in
    *" $from "*) expect "linked: $from" covered covered ;;
    *) expect "linked: $from ($file)" covered "no notice" ;;
    esac
done <<<"$origins"

# The DLLs Windows itself has, which the program may import: nothing of them is shipped.
windows_dlls=" advapi32 comdlg32 dxgi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 rpcrt4 shell32 shlwapi user32 version wininet winmm winspool ws2_32 wsock32 "
imports=$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: \(.*\)\.[A-Za-z]*$/\1/p' | tr '[:upper:]' '[:lower:]')
expect "the program imports DLLs" yes "$([ -n "$imports" ] && echo yes)"
for dll in $imports; do
    case "$windows_dlls" in
    *" $dll "*) expect "imports $dll" "Windows' own" "Windows' own" ;;
    *) expect "imports $dll" "Windows' own" "not Windows' own: neither shipped nor under a notice" ;;
    esac
done
finish
