#!/usr/bin/env python3
"""numpy's in-process text-to-text conversion at n = 100, the figure the engine is compared with.

Reads the same kind of matrix the engine benchmark makes (four decimals, one row per line), then
times loadtxt, the outer-product scaling and savetxt with four decimals, for corr -> cov and
cov -> corr. Prints the median of many runs in milliseconds. Needs numpy (Debian: python3-numpy).
  /usr/bin/python3 bench/numpy_compare.py
"""
import io
import random
import statistics
import time

import numpy as np

N = 100
rng = random.Random(42)
corr_rows = []
for i in range(N):
    corr_rows.append(" ".join("1.0000" if i == j else f"{rng.randint(-9999, 9999) / 10000:.4f}"
                              for j in range(N)))
corr_text = "\r\n".join(corr_rows) + "\r\n"
sd_text = "".join(f"{1 + i % 17}.25\r\n" for i in range(N))


def corr_to_cov():
    r = np.loadtxt(io.StringIO(corr_text))
    sd = np.loadtxt(io.StringIO(sd_text))
    out = io.StringIO()
    np.savetxt(out, r * np.outer(sd, sd), fmt="%.4f", delimiter="   ")
    return out.getvalue()


cov_text = corr_to_cov()


def cov_to_corr():
    v = np.loadtxt(io.StringIO(cov_text))
    inv = 1 / np.sqrt(np.diag(v))
    c = v * np.outer(inv, inv)
    np.fill_diagonal(c, 1.0)
    out = io.StringIO()
    np.savetxt(out, c, fmt="%.4f", delimiter="   ")
    return out.getvalue()


for name, step in (("corr2cov", corr_to_cov), ("cov2corr", cov_to_corr)):
    for _ in range(20):
        step()
    times = []
    for _ in range(200):
        start = time.perf_counter()
        step()
        times.append(time.perf_counter() - start)
    print(f"numpy {name}/100: median {statistics.median(times) * 1e3:.3f} ms")
