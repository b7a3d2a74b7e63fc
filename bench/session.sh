#!/usr/bin/env bash
# The scripted session: a well-formed session of many calculations through the
# calculator with its output to /dev/null, beside the floor (session_floor)
# in the same run. Prints the median wall and processor time of each,
# calculations per second, the ratio, the calculator's peak resident memory at
# several lengths, and the instructions each executes for a quarter of the
# session (tools/measurement/instruction_counts, which fails above its
# bounds).
#
#   bench/session.sh [build directory] [calculations] [runs] [program...]
#
# Each further program (another build of the calculator, say one without a
# change) runs the same session in the same rounds: every round runs each
# program once, the order turning from round to round, so that all see the
# same load. For each, the median of its time divided by the calculator's in
# the same round is printed: the figure by which a change is judged.
set -euo pipefail
build=${1:-build}
calculations=${2:-200000}
runs=${3:-5}
others=("${@:4}")
program=$build/quorvane
floor=$build/bench/session_floor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes the session of $1 calculations (bench/session_input.sh).
generate() { "$(dirname "$0")/session_input.sh" "$1"; }

# Prints the wall time and the processor time (user and system) of one run in
# seconds.
time_one() {
    local TIMEFORMAT='%3R %3U %3S'
    { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

generate "$calculations" >"$work/session"
bytes=$("$program" <"$work/session" | wc -c)
echo "session: $calculations calculations, $(wc -c <"$work/session") bytes in, $bytes bytes out"

# One round: the calculator, the floor and each further program once, starting
# one later in the list each round. times.N holds program N's "wall processor"
# per round (0 the calculator, 1 the floor).
commands=("$program" "$floor" "${others[@]}")
for ((i = 0; i < runs; i++)); do
    for ((k = 0; k < ${#commands[@]}; k++)); do
        which=$(((i + k) % ${#commands[@]}))
        if [ "$which" -eq 1 ]; then
            time_one "$floor" "$bytes" <"$work/session" >>"$work/times.1"
        else
            time_one "${commands[which]}" <"$work/session" >>"$work/times.$which"
        fi
    done
done
column() { awk -v c="$1" '{ print $c }' "$2"; }
program_time=$(column 1 "$work/times.0" | median)
floor_time=$(column 1 "$work/times.1" | median)
program_processor=$(column 2 "$work/times.0" | median)
floor_processor=$(column 2 "$work/times.1" | median)
awk -v p="$program_time" -v f="$floor_time" -v pp="$program_processor" -v fp="$floor_processor" \
    -v n="$calculations" -v runs="$runs" 'BEGIN {
    printf "calculator: %.3f s, %.0f calculations/s; processor %.3f s (medians of %d)\n", p, n / p, pp, runs
    printf "floor:      %.3f s, %.0f calculations/s; processor %.3f s (medians of %d)\n", f, n / f, fp, runs
    printf "ratio:      %.2f times the floor (processor: %.2f)\n", p / f, pp / fp
}'
for ((k = 2; k < ${#commands[@]}; k++)); do
    wall=$(paste -d ' ' "$work/times.$k" "$work/times.0" | awk '{ print $1 / $3 }' | median)
    processor=$(paste -d ' ' "$work/times.$k" "$work/times.0" | awk '{ print $2 / $4 }' | median)
    awk -v name="${commands[k]}" -v w="$wall" -v p="$processor" -v t="$(column 1 "$work/times.$k" | median)" 'BEGIN {
        printf "%s: %.3f s; %.4f times the calculator in the same round (processor: %.4f)\n", name, t, w, p
    }'
done

# Peak resident memory: the same at a quarter, a half and the whole length.
if [ -x /usr/bin/time ]; then
    for part in 4 2 1; do
        generate $((calculations / part)) >"$work/part"
        kib=$(/usr/bin/time -f %M "$program" <"$work/part" 2>&1 >/dev/null)
        echo "peak resident memory, $((calculations / part)) calculations: $kib KiB"
    done
else
    echo "peak resident memory: needs GNU time (apt-get install time)"
fi

# Instructions executed, a quarter of the session through the calculator and
# through the floor, and the start-up beside its C floor (callgrind; the
# bounds and the figures of docs/performance.md).
if ! command -v valgrind >/dev/null; then
    echo "instructions: needs valgrind (apt-get install valgrind)"
    exit 0
fi
"$(dirname "$0")/../tools/measurement/instruction_counts" "$build" $((calculations / 4))
