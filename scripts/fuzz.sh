#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang and runs each for a while (default 60 seconds).
#   scripts/fuzz.sh [seconds]
# A crash, a sanitizer report or an exception other than the matrix library's own error stops
# the run with a non-zero exit code and leaves the input that caused it in the work folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
scripts/install-deps.sh
cmake --preset fuzz
cmake --build --preset fuzz

work="$(mktemp -d "${TMPDIR:-/tmp}/zenthra-fuzz.XXXXXX")"
for target in reader conversion; do
  echo "== ${target}_fuzz for ${seconds} s (work folder ${work}/${target})"
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  # New inputs go to the first folder, so the checked-in seeds stay as they are.
  build-fuzz/bin/${target}_fuzz \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=131072 -print_final_stats=1 \
    -artifact_prefix="$work/$target/artifacts/" \
    "$work/$target/corpus" "fuzz/corpus/$target"
done
rm -rf "$work"
