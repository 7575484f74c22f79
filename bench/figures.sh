# shellcheck shell=bash
# For benchmarks that are shell scripts.

export LC_ALL=C.UTF-8
missed_figures=0

# Of the numbers on standard input.
median() {
    sort -g | awk '{ numbers[NR] = $1 } END { print numbers[int((NR + 1) / 2)] }'
}

# figure NAME EXPRESSION HIGHEST: prints a result beside its target.
figure() {
    awk -v name="$1" -v highest="$3" "BEGIN { value = $2 }"'
        BEGIN {
            missed = value > highest
            printf "%s: %.3g (at most %s)%s\n", name, value, highest, missed ? " MISSED" : ""
            exit missed
        }' || missed_figures=$((missed_figures + 1))
}

all_figures_met() {
    ((missed_figures == 0))
}
