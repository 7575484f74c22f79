# Updates Zorv Launcher by running its setup program.
# shellcheck shell=sh disable=SC2034
process_id=$1 setup=$2 config=$3 version=$4

install_update() {
    "$setup" /S || fail "The setup program ended with exit code $?"
    save_version
    start_program "${XDG_DATA_HOME:-$HOME/.local/share}/Programs/Zorv Launcher/ZorvLauncher"
}

remove_leftovers() {
    rm -f -- "$setup" "$0"
}
