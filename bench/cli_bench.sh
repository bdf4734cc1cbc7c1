#!/usr/bin/env bash
# Whole-process time of zenthra-cli at n = 100, measured with hyperfine (Debian: hyperfine), beside
# the floor: floor_process, the least a process converting the same two files can do. Then the
# peak memory of each (/usr/bin/time, Debian: time). The build folder needs ZENTHRA_BUILD_BENCH=ON.
#   bench/cli_bench.sh [build folder]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(realpath "${1:-build}")/bin"
cli="$bin/zenthra-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A valid 100 by 100 correlation matrix (0.5 to the power |i - j|) and standard deviations 1 to
# 10.9, as a user would paste them: four decimals, one row per line.
python3 - "$work" <<'PY'
import sys
n, work = 100, sys.argv[1]
with open(f"{work}/corr.txt", "w") as f:
    for i in range(n):
        f.write(" ".join(f"{0.5 ** abs(i - j):.4f}" for j in range(n)) + "\n")
with open(f"{work}/sd.txt", "w") as f:
    for i in range(n):
        f.write(f"{1 + i / 10:.4f}\n")
PY
"$cli" corr2cov --corr "$work/corr.txt" --sd "$work/sd.txt" > "$work/cov.txt"

hyperfine -N --warmup 20 --runs 200 \
  "$bin/floor_process $work/corr.txt $work/sd.txt" \
  "$cli corr2cov --corr $work/corr.txt --sd $work/sd.txt" \
  "$cli cov2corr --cov $work/cov.txt"
# The same commands in turns, round by round: on a shared machine whose speed drifts, the ratios
# of these medians are the figures to compare.
"$bin/interleaved" 500 -- "$bin/floor_process" "$work/corr.txt" "$work/sd.txt" \
  -- "$cli" corr2cov --corr "$work/corr.txt" --sd "$work/sd.txt" \
  -- "$cli" cov2corr --cov "$work/cov.txt"
for command in "$bin/floor_process $work/corr.txt $work/sd.txt" \
  "$cli corr2cov --corr $work/corr.txt --sd $work/sd.txt" "$cli cov2corr --cov $work/cov.txt"; do
  echo "peak memory $(/usr/bin/time -f %M $command 2>&1 >/dev/null | tail -1) KiB: ${command#"$bin/"}"
done
