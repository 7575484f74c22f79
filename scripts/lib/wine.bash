# Running the Windows build under Wine, sourced by the scripts that do. WINEPREFIX must be set.

# Wine maps file names through the locale. Its .NET and browser add-ons would be asked for in a dialog. Its
# debugger, which it starts for a crash, would end the crashed program with status 0. Qt writes its warnings
# where a program with a window has no console, unless told to write them to standard error.
export LC_ALL=C.UTF-8 WINEDEBUG=-all QT_FORCE_STDERR_LOGGING=1
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe,winedbg.exe='

# A new prefix, made whole or not at all. Node.js refuses to start on the Windows 7 that it first reports, so the
# whole machine is made Windows 10, as its registry tells every program that asks.
# Under load, Wine has failed to make one without a word; its errors, which the tests leave out, are kept to
# be told then, and it is made once more.
make_prefix() {
    local log=$WINEPREFIX.log
    rm -rf "$WINEPREFIX"
    if WINEDEBUG=fixme-all wineboot --init >"$log" 2>&1 &&
        WINEDEBUG=fixme-all wine winecfg /v win10 >>"$log" 2>&1 &&
        wineserver --wait >>"$log" 2>&1; then
        own_user_folders
        prefix_recipe >"$WINEPREFIX/made-for"
        return 0
    fi
    echo "Making Wine's prefix $WINEPREFIX failed; what Wine said:" >&2
    cat "$log" >&2
    wineserver --kill 2>/dev/null || true
    wineserver --wait || true
    return 1
}

# Wine links the user's Desktop, Documents, Downloads and the like to the Unix user's own folders, which every
# prefix would then share with the others and with the person at the machine: each gets folders of its own.
own_user_folders() {
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        [[ -L $link ]] || continue
        rm "$link"
        mkdir "$link"
    done
}

# What a prefix is made by: the version of Wine, and how this file makes it.
prefix_recipe() {
    wine --version
    sha256sum <"${BASH_SOURCE[0]}"
}

# Makes the prefix unless it is there.
ensure_prefix() {
    # One made otherwise would be brought up to date by each program that it is copied for, or lack a step.
    [[ $(cat "$WINEPREFIX/made-for" 2>/dev/null) == "$(prefix_recipe)" ]] && return 0
    make_prefix || { echo "Making it again, once." >&2 && make_prefix; }
}
