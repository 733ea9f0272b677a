# The program as Explorer, the taskbar and the file's properties show it, read back from
# the built executable's resources: its version information, which must name the version
# the build was given, and its icon, whose directory is read entry by entry: every size
# Windows asks for is there, and the 256 x 256 picture is a PNG, not the uncompressed
# bitmap that would make it twenty-seven times larger.
# usage: resources.sh <windres> <wrestool> <program.exe> <version>
source "$(dirname "$0")/../system/lib.sh"
windres=$1
wrestool=$2
program=$3
version=$4
name=$(basename "$program")
expected_sizes="16 24 32 48 256"
png_signature="89504e470d0a1a0a"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# version_value <name>: that string of the version information, as windres writes it.
version_value() {
    "$windres" -i "$program" -O rc 2>/dev/null | sed -n 's/^ *VALUE "'"$1"'", "\(.*\)"$/\1/p'
}
expect "$name: ProductVersion" "$version" "$(version_value ProductVersion)"
expect "$name: FileVersion" "$version" "$(version_value FileVersion)"

icon="$scratch/icon.ico"
"$wrestool" --extract --type=group_icon "$program" >"$icon" 2>/dev/null
# le <offset> <bytes>: the little-endian number at that place in the icon file.
le() { od -An -tu"$2" -j "$1" -N "$2" --endian=little "$icon" | tr -d ' '; }
# hex <offset> <bytes>: those bytes of the icon file as hex digits.
hex() { od -An -tx1 -j "$1" -N "$2" "$icon" | tr -d ' \n'; }

header_bytes=6
entry_bytes=16
expect "$name: an icon (reserved, type)" "0 1" "$(le 0 2) $(le 2 2)"
count=$(le 4 2)
sizes=""
large_entry=""
for ((entry = 0; entry < ${count:-0}; entry++)); do
    at=$((header_bytes + entry * entry_bytes))
    # A width of 0 in the directory stands for 256.
    width=$(le "$at" 1)
    ((width == 0)) && width=256
    sizes+="${sizes:+ }$width"
    ((width == 256)) && large_entry=$at
done
expect "$name: the icon's sizes" "$expected_sizes" "$sizes"
if [ -n "$large_entry" ]; then
    data_offset=$(le $((large_entry + 12)) 4)
    expect "$name: the 256 x 256 picture's data, a PNG" "$png_signature" "$(hex "$data_offset" 8)"
fi
finish
