#!/usr/bin/env bash
# The shipped program holds nothing of the simulated pedal and reads none of the
# simulated build's settings: no symbol of the pedal's code, no QUILLEX_ variable name.
# usage: shipped_contents.sh <quillex> <quillex-simulated>
set -u
shipped=$1 simulated=$2
failures=0

pedal_symbols() { nm -C "$1" | grep -cE ' pedal::'; }
setting_names() { strings "$1" | grep -c 'QUILLEX_'; }

# The simulated build shows what the checks look for, so that they cannot pass vacuously.
[ "$(pedal_symbols "$simulated")" -gt 0 ] || { echo "FAIL no pedal symbols found even in the simulated build"; failures=$((failures + 1)); }
[ "$(setting_names "$simulated")" -gt 0 ] || { echo "FAIL no setting names found even in the simulated build"; failures=$((failures + 1)); }

count=$(pedal_symbols "$shipped")
[ "$count" -eq 0 ] && echo "ok   no symbol of the simulated pedal" || { echo "FAIL $count symbols of the simulated pedal"; nm -C "$shipped" | grep -E ' pedal::' | head -5; failures=$((failures + 1)); }
count=$(setting_names "$shipped")
[ "$count" -eq 0 ] && echo "ok   no QUILLEX_ setting" || { echo "FAIL $count QUILLEX_ names"; failures=$((failures + 1)); }
exit "$failures"
