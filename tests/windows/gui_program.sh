# Runs a Windows scenario only when the programs it starts are Windows GUI programs, as the
# shipped quillex.exe is: Windows treats a console program apart (it gets a console, and
# console control events where a GUI program gets none), so a scenario run on one would
# not show what users get.
# usage: gui_program.sh <objdump> <program.exe>... -- <command> [arguments...]
objdump=$1
shift
while [ "$1" != -- ]; do
    subsystem=$("$objdump" -p "$1" | grep '^Subsystem')
    case "$subsystem" in
    *"(Windows GUI)") echo "ok   $(basename "$1"), a Windows GUI program: $subsystem" ;;
    *)
        echo "FAIL $(basename "$1") is not a Windows GUI program: ${subsystem:-no Subsystem}"
        exit 1
        ;;
    esac
    shift
done
shift
exec "$@"
