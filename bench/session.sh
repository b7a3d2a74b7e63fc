#!/usr/bin/env bash
# The scripted session: a well-formed session of many calculations through the
# calculator with its output to /dev/null, beside the floor (session_floor)
# in the same run. Prints the median wall and processor time of each,
# calculations per second, the ratio, the calculator's peak resident memory at
# several lengths, and the instructions each executes for a quarter of the
# session (callgrind: the same count in every run, however loaded the machine
# is).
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

# Writes a session of $1 calculations: every screen, by digit and by letter,
# one item a line or several on one line, numbers of every shape; then Quit.
generate() {
    awk -v count="$1" 'BEGIN {
        seed = 12345
        split("1 2 3 C P T", choices, " ")
        split("2 -3.5 .5 5. 1e-3 2.5E+1 12345678 0.000123 3.14159 12.5664 -28.2743 +7 " \
              "16777217 999999.5 -0 1.17549e-38 3.40282e38 1e39 -1e-39 0.1000000000000001 " \
              "123456789012345678 6.02214076e23 1e-310 7 42 0.5 100 1e5 -9.75 8e-7", shapes, " ")
        for (i = 0; i < count; i++) {
            choice = choices[1 + next_random() % 6]
            numbers = (choice == "1" || choice == "C") ? 1 : 2
            line = choice
            for (n = 0; n < numbers; n++) {
                number = shapes[1 + next_random() % 30]
                line = line (next_random() % 2 ? " " : "\n") number
            }
            print line
        }
        print "4"
    }
    function next_random() { seed = (seed * 16807) % 2147483647; return seed }'
}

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

# Instructions executed, a quarter of the session through each (callgrind).
if ! command -v valgrind >/dev/null; then
    echo "instructions: needs valgrind (apt-get install valgrind)"
    exit 0
fi
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "$@" >/dev/null 2>&1
    awk '$1 == "summary:" { print $2 }' "$work/callgrind"
}
generate $((calculations / 4)) >"$work/part"
part_bytes=$("$program" <"$work/part" | wc -c)
program_instructions=$(instructions "$program" <"$work/part")
floor_instructions=$(instructions "$floor" "$part_bytes" <"$work/part")
awk -v p="$program_instructions" -v f="$floor_instructions" -v n=$((calculations / 4)) 'BEGIN {
    printf "instructions, %d calculations: calculator %.1f million, floor %.1f million, ratio %.3f\n", n, p / 1e6, f / 1e6, p / f
}'
