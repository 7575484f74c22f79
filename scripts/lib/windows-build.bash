# Sourced first by the scripts that build for Windows in the root that scripts/windows-root makes, after they
# name what they build in building and their default number of jobs in jobs: reads --jobs N, refuses to run
# outside the root, and gives them the fetching of Debian's sources, the caches and quietly.
source "$(dirname "${BASH_SOURCE[0]}")/debian-sources.bash"
source "$(dirname "${BASH_SOURCE[0]}")/caches.bash"

script=scripts/$(basename "$0")
if [[ ${1:-} == --jobs ]]; then
    jobs=${2:?usage: $script [--jobs N]}
fi
[[ -f /.packages ]] || {
    echo "$script runs in the Windows build's root: scripts/windows-root run $script" >&2
    exit 1
}

# quietly COMMAND...: runs a build command with its output in $log, which is shown in part if the command
# fails and kept in the cache folder under its own name, since builds that run side by side each fail apart.
quietly() {
    if ! "$@" >>"$log" 2>&1; then
        local kept
        kept=$cache/failed-$(basename "$log")
        tail -n 40 "$log" >&2
        cp "$log" "$kept"
        echo "Building $building failed; the whole log is in $kept" >&2
        exit 1
    fi
}
