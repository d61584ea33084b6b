#!/usr/bin/env python3
"""The binding against what a Python user would write instead, in one run: the SuperSmoother
recursion of include/seriesfilters.h written with numba (@njit, float32 storage and double
arithmetic, the float sum of two neighbours in float32, as the header defines it), and
scipy.signal.lfilter with the same coefficients (float64 throughout, so not the same bits).

Measured: one series of 100 and of 10^6 elements (a new result, and into a given array), and
1000 series of 10^4 elements on 1 thread and on 8 (the binding's workers against numba's
prange on the same number of threads). Every numba result is compared with the binding's bit for
bit; lfilter's difference is reported. Prints medians and ratios; needs numba and scipy.

Usage: bench_peers.py [--repeat 9] [--threads 8] [--quick]
Runs with the package that Python imports (installed, or PYTHONPATH=<build>/python).
"""

import argparse
import math
import os
import statistics
import timeit

import numba
import numpy as np
import scipy.signal

import seriesfilters as sf

PERIOD = 20


@numba.njit(cache=False)
def _coefficients(period):
    a1 = math.exp(-4.442208259999999 / period)
    c2 = math.cos((254.51999999999998 / period) * 0.017453292519444445) * (a1 + a1)
    c3 = (-a1) * a1
    return (1.0 - c2) - c3, c2, c3


@numba.njit(cache=False)
def _smooth_into(x, period, y):
    c1, c2, c3 = _coefficients(period)
    n = x.shape[0]
    if n > 0:
        y[0] = x[0]
    if n > 1:
        y[1] = x[1]
    for i in range(2, n):
        pair = np.float32(x[i - 1] + x[i])  # the float sum of the neighbours
        y[i] = np.float32(((np.float64(pair) * c1) * 0.5 + c2 * np.float64(y[i - 1]))
                          + c3 * np.float64(y[i - 2]))
    return y


@numba.njit(cache=False)
def numba_smoother(x, period):
    return _smooth_into(x, period, np.empty(x.shape[0], dtype=np.float32))


@numba.njit(cache=False)
def numba_smoother_rows(rows, period):
    out = np.empty(rows.shape, dtype=np.float32)
    for r in range(rows.shape[0]):
        _smooth_into(rows[r], period, out[r])
    return out


@numba.njit(parallel=True, cache=False)
def numba_smoother_prange(rows, period):
    out = np.empty(rows.shape, dtype=np.float32)
    for r in numba.prange(rows.shape[0]):
        _smooth_into(rows[r], period, out[r])
    return out


def lfilter_coefficients(period):
    c1, c2, c3 = _coefficients.py_func(period)
    return np.array([c1 * 0.5, c1 * 0.5]), np.array([1.0, -c2, -c3])


def per_call(statement, names, repeat, seconds=0.2):
    """The median time of one call, in seconds, over `repeat` runs of about `seconds` each."""
    timer = timeit.Timer(statement, globals=names)
    number, _ = timer.autorange()
    number = max(1, int(number * seconds / 0.2))
    return statistics.median(timer.repeat(repeat=repeat, number=number)) / number


def same_bits(a, b):
    return np.array_equal(np.asarray(a, np.float32).view(np.uint32),
                          np.asarray(b, np.float32).view(np.uint32))


