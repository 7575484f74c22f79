# Updates Zorv Launcher by replacing its executable.
# shellcheck shell=sh disable=SC2034
process_id=$1 source=$2 target=$3 config=$4 version=$5

install_update() {
    backup=$target.previous
    must rm -f -- "$backup"
    if [ -e "$target" ]; then
        must mv -f -- "$target" "$backup"
    fi
    if ! complaint=$(mv -f -- "$source" "$target" 2>&1); then
        if [ -e "$backup" ]; then
            mv -f -- "$backup" "$target"
        fi
        fail "$complaint"
    fi
    must rm -f -- "$backup"
    save_version
    start_program "$target" || fail "Cannot start $target"
}

remove_leftovers() {
    rm -f -- "$0"
}
