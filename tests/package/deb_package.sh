#!/usr/bin/env bash
# The Debian package as a user gets it: built the way the package is made (a Release build
# with Debian's build flags in a build tree of its own, then cpack), checked by Debian's
# own tools (lintian, desktop-file-validate, appstreamcli, hardening-check), unpacked into
# a scratch folder (dpkg-deb -x), its files and its declared dependencies checked, and the
# unpacked program started on the X server this script runs under (own_xserver.sh).
# usage: deb_package.sh <source folder> <package build folder> <program version>
set -u
source_dir=$1
build_dir=$2
version=$3
source "$(dirname "$0")/../system/lib.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

ok() { echo "ok   $*"; }
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# Everything the package may hold, and nothing else: the program, its desktop entry, its
# icon as SVG and as bitmaps, its manual page and AppStream metadata, and what Debian asks
# of a package besides.
icon_sizes=(16 24 32 48 64 128 256)
expected_files=(usr/bin/quillex usr/share/applications/quillex.desktop
    usr/share/icons/hicolor/scalable/apps/quillex.svg usr/share/man/man1/quillex.1.gz
    usr/share/metainfo/com.brevanta.quillex.metainfo.xml
    usr/share/doc/quillex/copyright usr/share/doc/quillex/changelog.Debian.gz
    usr/share/lintian/overrides/quillex)
for size in "${icon_sizes[@]}"; do
    expected_files+=("usr/share/icons/hicolor/${size}x${size}/apps/quillex.png")
done

# Libraries that JUCE loads at run time, which no linker line shows: the package must
# name them itself. (X11 the program also links, for its window-manager protocols.)
loaded_at_run_time=(libx11-6 libxext6 fontconfig-config)
# What the window, its text and the MIDI ports rest on: whatever the linking comes to,
# each must be declared.
essential=(libasound2 libfreetype6 libpng16-16 libx11-6 libxext6)

# The package build, as the README's "Installing" gives it. The build tree is kept, so a
# second run only rebuilds what changed. It compiles JUCE once more with optimisation:
# niced, as the other tests run beside it.
package_build() {
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DUPDATER_DEBIAN_BUILDFLAGS=ON -DBUILD_TESTING=OFF &&
        nice -n 10 cmake --build "$build_dir" --parallel 2 &&
        (cd "$build_dir" && cpack -G DEB -B "$scratch/out")
}
if ! package_build >"$scratch/build.log" 2>&1; then
    echo "FAIL the package build did not make the package:"
    tail -n 40 "$scratch/build.log" | sed 's/^/    /'
    exit 1
fi
debs=("$scratch"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL expected one package, cpack made: ${debs[*]}"
    exit 1
fi
deb=${debs[0]}
root="$scratch/unpacked"
dpkg-deb -x "$deb" "$root" || {
    echo "FAIL dpkg-deb cannot unpack $(basename "$deb")"
    exit 1
}
ok "built and unpacked $(basename "$deb")"

# --- Control fields -------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
check_field() {
    local name=$1 expected=$2 got
    got=$(field "$name")
    [ "$got" = "$expected" ] && ok "$name: $got" || fail "$name: '$got', expected '$expected'"
}
check_field Package quillex
# The version is the program's with a Debian revision, that of the changelog's latest entry.
latest=$(zcat "$root/usr/share/doc/quillex/changelog.Debian.gz" 2>/dev/null | dpkg-parsechangelog -l - -S Version 2>/dev/null)
[[ "$latest" == "$version"-?* ]] && ok "changelog's latest entry: $latest" ||
    fail "changelog's latest entry '$latest' is not $version with a Debian revision"
check_field Version "$latest"
check_field Architecture "$(dpkg --print-architecture)"
# Built with the committed stand-in image, as here, the package says so where a person
# looks: the file's name, and the description's first line and first paragraph.
[[ "$(basename "$deb")" == quillex-test-image_* ]] && ok "file name says test image: $(basename "$deb")" ||
    fail "file name '$(basename "$deb")' does not say test image"
description=$(field Description)
[[ "$(head -n 1 <<<"$description")" == *"(test image)" ]] && ok "summary says test image" ||
    fail "summary '$(head -n 1 <<<"$description")' does not say test image"
grep -q "^ Test image: " <<<"$description" && grep -q "It is not a release" <<<"$description" &&
    ok "description says it is not a release" ||
    fail "description does not say it is not a release: $description"

# --- Files ----------------------------------------------------------------------------
packaged=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected_files[@]}" | sort)
unexpected=$(comm -23 <(echo "$packaged") <(echo "$wanted"))
missing=$(comm -13 <(echo "$packaged") <(echo "$wanted"))
[ -z "$unexpected" ] && ok "nothing beyond the program, its desktop entry, icons, documentation and metadata" ||
    fail "files that do not belong in the package:" $unexpected
