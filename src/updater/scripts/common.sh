# Follows installer.sh or replace.sh, and runs it. Needs nothing beyond the base system.
# shellcheck shell=sh disable=SC2154

# Tells the player, with whatever the desktop has for that, and gives up.
fail() {
    caption='Zorv Launcher' text="Zorv Launcher update failed: $1"
    printf '%s\n' "$text" >&2
    if command -v zenity; then
        zenity --error --no-markup --title "$caption" --text "$text"
    elif command -v kdialog; then
        kdialog --title "$caption" --error "$text"
    elif command -v notify-send; then
        notify-send "$caption" "$text"
    elif command -v xmessage; then
        xmessage -center -title "$caption" "$text"
    fi >/dev/null 2>&1
    exit 1
}

must() {
    complaint=$("$@" 2>&1) || fail "$complaint"
}

start_program() {
    [ -x "$1" ] && setsid -f "$1"
}

# Prints the JSON object on the standard input with launcher.version set and all else as it stands. Fails for
# anything that is no JSON object.
with_version() {
    LC_ALL=C NEW_VERSION=$version awk '
        # Moves the pattern, and the blanks after it, from the start of the input to the output.
        function take(pattern) {
            if (!match(input, "^(" pattern ")")) return 0
            token = substr(input, 1, RLENGTH)
            match(substr(input, RLENGTH + 1), /^[ \t\r\n]*/)
            output = output substr(input, 1, length(token) + RLENGTH)
            input = substr(input, length(token) + RLENGTH + 1)
            return 1
        }
        function need(pattern) { if (!take(pattern)) exit 1 }

        function value() {
            if (take("[{]")) members("", "")
            else if (!take("[[]")) need(string "|" number "|true|false|null")
            else if (!take("[]]")) { do value(); while (take(",")); need("[]]") }
        }
        # The rest of an object, in which the member with this key, if one is given, becomes the replacement.
        function members(key, replacement,    count, found) {
            if (input !~ /^[}]/) do {
                count++
                need(string)
                if (token == key) { found = 1; need(":"); change(key, replacement) }
                else { need(":"); value() }
            } while (take(","))
            if (key != "" && !found) insert((count ? ", " : "") key ": " replacement)
            need("[}]")
        }
        function change(key, replacement,    before) {
            if (key == launcher && take("[{]")) return members(version, new_version)
            before = output
            value()
            match(output, /[ \t\r\n]*$/)
            output = before replacement substr(output, RSTART)
        }
        function insert(text) {
            match(output, /[ \t\r\n]*$/)
            output = substr(output, 1, RSTART - 1) text substr(output, RSTART)
        }
        function quoted(text,    code, escape, i, c, result) {
            for (code = 1; code < 32; code++) escape[sprintf("%c", code)] = sprintf("\\u%04x", code)
            escape["\""] = "\\\""
            escape["\\"] = "\\\\"
            for (i = 1; i <= length(text); i++) {
                c = substr(text, i, 1)
                result = result (c in escape ? escape[c] : c)
            }
            return "\"" result "\""
        }

        { input = input $0 "\n" }
        END {
            hex = "[0-9a-fA-F]"
            string = "\"([^\"\\\\\001-\037]|\\\\[\"\\\\/bfnrt]|\\\\u" hex hex hex hex ")*\""
            number = "-?(0|[1-9][0-9]*)([.][0-9]+)?([eE][-+]?[0-9]+)?"
            launcher = quoted("launcher")
            version = quoted("version")
            new_version = quoted(ENVIRON["NEW_VERSION"])

            sub(/^\357\273\277/, "", input)
            need("[ \t\r\n]*[{]")
            members(launcher, "{" version ": " new_version "}")
            if (input != "") exit 1
            printf "%s", output
        }'
}

# Sets launcher.version in the runtime configuration. Any failure leaves the file as it was.
save_version() {
    file=$(readlink -e -- "$config") || return
    draft=$file.updating
    # The copy gives the draft the permissions of the file.
    cp -p -- "$file" "$draft" && with_version <"$file" >"$draft" && sync -- "$draft" && mv -f -- "$draft" "$file"
    rm -f -- "$draft"
}

trap remove_leftovers EXIT

# A zombie has ended too, however long its parent takes to notice.
while grep -qs '^State:[[:space:]]*[A-WYt]' "/proc/$process_id/status"; do
    sleep 0.4
done
install_update
