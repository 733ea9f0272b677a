# The program's window on a screen scaled to 150 % and 200 % (the test prefix's LogPixels
# 144 and 192, set before the program starts): its inside measures 975x405 and 1300x540,
# and it is drawn at that resolution, not drawn at 96 DPI and stretched: the screen shows
# the same pixels as the panel the framework renders itself at that scale (the simulated
# build's QUILLEX_SIMULATED_SCREENSHOT, taken at the window's scale when it closes).
# usage: scaling.sh <quillex-simulated> <wine-run> <prefix>
source "$(dirname "$0")/../system/lib.sh"
updater=$1 wine_run=$2 prefix=$3
# Pixels a side of the window's inside may be off: the framework keeps the native frame's
# size in whole unscaled pixels, rounded, and places the window from it (Wine's frame at
# 144 DPI left 975x406, at 192 DPI 1302x541). A window drawn at 96 DPI and stretched would
# be off by a third or half.
frame_rounding=2
# Pixels of the screen that may differ from the framework's own rendering of the panel.
# A stretched window blurs every edge of its text and frames: tens of thousands.
most_differing=2000

desktop='HKCU\Control Panel\Desktop'
set_dpi() { "$wine_run" "$prefix" reg add "$desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
# The other tests share the prefix and expect the usual 96 DPI.
trap 'set_dpi 96' EXIT

# newest_window_of <pid>: the id of the newest window titled "Firmware Updater" that the
# process names as its own, or nothing.
newest_window_of() {
    local id newest=""
    for id in $(windows_named "Firmware Updater"); do
        xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -q " = $1\$" || continue
        [ -z "$newest" ] || [ $((id)) -gt $((newest)) ] && newest=$id
    done
    echo "$newest"
}

# near <WIDTHxHEIGHT>: the size is the expected one, give or take the frame's rounding.
near() {
    local w=${1%x*} h=${1#*x}
    [[ $w =~ ^[0-9]+$ && $h =~ ^[0-9]+$ ]] &&
        ((w - width <= frame_rounding && width - w <= frame_rounding && h - height <= frame_rounding && height - h <= frame_rounding))
}

# best_match <screen png> <panel png>: "pixels dx dy": where the panel shows on the screen
# (found by a band of it across the product line, looked for up to $search pixels around
# its place), and how many pixels of the two differ where they overlap.
search=16
best_match() {
    local w h sw sh found dx dy x y cw ch
    read -r w h <<<"$(identify -format '%w %h' "$2")"
    read -r sw sh <<<"$(identify -format '%w %h' "$1")"
    convert "$2" -crop "$((w - 2 * search))x$((h / 6))+$search+$((h / 10))" +repage "$2.band.png"
    convert "$1" -crop "${w}x$((h / 6 + 2 * search))+0+$((h / 10 - search))" +repage "$1.area.png"
    found=$(compare -metric AE -fuzz 10% -subimage-search "$1.area.png" "$2.band.png" null: 2>&1)
    [[ $found =~ @\ ([0-9]+),([0-9]+) ]] || { echo none; return; }
    dx=$((BASH_REMATCH[1] - search)) dy=$((BASH_REMATCH[2] - search))
    x=$((dx > 0 ? dx : 0)) y=$((dy > 0 ? dy : 0))
    cw=$(((sw < w + dx ? sw : w + dx) - x)) ch=$(((sh < h + dy ? sh : h + dy) - y))
    convert "$1" -crop "${cw}x$ch+$x+$y" +repage "$1.overlap.png"
    convert "$2" -crop "${cw}x$ch+$((x - dx))+$((y - dy))" +repage "$2.overlap.png"
    echo "$(compare -metric AE -fuzz 10% "$1.overlap.png" "$2.overlap.png" null: 2>&1) $dx $dy"
}

# settled <window> <png>: a screenshot of the window into the file, true when it shows the
# same as the one before.
settled() {
    [ -f "$2" ] && mv "$2" "$2.before"
    import -window "$1" "$2" && [ -f "$2.before" ] &&
        [ "$(compare -metric AE "$2" "$2.before" null: 2>&1)" = 0 ]
}

for scale in "144 975 405" "192 1300 540"; do
    read -r dpi width height <<<"$scale"
    set_dpi "$dpi"
    panel="$PWD/panel-$dpi.png" screen="$PWD/screen-$dpi.png"
    # The pointer away from where the window will be: no button lit, no tooltip.
    xdotool mousemove 0 0
    run_program env QUILLEX_SIMULATED_SPEEDUP=1 QUILLEX_SIMULATED_SCREENSHOT="$panel" "$updater"
    reached "the pedal found at $dpi DPI" 30 has_line "$out" "update button: enabled" || continue
    wait_until 10 eval 'near "$(window_size "$(newest_window_of "$pid")")"'
    window=$(newest_window_of "$pid")
    size=$(window_size "$window")
    echo "the window's inside at $dpi DPI: $size"
    expect "the window's inside at $dpi DPI, ${width}x$height give or take $frame_rounding" yes "$(near "$size" && echo yes)"
    # The window once it has settled: two screenshots in a row alike.
    wait_until 10 settled "$window" "$screen"
    close_window "$window"
    await_exit 5 "$pid"
    expect "  ...closed" 0 "$exit_code"
    expect "  ...the framework's rendering at that scale" "${width}x$height" "$(identify -format %wx%h "$panel" 2>/dev/null)"
    # The window's frame as the framework rounds it may also move the panel inside the
    # window by a few pixels: the panel's inner part is looked for around its place, and
    # where it matches best, compared.
    read -r differing dx dy <<<"$(best_match "$screen" "$panel")"
    echo "pixels differing from the framework's own rendering at $dpi DPI: $differing, the panel shown moved by $dx,$dy"
    expect "  ...drawn at that resolution" yes "$([ "$differing" -le "$most_differing" ] 2>/dev/null && echo yes)"
done
finish
