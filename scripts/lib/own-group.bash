# Sourced first by a script whose steps run long: runs the script again in a process group of its own and
# waits for it, so that a stop sent to the process that was started ends the script and everything it started.
# Bash acts on a signal only once its current command ends, and a step's children would outlive it; a shell
# that only waits acts at once.
if [[ ${ZORV_OWN_GROUP:-} != "$PPID" ]]; then
    ZORV_OWN_GROUP=$$ setsid "$0" "$@" <&0 &
    own_group=$!
    source "$(dirname "${BASH_SOURCE[0]}")/groups.bash"
    # Its own clean-up, a Wine server's end among it, is given time.
    end_own_group() {
        trap - TERM INT HUP
        end_groups "$own_group"
        exit "$1"
    }
    trap 'end_own_group 143' TERM
    trap 'end_own_group 129' HUP
    trap 'end_own_group 130' INT
    status=0
    wait "$own_group" || status=$?
    exit $status
fi
unset ZORV_OWN_GROUP
# Stopped with its group, it still clears up after itself.
trap 'exit 143' TERM
trap 'exit 129' HUP
trap 'exit 130' INT
