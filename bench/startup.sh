#!/usr/bin/env bash
# Start-up: `printf '4\n' | quorvane` beside a C program that prints a prompt
# and reads one character (startup_floor). startup_timer runs both in turns,
# each on a pipe holding "4\n", and gives the median wall and processor time of
# each; this prints them and the ratios.
#
#   bench/startup.sh [build directory] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-500}
"$build/bench/startup_timer" "$runs" "$build/quorvane" "$build/bench/startup_floor" |
    awk '{ print; wall[NR] = $3; processor[NR] = $6 }
         END { printf "ratio: %.2f (wall), %.2f (processor)\n", wall[1] / wall[2], processor[1] / processor[2] }'
