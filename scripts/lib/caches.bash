# The caches that the Windows build keeps outside the work tree, sourced by the scripts that make and use them.
# Each cache folder holds one entry for each key, named for it; an entry is made in a scratch folder beside it
# and renamed into place whole, with a file named .complete inside, so that nothing partial passes as made.
# Every checkout of the machine shares them, so a build holds a shared lock on each entry that it uses
# (ENTRY.lock beside it), and an entry is removed only under an exclusive lock that nobody else holds.
source "$(dirname "${BASH_SOURCE[0]}")/groups.bash"

# key_of NAME...: a digest of the named files' contents and of standard input, which names everything else
# that goes in.
key_of() {
    { cat "$@" && cat; } | sha256sum | cut -c1-16
}

# use_cache ENTRY: holds a shared lock on ENTRY for as long as the calling shell lives, and fails unless ENTRY is
# complete once it is held, since a prune may have taken it between a look and the lock. The descriptors are
# kept in cache_locks, for what starts a program that outlives this shell to close.
cache_locks=()
use_cache() {
    local fd
    exec {fd}>>"$1.lock"
    flock --shared "$fd"
    cache_locks+=("$fd")
    [[ -f $1/.complete ]]
}

# Closes this shell's own descriptors of the locks, which the shell that took them keeps holding: a lock lasts
# while any descriptor of it is open, and a server left running would hold it for ever.
close_cache_locks() {
    local fd
    for fd in "${cache_locks[@]}"; do
        exec {fd}>&-
    done
    cache_locks=()
}

# prune_cache FOLDER ENTRY [COMMAND...]: removes, with COMMAND before rm where given, each entry of FOLDER that
# was made before ENTRY, its successor, unless a build holds it; one that is held is removed by a later call.
# Scratch folders of makes that were killed outright, a day old, go too.
prune_cache() {
    local folder=$1 entry=$2 other
    shift 2
    [[ -f $entry/.complete ]] || return 0
    for other in "$folder"/*; do
        [[ -d $other && ! -L $other && $other != "$entry" ]] || continue
        [[ ! $other/.complete -nt $entry/.complete ]] || continue
        (
            exec {lock}>>"$other.lock"
            flock --exclusive --nonblock "$lock" || exit 0
            echo "Removing the superseded cache $other" >&2
            # The cache just made or reused stands whether or not the old one could go.
            if "$@" rm -rf "$other"; then
                rm -f "$other.lock"
            else
                echo "Could not remove all of $other; remove it by hand to free its room." >&2
            fi
        )
    done
    find "$folder" -maxdepth 1 -name '.making-*' -mmin +1440 -exec "$@" rm -rf {} + ||
        echo "Could not remove all of the old scratch folders in $folder; remove them by hand." >&2
}
