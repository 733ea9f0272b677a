#!/usr/bin/env bash
# The end-to-end test on a real ALSA sequencer: boots Debian's kernel under qemu (software
# emulation; build machines have neither a sequencer device nor /dev/kvm) with this
# machine's root shared read-only, once per case of cases.sh, all cases at the same time,
# and reports each case with its wall time and figures. Fails naming every case that
# failed, with the end of its logs.
# usage: vm_test.sh [--pedal=<folder with kv48-pedal>] [--wine-prefix=<Wine prefix>]
#                   [--build=<build tree>] <folder with quillex or quillex.exe> <scratch folder> [case...]
# The pedal is looked for beside the updater unless given. The cases of the Windows
# updater (wine_*) run it under Wine in a copy of the given prefix, which is made on this
# machine beforehand (tools/wine-run <prefix> --start, then --stop) and must not change
# while the machines run. The cases that run the test suite inside (*suite_*) need the
# build tree, which they run the tests of as it lies on this machine. The logind cases
# (logind_*, logind.sh) boot the machine with systemd as its first process instead, and
# take a helper program from the build tree.
set -uo pipefail
pedal_bin='' wine_prefix='' build=''
while [ $# -gt 0 ]; do
    case "$1" in
    --pedal=*) pedal_bin=$(realpath "${1#--pedal=}") ;;
    --build=*) build=$(realpath "${1#--build=}") ;;
    --wine-prefix=*) wine_prefix=$(realpath "${1#--wine-prefix=}") ;;
    *) break ;;
    esac
    shift
done
bin=$(realpath "$1")
scratch=$2
shift 2
[ $# -gt 0 ] || set -- automatic manual never_back no_pedal
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${pedal_bin:=$bin}"

# One case lasts at most this long, boot to power-off; a case under Wine longer, for
# Wine's first session in the machine (about 100 s) and its slower programs. The manual
# case, the longest with one update, took 263 s alone and 346 s beside the rest of the
# suite.
case_bound_s=600
wine_case_bound_s=720
# The test suite's program-starting tests in the emulated machine (under Wine, after
# Wine's first session).
suite_case_bound_s=840
# Two updates cut short and two whole ones at the pedal's pace (about 90 s each, more
# when this machine is busy): 304 s alone and 387 s beside the rest of the suite.
second_run_case_bound_s=720
# The cases with systemd as the first process (logind_*): it brings up the system bus,
# logind and polkit (about 10 s), runs the case's script and powers off when it ends.
# Seven short updates at a scaled pace.
logind_case_bound_s=300
logind_boot="systemd.run=/run/vm/tests/vm/logind.sh systemd.run_success_action=poweroff"
logind_boot+=" systemd.run_failure_action=poweroff systemd.wants=systemd-logind.service"
# Each machine: two emulated processors (the programs' MIDI, transfer and X threads run
# side by side) and enough memory for an X server and two JUCE programs, more for Wine's
# services and the tmpfs that takes what Wine writes into its prefix. SMAP is off: with
# it, the emulation faults at the return to user mode of every Wine process (a kernel
# Oops that kills it); no other program here needs it.
machine=(-machine pc -accel tcg,thread=multi -cpu max,smap=off -smp 2)
memory_mb=1024
wine_memory_mb=2048
suite_memory_mb=2048

version=$(ls /lib/modules | sort -V | while read -r v; do [ -f "/boot/vmlinuz-$v" ] && echo "$v"; done | tail -n 1)
[ -n "$version" ] || { echo "no kernel with modules in /boot and /lib/modules"; exit 1; }

if [ -z "$wine_prefix" ]; then
    for name in "$@"; do
        [[ $name != wine_* ]] || { echo "case $name needs --wine-prefix"; exit 1; }
    done
elif [ ! -f "$wine_prefix/system.reg" ]; then
    echo "no Wine prefix in $wine_prefix"
    exit 1
fi
for name in "$@"; do
    [[ $name != *suite_* && $name != logind_* ]] || [ -f "$build/CTestTestfile.cmake" ] ||
        { echo "case $name needs --build=<a build tree>"; exit 1; }
done

rm -rf "$scratch"
mkdir -p "$scratch"
"$here/make_initramfs.sh" "$version" "$scratch/initramfs.gz" || { echo "cannot build the initramfs"; exit 1; }

boot() {
    local name=$1 results=$scratch/$1 began=$EPOCHREALTIME
    local bound=$case_bound_s memory=$memory_mb options="vm_case=$name vm_bin=$bin vm_pedal=$pedal_bin"
    if [[ $name == wine_* ]]; then
        bound=$wine_case_bound_s memory=$wine_memory_mb options+=" vm_wine_prefix=$wine_prefix"
    fi
    if [[ $name == *suite_* ]]; then
        bound=$suite_case_bound_s memory=$suite_memory_mb options+=" vm_build=$build"
    fi
    [[ $name != *second_run ]] || bound=$second_run_case_bound_s
    local first_process="vm_guest=$here/guest.sh $options"
    if [[ $name == logind_* ]]; then
        bound=$logind_case_bound_s
        first_process="vm_systemd=$(dirname "$here") vm_bin=$bin vm_build=$build vm_case=$name $logind_boot"
    fi
    mkdir -p "$results"
    timeout -k 10 "$bound" qemu-system-x86_64 "${machine[@]}" -m "$memory" \
        -kernel "/boot/vmlinuz-$version" -initrd "$scratch/initramfs.gz" \
        -append "console=ttyS0 panic=-1 quiet loglevel=4 clocksource=tsc tsc=reliable rdinit=/init $first_process" \
        -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
        -virtfs "local,path=$results,mount_tag=results,security_model=none,multidevs=remap" \
        -nic none -display none -vga none -monitor none -serial stdio -no-reboot >"$results/console.log" 2>&1
    awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }' >"$results/wall"
}

