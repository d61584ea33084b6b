#!/usr/bin/env python3
"""The binding's costs, all measured in one run: a call on a short series against a bare ctypes
call, and a batch of many series on 1, 2, 4 and 8 workers against the previous binding's
row-by-row path (one ctypes call per row) and against the C many-series driver
(bench_many_threads.c) on the same thread counts, both into a new result and into a reused one
(out=, as the C driver does), and a DataFrame of float64 columns with and without a grid.
Prints medians and ratios.

Usage: bench_binding.py [--rows 1000] [--length 10000] [--repeat 7]
                        [--c-driver /tmp/bench_many_threads]
Runs with the package that Python imports (installed, or PYTHONPATH=<build>/python).
"""

import argparse
import re
import statistics
import subprocess
import timeit

import numpy as np

from timing import median_seconds
import seriesfilters as sf
from seriesfilters import _ctypes_path, _engine


def per_call_microseconds(statement, names, repeat, number=20000):
    runs = timeit.repeat(statement, globals=names, number=number, repeat=repeat)
    return statistics.median(runs) / number * 1e6


def row_by_row(rows, period):
    """The previous binding's path with one worker: NaN fill, then one export call per row."""
    function = _ctypes_path.export("SuperSmoother")
    output = np.empty(rows.shape, dtype=np.float32)
    output.fill(np.nan)
    count = rows.shape[1]
    source, target = rows.ctypes.data, output.ctypes.data
    for row in range(rows.shape[0]):
        function(source + row * count * 4, period, count, target + row * count * 4)
    return output


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, default=1000)
    parser.add_argument("--length", type=int, default=10_000)
    parser.add_argument("--repeat", type=int, default=7)
    parser.add_argument("--c-driver", help="the compiled bench_many_threads.c")
    options = parser.parse_args()
    if not sf.compiled():
        print("note: no compiled module; the ctypes path is measured")

    short = np.random.default_rng(1).normal(size=100).astype(np.float32)
    out = np.empty_like(short)
    bare = _ctypes_path.export("SuperSmoother")
    names = {"sf": sf, "short": short, "bare": bare, "px": short.ctypes.data,
             "py": out.ctypes.data, "out": out}
    bare_us = per_call_microseconds("bare(px, 20, 100, py)", names, options.repeat)
    call_us = per_call_microseconds("sf.super_smoother(short, 20)", names, options.repeat)
    with _engine.ctypes_path():
        ctypes_us = per_call_microseconds("sf.super_smoother(short, 20)", names, options.repeat,
                                          number=2000)
    out_us = per_call_microseconds("sf.super_smoother(short, 20, out=out)", names,
                                   options.repeat)
    print(f"one call on 100 float32 elements (median of {options.repeat} runs):")
    print(f"  bare ctypes call     {bare_us:6.2f} us")
    print(f"  sf.super_smoother    {call_us:6.2f} us   ({call_us / bare_us:.2f} x the bare call)")
    print(f"  the same, out=       {out_us:6.2f} us   ({out_us / bare_us:.2f} x the bare call)")
    print(f"  on the ctypes path   {ctypes_us:6.2f} us")

    rng = np.random.default_rng(1)
    rows = (1000 + np.cumsum(rng.normal(size=(options.rows, options.length)), axis=1)).astype(
        np.float32)
    print(f"{options.rows} series of {options.length} float32 elements, super_smoother(20), "
          f"median of {options.repeat} runs:")
    baseline = median_seconds(lambda: row_by_row(rows, 20), options.repeat)
    print(f"  previous row-by-row path, 1 worker: {baseline * 1e3:8.2f} ms")
    c_times = {}
    if options.c_driver:
        library = sf.stream.library_path()
        run = subprocess.run([options.c_driver, library, str(options.rows),
                              str(options.length), str(options.repeat)],
                             capture_output=True, text=True, check=True)
        c_times = {int(t): float(ms) / 1e3
                   for t, ms in re.findall(r"threads (\d+):\s+([0-9.]+) ms", run.stdout)}
    reused = np.empty_like(rows)
    reused.fill(0)
    for workers in (1, 2, 4, 8):
        for label, keywords in [("new result", {}), ("out=     ", {"out": reused})]:
            seconds = median_seconds(
                lambda: sf.super_smoother(rows, 20, workers=workers, **keywords), options.repeat)
            line = (f"  workers {workers}, {label}: {seconds * 1e3:7.2f} ms  "
                    f"{baseline / seconds:5.1f} x the row-by-row path")
            if workers in c_times:
                line += f", {seconds / c_times[workers]:.2f} x the C driver"
            print(line)
        if workers in c_times:
            print(f"  threads {workers}, C driver:   {c_times[workers] * 1e3:7.2f} ms")

    import pandas as pd

    walks = rows.T.astype(np.float64)  # float64 columns, as pandas holds closes
    frame = pd.DataFrame(walks, columns=[f"S{k}" for k in range(options.rows)])
    print(f"a DataFrame of {options.rows} float64 columns x {options.length} rows:")
    for workers in (1, 8):
        seconds = median_seconds(lambda: sf.super_smoother(frame, 20, workers=workers),
                                 options.repeat)
        grid = median_seconds(lambda: sf.super_smoother(frame, [10, 20, 40], workers=workers),
                              options.repeat)
        print(f"  workers {workers}: {seconds * 1e3:7.2f} ms; period=[10, 20, 40]: "
              f"{grid * 1e3:7.2f} ms")


if __name__ == "__main__":
    main()
