# Sourced first by the scripts that build for Windows in the root that scripts/windows-root makes, after they
# name what they build in building and their default number of jobs in jobs: reads --jobs N, refuses to run
# outside the root, and gives them the fetching of Debian's sources, their cache entry and quietly.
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

# start_cached_build NAME MANIFEST: the script's entry in the cache NAME, keyed by a digest of the script, this
# file, the one that fetches the sources, every package of the root with its version and MANIFEST (the source
# versions and what else goes in), so a change to any of them builds anew. An entry that is complete is linked
# as build/NAME, where the mingw preset looks, whatever it superseded is removed once nothing uses it, and the
# script ends. Otherwise the build happens in $scratch, a folder beside the cache that finish_cached_build
# renames into place whole, so that a killed build leaves nothing that passes as finished: when the script
# ends, end_own_build (which a script that starts builds of its own defines) goes first, then the folder.
end_own_build() { :; }
start_cached_build() {
    cached_name=$1
    key=$(key_of "$0" scripts/lib/windows-build.bash scripts/lib/debian-sources.bash /.packages <<<"$2")
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/zorv/$cached_name
    prefix=$cache/$key
    if [[ -f $prefix/.complete ]]; then
        link_cached_build
        prune_cache "$cache" "$prefix"
        exit 0
    fi
    mkdir -p "$cache"
    scratch=$(mktemp -d "$cache/.making-$key.XXXXXX")
    trap 'end_own_build; rm -rf "$scratch"' EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    # Paths in the scratch folder, which is new each time, then count as the same for the compiler's cache.
    export CCACHE_BASEDIR=$scratch
    out=$scratch/out
    log=$scratch/build.log
    started=$SECONDS
}

link_cached_build() {
    mkdir -p build
    ln -sfn "$prefix" "build/$cached_name"
}

# finish_cached_build: puts what the build left in $out in place as the complete entry.
finish_cached_build() {
    touch "$out/.complete"
    # Another checkout may have finished the same entry meanwhile.
    mv --no-target-directory "$out" "$prefix" 2>/dev/null || [[ -f $prefix/.complete ]]
    link_cached_build
    prune_cache "$cache" "$prefix"
    echo "Built $building in $((SECONDS - started))s, into $prefix" >&2
}