# An emulated machine that runs the updater's window keeps more than one of this
# machine's cores busy while the image goes out, and the pace as the pedal sees it shows
# every wait for a processor. So the cases that check only outcomes run first, beside
# whatever else the test suite runs; the paced one starts once they have sent their
# images (what is left of them, reconnecting, a screenshot, closing, is light). The test
# suite goes further and runs the paced case as a test of its own, alone (vm.paced).
first=() last=()
for name in "$@"; do
    case "$name" in
    automatic | usb_automatic | wine_automatic | wine_usb_automatic) last+=("$name") ;;
    *) first+=("$name") ;;
    esac
done

# True once every case given has sent its image or ended.
images_sent() {
    local name
    for name in "$@"; do
        [ -e "$scratch/$name/wall" ] || grep -q "restarting with SVN number" "$scratch/$name/pedal.log" 2>/dev/null ||
            return 1
    done
}

started=$SECONDS
machines=()
for name in "${first[@]}"; do
    boot "$name" &
    machines+=($!)
done
until images_sent "${first[@]}"; do sleep 1; done
for name in "${last[@]}"; do
    boot "$name" &
    machines+=($!)
done
wait "${machines[@]}"

failed=()
for name in "$@"; do
    results=$scratch/$name
    wall=$(cat "$results/wall")
    result=$(cat "$results/result" 2>/dev/null || echo "fail: the machine ended without a result")
    printf '%-14s %-5s %4s s  %s\n' "$name" "${result%%:*}" "$wall" "$(cat "$results/figures" 2>/dev/null)"
    if [ "$result" != pass ]; then
        failed+=("$name")
        echo "    ${result#fail: }"
        for log in guest.log pedal.log quillex.log console.log; do
            [ -s "$results/$log" ] && { echo "    --- $log (end)"; tail -n 15 "$results/$log" | sed 's/^/    /'; }
        done
    fi
done
echo "all machines done in $((SECONDS - started)) s"

[ ${#failed[@]} -eq 0 ] || { echo "failed VM cases: ${failed[*]}"; exit 1; }
