#!/usr/bin/env bash
# The program's size beside the floors' (an empty JUCE window, bench/EmptyWindow.cpp, and
# a JUCE window with the updater's widgets in the default look, bench/WidgetsWindow.cpp,
# built the same way), with the ratios program / floor, in bytes:
#   executable  the executable as built
#   stripped    a copy stripped of everything a program can run without (strip
#               --strip-all), as the packages ship it
#   package     the Debian package, when one is given, beside each floor's stripped
#               executable compressed as the package compresses its files (gzip -9):
#               what a package of the floor alone would come to, about
# Linux and Windows executables alike (binutils' strip reads both).
#   size.sh <quillex> <empty_window> <widgets_window> [<quillex .deb>]
set -euo pipefail
program=$1
empty_floor=$2
widgets_floor=$3
package=${4:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

stripped() {
    strip --strip-all -o "$scratch/stripped" "$1"
    stat -c %s "$scratch/stripped"
}
compressed() {
    strip --strip-all -o "$scratch/stripped" "$1"
    gzip -9 --no-name --stdout "$scratch/stripped" | wc -c
}

# row <figure> <program> <empty floor> <widgets floor>
row() {
    awk -v name="$1" -v p="$2" -v e="$3" -v w="$4" \
        'BEGIN { printf "%-11s %10d %10d %10d %7.3f %7.3f\n", name, p, e, w, p / e, p / w }'
}

echo "size: $(basename "$program") against an empty JUCE window and one with the updater's widgets"
printf "%-11s %10s %10s %10s %7s %7s\n" bytes program empty widgets /empty /widgets
row executable "$(stat -c %s "$program")" "$(stat -c %s "$empty_floor")" "$(stat -c %s "$widgets_floor")"
row stripped "$(stripped "$program")" "$(stripped "$empty_floor")" "$(stripped "$widgets_floor")"
if [ -n "$package" ]; then
    row package "$(stat -c %s "$package")" "$(compressed "$empty_floor")" "$(compressed "$widgets_floor")"
fi
