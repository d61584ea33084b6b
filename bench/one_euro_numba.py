#!/usr/bin/env python3
"""OneEuroFilter's export, called through ctypes, against the same recursion written with numba
(@njit: float64 state, the change between neighbours in float32, each output rounded to float32,
a computed NaN stored as the quiet NaN 0x7FC00000, as include/seriesfilters.h defines it), on one
series of 10^6 elements. Rounds are paired in one process (export, then numba, alternating which
goes first); prints the median ratio with its quartiles, and checks the bits are the same.

Usage: one_euro_numba.py <path to libseriesfilters.so> [--rounds 41]
Needs numpy and numba (pip install numba numpy); pin it with taskset for figures.
"""

import argparse
import ctypes
import statistics
import time

import numba
import numpy as np

MIN_PERIOD = 10
BETA = np.float32(0.5)


@numba.njit(cache=False)
def one_euro(x, min_period, beta, y):
    m = np.float64(min_period)
    b = np.float64(beta)
    smoothed_delta = 0.0
    smoothed = 0.0
    quiet_nan = np.float32(np.nan)
    if x.shape[0] < 1:
        return
    previous = x[0]
    for i in range(1, x.shape[0]):
        xi = x[i]
        delta = np.float64(xi - previous)  # float32 subtraction, then widened
        previous = xi
        smoothed_delta = smoothed_delta * 0.721568742145388 + delta * 0.2784312578546119
        alpha = 6.28318 / ((abs(smoothed_delta) * b + m) + 12.56636)
        smoothed = smoothed * (1.0 - alpha) + np.float64(xi) * alpha
        out = np.float32(smoothed)
        y[i] = out if out == out else quiet_nan


def prices(count):
    """The benchmarks' series: a walk that reverts slowly to 1000."""
    rng = np.random.default_rng(42)
    steps = rng.standard_normal(count)
    level = 1000.0
    out = np.empty(count, dtype=np.float32)
    for i in range(count):
        level = 1000.0 + 0.995 * (level - 1000.0) + steps[i]
        out[i] = level
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("library")
    parser.add_argument("--rounds", type=int, default=41)
    parser.add_argument("--count", type=int, default=1_000_000)
    args = parser.parse_args()

    lib = ctypes.CDLL(args.library)
    floats = ctypes.POINTER(ctypes.c_float)
    lib.OneEuroFilter.argtypes = [floats, ctypes.c_int32, ctypes.c_float, ctypes.c_int32, floats]
    lib.OneEuroFilter.restype = None

    x = prices(args.count)
    y_export = np.zeros_like(x)
    y_numba = np.zeros_like(x)
    px = x.ctypes.data_as(floats)
    py = y_export.ctypes.data_as(floats)
    n = ctypes.c_int32(args.count)

    def run_export():
        lib.OneEuroFilter(px, MIN_PERIOD, BETA, n, py)

    def run_numba():
        one_euro(x, MIN_PERIOD, BETA, y_numba)

    run_export()
    run_numba()  # compiles
    same = np.array_equal(y_export[1:].view(np.uint32), y_numba[1:].view(np.uint32))

    def seconds(run):
        start = time.perf_counter()
        run()
        return time.perf_counter() - start

    ratios, export_ns, numba_ns = [], [], []
    for r in range(args.rounds):
        if r % 2 == 0:
            e = seconds(run_export)
            m = seconds(run_numba)
        else:
            m = seconds(run_numba)
            e = seconds(run_export)
        ratios.append(e / m)
        export_ns.append(e * 1e9 / args.count)
        numba_ns.append(m * 1e9 / args.count)
    q = statistics.quantiles(ratios, n=4)
    print(f"numba {numba.__version__}, {args.count} elements, {args.rounds} paired rounds")
    print(f"export {statistics.median(export_ns):.3f} ns/element, "
          f"numba {statistics.median(numba_ns):.3f} ns/element")
    print(f"export/numba median {statistics.median(ratios):.3f} ({q[0]:.3f} to {q[2]:.3f})")
    print(f"same bits: {same}")


if __name__ == "__main__":
    main()
