# R's Matrix::nearPD(x, corr = TRUE) in process on one matrix file, beside nearest_time: the first
# call and the median of further ones, with its iterations, whether it converged and its distance
# ||A - X||_F. With --tight, conv.tol = 1e-12 and maxit = 10000 (what the test fixtures use).
#   Rscript bench/nearpd_time.R FILE [CALLS] [--tight]      (Debian: r-base-core r-cran-matrix)
suppressMessages(library(Matrix))
args <- commandArgs(trailingOnly = TRUE)
x <- as.matrix(read.table(args[1]))
dimnames(x) <- NULL
calls <- if (length(args) > 1 && args[2] != "--tight") as.integer(args[2]) else 5
tight <- "--tight" %in% args
near <- function() {
  if (tight) nearPD(x, corr = TRUE, conv.tol = 1e-12, maxit = 10000)
  else suppressWarnings(nearPD(x, corr = TRUE))
}
cold <- system.time(result <- near())[["elapsed"]] * 1000
warm <- vapply(seq_len(calls), function(i) system.time(near())[["elapsed"]] * 1000, 0)
cat(sprintf("nearPD%s n=%d iterations=%d converged=%s distance=%.15g cold=%.1f ms warm median=%.1f ms (of %d)\n",
            if (tight) " (conv.tol 1e-12)" else "", nrow(x), result$iterations, result$converged,
            norm(x - as.matrix(result$mat), "F"), cold, if (calls > 0) median(warm) else NA,
            calls))