[ -z "$missing" ] && ok "all ${#expected_files[@]} files present" || fail "missing from the package:" $missing

program="$root/usr/bin/quillex"
[ -x "$program" ] && ok "usr/bin/quillex is executable" || fail "usr/bin/quillex is not executable"

# A PNG's width and height are 32-bit big-endian numbers at bytes 16 and 20 of its
# header; an icon's fit in their two low bytes.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in "${icon_sizes[@]}"; do
    bitmap="$root/usr/share/icons/hicolor/${size}x${size}/apps/quillex.png"
    [ -f "$bitmap" ] || continue
    got=$(png_size "$bitmap")
    [ "$got" = "${size}x${size}" ] || fail "icon in ${size}x${size}/ is $got"
done

desktop="$root/usr/share/applications/quillex.desktop"
if [ -f "$desktop" ]; then
    report=$(desktop-file-validate "$desktop" 2>&1) && ok "desktop entry is valid" ||
        fail "desktop entry: $report"
    entry() { sed -n "s/^$1=//p" "$desktop"; }
    exec_program=$(entry Exec | awk '{ print $1 }')
    [ -x "$root/usr/bin/$exec_program" ] && ok "Exec=$exec_program is the installed program" ||
        fail "Exec names '$exec_program', which the package does not install in usr/bin"
    icon=$(entry Icon)
    [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] && ok "Icon=$icon is the installed icon" ||
        fail "Icon names '$icon', which the package does not install"
    wm_class=$(entry StartupWMClass)
    [[ "$(entry Name)" == *"(test image)" ]] && ok "desktop entry's name says test image: $(entry Name)" ||
        fail "desktop entry's name '$(entry Name)' does not say test image"
fi
metainfo="$root/usr/share/metainfo/com.brevanta.quillex.metainfo.xml"
metainfo_name=$(sed -n 's|^ *<name>\(.*\)</name>$|\1|p' "$metainfo" 2>/dev/null)
[[ "$metainfo_name" == *"(test image)" ]] && ok "metadata's name says test image: $metainfo_name" ||
    fail "metadata's name '$metainfo_name' does not say test image"

# --- Debian's checks ------------------------------------------------------------------
# No error and no warning; what does not apply is overridden in the package's lintian
# overrides, each with its reason.
if lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
    ok "lintian: no error, no warning"
else
    fail "lintian:"
    sed 's/^/    /' "$scratch/lintian.log"
fi
# The metadata software centres read, with the desktop entry and icons it refers to.
if appstreamcli validate-tree --no-net "$root" >"$scratch/appstream.log" 2>&1; then
    ok "appstreamcli: metadata valid"
else
    fail "appstreamcli:"
    sed 's/^/    /' "$scratch/appstream.log"
fi
# Stack protector, fortified C library calls, read-only relocations bound at start, a
# position-independent executable: all that dpkg-buildflags gives. Control-flow
# protection (-fcf-protection) is not among them on bookworm, so it is not asked for.
if [ -f "$program" ] && hardening-check --nocfprotection "$program" >"$scratch/hardening.log" 2>&1; then
    ok "hardening-check: PIE, stack protector, fortify, relro, bind now"
else
    fail "hardening-check:"
    sed 's/^/    /' "$scratch/hardening.log"
fi

# --- Copyright ------------------------------------------------------------------------
# What is compiled into the program besides its own code is named in the package's
# copyright, as the Windows packages carry the notice of everything linked in: each
# module of the framework's library, and no static library of anything else. What the
# program links as shared libraries comes with its own package's copyright.
copyright="$root/usr/share/doc/quillex/copyright"
archives=$(ninja -C "$build_dir" -t commands bin/quillex | tail -n 1 | tr ' ' '\n' | grep '\.a$')
[ -n "$archives" ] || fail "the program's link names no library of the build"
for archive in $archives; do
    case "$(basename "$archive")" in
    libupdater_core.a) ;;
    libjuce_modules.a)
        modules=$(ar t "$build_dir/$archive" | sed -n 's/^\(juce_[a-z_]*\)\.cpp\.o$/\1/p')
        [ -n "$modules" ] || fail "no module of the framework found in $archive"
        for module in $modules; do
            grep -q "^\(Files:\)\? *modules/$module/\*$" "$copyright" && ok "copyright names $module" ||
                fail "$module is compiled in, but the copyright does not name it"
        done
        ;;
    *) fail "$archive is compiled in, but the copyright does not name it" ;;
    esac
