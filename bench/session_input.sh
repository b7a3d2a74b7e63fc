#!/usr/bin/env bash
# Writes the scripted session of bench/session.sh and
# tools/measurement/instruction_counts to standard output: COUNT
# calculations, every screen by digit and by letter, one item a line or
# several on one line, numbers of thirty shapes drawn from a fixed seed (the
# same session on every run); then Quit.
#
#   bench/session_input.sh COUNT
set -euo pipefail
awk -v count="${1:?usage: bench/session_input.sh COUNT}" 'BEGIN {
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
