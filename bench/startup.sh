#!/usr/bin/env bash
# Start-up: `printf '4\n' | quorvane` beside a C program that prints a prompt
# and reads one character (startup_floor), measured with hyperfine in
# alternating rounds so that both see the same load. Prints the median wall
# time of each, its mean processor time, and the ratios.
#
#   bench/startup.sh [build directory] [rounds] [runs a round]
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
runs=${3:-100}
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ((round = 0; round < rounds; round++)); do
    hyperfine --style none --warmup 10 --runs "$runs" --export-json "$work/round$round.json" \
        "printf '4\n' | $build/quorvane" "printf '4\n' | $build/bench/startup_floor" >/dev/null 2>"$work/warnings"
done
# Every run's wall time, then the median of each command over all rounds;
# beside it the mean processor time (user and system), which the load of
# other processes disturbs less.
python3 - "$work"/round*.json <<'PYTHON'
import json, statistics, sys
times, processor = {}, {}
for name in sys.argv[1:]:
    for result in json.load(open(name))["results"]:
        times.setdefault(result["command"], []).extend(result["times"])
        processor.setdefault(result["command"], []).append(result["user"] + result["system"])
medians = [statistics.median(values) * 1000 for values in times.values()]
means = [statistics.mean(values) * 1000 for values in processor.values()]
for command, median, mean in zip(times, medians, means):
    print(f"{command}: median {median:.3f} ms over {len(times[command])} runs, processor {mean:.3f} ms")
print(f"ratio: {medians[0] / medians[1]:.2f} (wall), {means[0] / means[1]:.2f} (processor)")
PYTHON