done

# --- Dependencies ---------------------------------------------------------------------
# The package names in Depends, without versions; alternatives count as named.
declared=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | sed '/^$/d' | sort -u)
echo "     Depends: $(field Depends)"
declares() { grep -qx -- "$1" <<<"$declared"; }

# owner_of <library path>: the installed package that ships it (/lib and /usr/lib are the
# same folder here, but dpkg knows each file under one of the two names only).
owner_of() {
    local path=$1 owner
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "${path/#\/usr\/lib\//\/lib\/}" 2>/dev/null ||
        dpkg -S "${path/#\/lib\//\/usr\/lib\/}" 2>/dev/null)
    sed -n '1s/:.*//p' <<<"$owner"
}

if [ -x "$program" ]; then
    run_paths=$(readelf -d "$program" | grep -E 'RPATH|RUNPATH')
    [ -z "$run_paths" ] && ok "no library search path of the build's own" || fail "library search path: $run_paths"

    linked=$(env -u LD_LIBRARY_PATH ldd "$program")
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    owners=()
    for library in $needed; do
        path=$(awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3 }' <<<"$linked")
        owner=""
        [ -n "$path" ] && owner=$(owner_of "$path")
        if [ -z "$owner" ]; then
            fail "$library: not found on the system or not from a package (ldd: ${path:-not found})"
            continue
        fi
        owners+=("$owner")
        declares "$owner" && ok "$library from $owner: declared" || fail "$library from $owner: not declared"
    done
    for package in "${essential[@]}"; do
        declares "$package" || fail "$package not declared"
    done
    for package in $declared; do
        case " ${owners[*]} ${loaded_at_run_time[*]} " in
        *" $package "*) ;;
        *) fail "$package declared, but the program neither links nor loads it" ;;
        esac
        case "$package" in
        *-dev | juce* | libgtest* | googletest*) fail "$package is a build dependency" ;;
        esac
    done
fi

# --- The unpacked program -------------------------------------------------------------
# Started by its path in the scratch folder, away from the build tree, with no library
# path: it must find everything it needs on the system.
start() {
    (cd "$scratch" && exec env -u LD_LIBRARY_PATH "$program" "$@") >"$scratch/run.log" 2>&1 &
    pid=$!
}
said() { sed 's/^/    /' "$scratch/run.log"; }
# The program takes SIGTERM over (as a request to close) a moment after its window
# shows: until then the signal ends the process at once.
catches_sigterm() {
    local mask
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    [ -n "$mask" ] && (((16#$mask >> (15 - 1)) & 1))
}

# Manual mode: the window appears, carries the class the desktop entry announces, and a
# request to stop (SIGTERM) closes it with no update run: 0.
start
if wait_until 30 window_shown; then
    ok "the window appears"
    class=$(xprop -id "$(main_window)" WM_CLASS 2>/dev/null)
    [[ "$class" == *"\"${wm_class:-}\""* ]] && ok "window class matches StartupWMClass=${wm_class:-}" ||
        fail "window class $class, desktop entry says StartupWMClass=${wm_class:-}"
    wait_until 10 catches_sigterm || fail "the program does not take SIGTERM over"
    kill -TERM "$pid"
    await_exit 10 "$pid"
    if [ "$exit_code" = 0 ]; then
        ok "SIGTERM in manual mode: exit code 0"
    else
        fail "SIGTERM in manual mode: exit code $exit_code, expected 0; the program said:"
        said
    fi
else
    await_exit 0 "$pid"
    fail "no window within 30 s (exit code $exit_code); the program said:"
    said
fi

# Automatic mode with no pedal attached: a failure, -1.
start --autoupdate
window_appears 30 "$pid" || fail "--autoupdate without a pedal: no window (a -1 proves nothing without it)"
await_exit 30 "$pid"
if [ "$exit_code" = 255 ]; then
    ok "--autoupdate without a pedal: exit code 255"
else
    fail "--autoupdate without a pedal: exit code $exit_code, expected 255; the program said:"
    said
fi

echo "$failures failure(s)"
exit $((failures > 0))