def cpu_name():
    try:
        with open("/proc/cpuinfo") as file:
            for line in file:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown CPU"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=9)
    parser.add_argument("--threads", type=int, default=8)
    parser.add_argument("--quick", action="store_true",
                        help="small sizes and few runs: checks the bits and that it all runs")
    options = parser.parse_args()
    repeat, seconds = (3, 0.01) if options.quick else (options.repeat, 0.2)
    rows_count, row_length = (40, 500) if options.quick else (1000, 10_000)
    long_length = 10_000 if options.quick else 1_000_000
    threads = min(options.threads, numba.config.NUMBA_NUM_THREADS)
    numba.set_num_threads(threads)
    print(f"{cpu_name()}, {os.cpu_count()} logical CPUs; numpy {np.__version__}, numba "
          f"{numba.__version__}, scipy {scipy.__version__}, seriesfilters {sf.__version__} "
          f"(compiled module: {sf.compiled()}); medians of {repeat} runs")

    rng = np.random.default_rng(1)
    b, a = lfilter_coefficients(PERIOD)
    failures = []
    for length in (100, long_length):  # noqa: PLR1702
        x = (1000 + np.cumsum(rng.normal(size=length))).astype(np.float32)
        x64 = x.astype(np.float64)
        out = np.empty_like(x)
        ours, peer = sf.super_smoother(x, PERIOD), numba_smoother(x, PERIOD)
        if not same_bits(ours, peer):
            failures.append(f"numba on {length} elements")
        # lfilter started in the steady state of the first element, as users start it; the
        # library starts from copies of the first two, so the first bars differ by design.
        zi = scipy.signal.lfilter_zi(b, a) * x64[0]
        lfilter_error = float(np.max(np.abs(scipy.signal.lfilter(b, a, x64, zi=zi)[0][length // 2:]
                                            - ours[length // 2:])))
        names = {"sf": sf, "x": x, "x64": x64, "out": out, "numba_smoother": numba_smoother,
                 "smooth_into": _smooth_into, "lfilter": scipy.signal.lfilter, "b": b, "a": a,
                 "P": PERIOD}
        times = {
            "sf.super_smoother(x, 20)": per_call("sf.super_smoother(x, P)", names, repeat,
                                                 seconds),
            "numba, new result": per_call("numba_smoother(x, P)", names, repeat, seconds),
            "sf.super_smoother(x, 20, out=out)": per_call("sf.super_smoother(x, P, out=out)",
                                                          names, repeat, seconds),
            "numba, into out": per_call("smooth_into(x, P, out)", names, repeat, seconds),
            "scipy.signal.lfilter (float64)": per_call("lfilter(b, a, x64)", names, repeat,
                                                       seconds),
        }
        base = times["sf.super_smoother(x, 20)"]
        print(f"\none series of {length} float32 elements (lfilter's result differs from the "
              f"library's by up to {lfilter_error:.3g} in its second half):")
        for label, value in times.items():
            print(f"  {label:36s} {value * 1e6:10.2f} us   {value / base:5.2f} x the binding")

    rows = (1000 + np.cumsum(rng.normal(size=(rows_count, row_length)), axis=1)).astype(
        np.float32)
    rows64 = rows.astype(np.float64)
    ours = sf.super_smoother(rows, PERIOD, workers=threads)
    if not same_bits(ours, numba_smoother_prange(rows, PERIOD)):
        failures.append("numba prange on many series")
    if not same_bits(ours, numba_smoother_rows(rows, PERIOD)):
        failures.append("numba on many series")
    names = {"sf": sf, "rows": rows, "rows64": rows64, "P": PERIOD, "T": threads,
             "serial": numba_smoother_rows, "parallel": numba_smoother_prange,
             "lfilter": scipy.signal.lfilter, "b": b, "a": a}
    times = {
        "sf.super_smoother, 1 worker": per_call("sf.super_smoother(rows, P)", names, repeat,
                                                seconds),
        "numba, one row after another": per_call("serial(rows, P)", names, repeat, seconds),
        f"sf.super_smoother, {threads} workers": per_call(
            "sf.super_smoother(rows, P, workers=T)", names, repeat, seconds),
        f"numba prange, {threads} threads": per_call("parallel(rows, P)", names, repeat,
                                                     seconds),
        "scipy.signal.lfilter, axis 1 (float64)": per_call("lfilter(b, a, rows64, axis=1)",
                                                           names, repeat, seconds),
    }
    print(f"\n{rows_count} series of {row_length} float32 elements:")
    for label, value in times.items():
        print(f"  {label:40s} {value * 1e3:9.2f} ms")
    serial = times["numba, one row after another"] / times["sf.super_smoother, 1 worker"]
    parallel = (times[f"numba prange, {threads} threads"]
                / times[f"sf.super_smoother, {threads} workers"])
    print(f"  numba one row after another / the binding on 1 worker: {serial:.2f}")
    print(f"  numba prange / the binding, {threads} threads: {parallel:.2f}")

    if failures:
        raise SystemExit("bench_peers: numba's bits differ from the library's: "
                         + "; ".join(failures))
    print("\nnumba's results have the library's bits in every case")


if __name__ == "__main__":
    main()
