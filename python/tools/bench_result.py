#!/usr/bin/env python3
"""What a plain call pays beyond the filter, every filter in one run: a call that makes its
result (sf.super_smoother(x, 20)) against the same call into a given array (out=), and a float64
input against a float32 one (the same values, both making their result), for one series of each
size, and for tables of 100 series of 10^4 (a 2-D array, one series per row, and a pandas
DataFrame of one series per column, each column in one piece as pandas holds a frame it read). Each pair runs in alternation, round by
round, and the figure is the median over the rounds of the ratio of the two ways' times, so that
the machine's other load falls on both.

Usage: bench_result.py [--sizes 100 100000 1000000] [--rounds 21] [--filters NAME ...]
                       [--nan skip|propagate] [--no-tables]
Runs with the package that Python imports (installed, or PYTHONPATH=<build>/python).
"""

import argparse
import statistics
import time

import numpy as np

import seriesfilters as sf


def seconds(function, calls):
    start = time.perf_counter()
    for _ in range(calls):
        function()
    return (time.perf_counter() - start) / calls


def paired(first, second, rounds, calls):
    """Median per-call times of both ways and the median of their per-round ratio."""
    times = [], []
    for _ in range(rounds):
        times[0].append(seconds(first, calls))
        times[1].append(seconds(second, calls))
    ratio = statistics.median(b / a for a, b in zip(*times))
    return statistics.median(times[0]), statistics.median(times[1]), ratio


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sizes", type=int, nargs="+", default=[100, 100_000, 1_000_000])
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--filters", nargs="+")
    parser.add_argument("--nan", choices=["skip", "propagate"], default="skip")
    parser.add_argument("--no-tables", action="store_true")
    options = parser.parse_args()
    nan = options.nan
    if not sf.compiled():
        print("note: no compiled module; the ctypes path is measured")
    chosen = [f for f in sf.filters() if not options.filters or f.name in options.filters]
    print("ratios: new result / out=, and float64 / float32 input (both new results); "
          f"median of {options.rounds} paired rounds, nan={nan!r}")
    print(f"{'filter':22} {'n':>8} {'out= us':>10} {'new us':>10} {'new/out':>8} "
          f"{'f64 us':>10} {'f64/f32':>8}")
    for size in options.sizes:
        rng = np.random.default_rng(1)
        walk64 = 100 + np.cumsum(rng.normal(size=size))
        walk32 = walk64.astype(np.float32)
        out = np.empty(size, dtype=np.float32)
        calls = max(1, 2_000_000 // (size + 2000))
        for described in chosen:
            function = getattr(sf, described.name)
            typical = described.typical
            given, new, ratio = paired(lambda: function(walk32, *typical, nan=nan, out=out),
                                       lambda: function(walk32, *typical, nan=nan),
                                       options.rounds, calls)
            _, wide, wide_ratio = paired(lambda: function(walk32, *typical, nan=nan),
                                         lambda: function(walk64, *typical, nan=nan),
                                         options.rounds, calls)
            print(f"{described.name:22} {size:8} {given * 1e6:10.2f} {new * 1e6:10.2f} "
                  f"{ratio:8.3f} {wide * 1e6:10.2f} {wide_ratio:8.3f}")
    if options.no_tables:
        return
    import pandas as pd

    rows = 100 + np.cumsum(np.random.default_rng(1).normal(size=(100, 10_000)), axis=1)
    tables = [("2-D rows", rows, rows.astype(np.float32)),
              ("DataFrame", pd.DataFrame(rows.T), pd.DataFrame(rows.T.astype(np.float32)))]
    print(f"100 series of 10^4, float64 / float32 input; median of {options.rounds} paired "
          f"rounds, nan={nan!r}")
    print(f"{'filter':22} {'table':10} {'f32 ms':>8} {'f64 ms':>8} {'f64/f32':>8}")
    for described in chosen:
        function = getattr(sf, described.name)
        for label, wide, narrow in tables:
            narrow_time, wide_time, ratio = paired(
                lambda: function(narrow, *described.typical, nan=nan),
                lambda: function(wide, *described.typical, nan=nan), options.rounds, 3)
            print(f"{described.name:22} {label:10} {narrow_time * 1e3:8.2f} "
                  f"{wide_time * 1e3:8.2f} {ratio:8.3f}")


if __name__ == "__main__":
    main()
