#!/usr/bin/env bash
# zenthra-cli nearest beside R's Matrix::nearPD in the same run, on the hard input of a nearest
# correlation matrix (symmetric, values uniform in -1 to 1 printed to two decimals, about half the
# eigenvalues negative) at n = 100 and 1000, and on pairwise-complete correlations at n = 100:
# whole processes (hyperfine -N, start-up and reading included), in process (nearest_time and
# bench/nearpd_time.R, the first call and warm ones), the distance ||A - X||_F of each, and the
# peak memory of each process. Needs Debian's hyperfine, time, r-base-core and r-cran-matrix; the
# build folder needs ZENTHRA_BUILD_BENCH=ON.
#   bench/nearest_bench.sh [build folder]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(realpath "${1:-build}")/bin"
cli="$bin/zenthra-cli"
fixtures=tests/engine/fixtures/nearest
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The hard input at n = 1000, as tests/engine/fixtures/nearest/make_fixtures.R makes it at 100.
Rscript - "$work/uniform1000.txt" <<'R'
set.seed(3)
n <- 1000
x <- matrix(0, n, n)
x[lower.tri(x)] <- round(runif(n * (n - 1) / 2, -1, 1), 2)
x <- x + t(x)
diag(x) <- 1
write.table(formatC(x, format = "f", digits = 2), commandArgs(TRUE)[1], quote = FALSE,
            row.names = FALSE, col.names = FALSE)
R
cat > "$work/nearpd.R" <<'R'
suppressMessages(library(Matrix))
x <- as.matrix(read.table(commandArgs(TRUE)[1]))
dimnames(x) <- NULL
r <- suppressWarnings(nearPD(x, corr = TRUE))
write.table(format(as.matrix(r$mat), digits = 17), stdout(), quote = FALSE, row.names = FALSE,
            col.names = FALSE)
R

for input in "$fixtures/uniform100-input.txt" "$fixtures/pairwise100-input.txt"; do
  hyperfine -N --warmup 3 --runs 20 "$cli nearest --corr $input" \
    "Rscript $work/nearpd.R $input"
  "$bin/nearest_time" "$input" 20
  Rscript bench/nearpd_time.R "$input" 20
  Rscript bench/nearpd_time.R "$input" 5 --tight
done
# At n = 1000 nearPD takes minutes a call: one whole process of it, with its time and peak memory,
# and one call in process.
big="$work/uniform1000.txt"
hyperfine -N --runs 3 "$cli nearest --corr $big"
"$bin/nearest_time" "$big" 2
Rscript bench/nearpd_time.R "$big" 0
for command in "$cli nearest --corr $big" "Rscript $work/nearpd.R $big"; do
  echo "whole process, time and peak memory: $(/usr/bin/time -f '%e s, %M KiB' $command 2>&1 \
    >/dev/null | tail -1): ${command#"$bin/"}"
done
