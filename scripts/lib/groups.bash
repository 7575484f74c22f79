# end_groups GROUP...: ends every process of the process groups named, children of children included, and waits
# for them: 10 s, after which what is left is killed.
end_groups() {
    local group waited=0
    for group; do
        kill -TERM -- -"$group" 2>/dev/null || true
    done
    for group; do
        while kill -0 -- -"$group" 2>/dev/null; do
            if ((waited++ == 100)); then
                kill -KILL -- "${@/#/-}" 2>/dev/null || true
            fi
            sleep 0.1
        done
    done
}
