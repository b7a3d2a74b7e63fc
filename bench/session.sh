#!/usr/bin/env bash
# The scripted session: a well-formed session of many calculations through the
# calculator with its output to /dev/null, beside the floor (session_floor)
# in the same run. Prints the median time of each, calculations per second,
# the ratio, the calculator's peak resident memory at several lengths, and the
# instructions each executes for a quarter of the session (callgrind: the same
# count in every run, however loaded the machine is).
#
#   bench/session.sh [build directory] [calculations] [runs]
set -euo pipefail
build=${1:-build}
calculations=${2:-200000}
runs=${3:-5}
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

# Prints the wall time of one run in seconds.
time_one() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    awk -v start="$start" -v end="$EPOCHREALTIME" 'BEGIN { printf "%.6f\n", end - start }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

generate "$calculations" >"$work/session"
bytes=$("$program" <"$work/session" | wc -c)
echo "session: $calculations calculations, $(wc -c <"$work/session") bytes in, $bytes bytes out"

for ((i = 0; i < runs; i++)); do
    time_one "$program" <"$work/session" >>"$work/program_times"
    time_one "$floor" "$bytes" <"$work/session" >>"$work/floor_times"
done
program_time=$(median <"$work/program_times")
floor_time=$(median <"$work/floor_times")
awk -v p="$program_time" -v f="$floor_time" -v n="$calculations" -v runs="$runs" 'BEGIN {
    printf "calculator: %.3f s, %.0f calculations/s (median of %d)\n", p, n / p, runs
    printf "floor:      %.3f s, %.0f calculations/s (median of %d)\n", f, n / f, runs
    printf "ratio:      %.2f times the floor\n", p / f
}'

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
