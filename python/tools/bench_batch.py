#!/usr/bin/env python3
"""Speed-up of filtering many series on a thread pool: 1000 series of 10^4 elements through
super_smoother, with 1 worker and with more. Prints medians of repeated runs and their ratios.
bench_batch_threads.c filters the same batch from C threads, for comparison.

Usage: bench_batch.py [--rows 1000] [--length 10000] [--repeat 7] [--dtype float32]
"""

import argparse
import os
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import numpy as np  # noqa: E402

import seriesfilters as sf  # noqa: E402


def median_seconds(function, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, default=1000)
    parser.add_argument("--length", type=int, default=10_000)
    parser.add_argument("--repeat", type=int, default=7)
    parser.add_argument("--dtype", choices=["float32", "float64"], default="float32",
                        help="the rows' dtype; float64 rows are converted to float32 on the way")
    options = parser.parse_args()

    rng = np.random.default_rng(1)
    rows = (1000 + np.cumsum(rng.normal(size=(options.rows, options.length)), axis=1)).astype(
        options.dtype)
    cores = os.cpu_count() or 1
    counts = sorted({1, 2, 4, 8, cores} & set(range(1, cores + 1)))
    print(f"{options.rows} series of {options.length} elements ({options.dtype}), "
          f"super_smoother(20), {cores} cores, median of {options.repeat} runs")
    baseline = None
    for workers in counts:
        seconds = median_seconds(lambda: sf.super_smoother(rows, 20, workers=workers),
                                 options.repeat)
        baseline = baseline or seconds
        print(f"  workers {workers:3d}: {seconds * 1e3:8.1f} ms   speed-up {baseline / seconds:5.2f}")


if __name__ == "__main__":
    main()
