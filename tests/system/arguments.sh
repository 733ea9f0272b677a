# The mode comes from the argument list as the program was given it: "--autoupdate" alone,
# in any letter case, starts the update by itself; any further argument, even an empty
# one that a script left behind, leaves it to the user's click. The simulated build
# refuses a setting it cannot take before it starts anything: a speed-up it cannot read
# must not turn into the real pace.
# usage (through session.sh): arguments.sh <quillex-simulated>
source "$(dirname "$0")/lib.sh"
program=$1

# mode_of <arguments...>: "automatic" when the update starts by itself, "manual" when the
# update button is offered instead. The program is then stopped.
mode_of() {
    run_program env QUILLEX_SIMULATED_SPEEDUP=25 "$program" "$@"
    if wait_until 30 eval 'has_line "$out" "status: Erasing old FW" || has_line "$out" "update button: enabled"'; then
        has_line "$out" "status: Erasing old FW" && echo automatic || echo manual
    else
        echo "neither"
    fi
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

expect "--autoupdate" automatic "$(mode_of --autoupdate)"
expect "--AutoUpdate" automatic "$(mode_of --AutoUpdate)"
expect "--autoupdate ''" manual "$(mode_of --autoupdate "")"
expect "--autoupdate x" manual "$(mode_of --autoupdate x)"
expect "'--autoupdate '" manual "$(mode_of "--autoupdate ")"
expect "no arguments" manual "$(mode_of)"

for setting in QUILLEX_SIMULATED_SPEEDUP=fast QUILLEX_SIMULATED_SPEEDUP=0 QUILLEX_PEDAL_COMES_BACK=maybe; do
    said=$(env "$setting" timeout 30 "$program" --autoupdate 2>&1)
    code=$?
    expect "$setting refused" 2 "$code"
    expect "  ...naming it" yes "$(grep -q "^${setting%%=*}:" <<<"$said" && echo yes)"
done
finish
