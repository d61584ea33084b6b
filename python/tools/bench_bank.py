#!/usr/bin/env python3
"""Cost of a bank's tick from Python: 10^4 symbols of each filter moved on by one bar each, per
call of ``bank.update``, beside the C bank's own time, paired in one run.

The C bank's time is taken two ways. In this process, SeriesFilterBankUpdate is called straight
through ctypes on the same bank, in rounds alternating with bank.update, less the cost of a ctypes
call of the same arguments that returns at once (on a bad bank): that difference is the C bank's
time on the same data, cache and stretch of time. And the project's bank benchmark
(build/bin/seriesfilters_bank_benchmark, SeriesFilterBankUpdate from C) runs one round after
each round here, for its own figure. Medians over the rounds.

The ticks are the C benchmark's kind: price-like walks around 1000, float32, every symbol present,
on banks past their warm-up (as the C benchmark's are). Also, per call: float64 bars (rounded by
the package), the same tick with a tenth of the symbols absent (a present mask), and a pandas
Series indexed by symbol in the bank's order.

Both take the kernel that the C library uses: the automatic choice, or the one that --kernel (or
SERIESFILTERS_KERNEL, which this process and the C benchmark share) names, as the C benchmark's
first line says ("kernel in use: avx2 ...").

Usage: bench_bank.py --c-benchmark build/bin/seriesfilters_bank_benchmark [--rounds 7]
                     [--ticks 120] [--kernel scalar|sse2|avx2|avx512|neon]
Runs with the package that Python imports (installed, or PYTHONPATH=<build>/python).
"""

import argparse
import ctypes
import os
import platform
import re
import statistics
import subprocess
import time

import numpy as np

import seriesfilters as sf
from seriesfilters import stream

SYMBOLS = 10_000


def ticks(count, rng):
    level = np.full(SYMBOLS, 1000.0)
    rows = np.empty((count, SYMBOLS), dtype=np.float32)
    for t in range(count):
        level = 1000.0 + 0.995 * (level - 1000.0) + rng.normal(size=SYMBOLS)
        rows[t] = level
    return rows


def per_call(bank, rows, present=None, pandas_index=None):
    """Microseconds per update over all the rows, on a bank past its warm-up (the oscillators'
    first 100 bars, each scaled by the bars so far, cost more), as the C benchmark's banks are."""
    if pandas_index is not None:
        import pandas as pd

        rows = [pd.Series(row, index=pandas_index) for row in rows]
    start = time.perf_counter()
    for row in rows:
        bank.update(row, present)
    return (time.perf_counter() - start) / len(rows) * 1e6


def c_round(path, tick_count):
    """The C benchmark's bank figure for each filter, as microseconds per tick of 10^4 symbols,
    with the kernel that the library uses (the one it names on its first line: the C benchmark
    runs that one alone where SERIESFILTERS_KERNEL is set, and every kernel otherwise), and that
    kernel's name."""
    run = subprocess.run([path, "--rounds", "1", "--ticks", str(tick_count)],
                         capture_output=True, text=True, check=True)
    in_use = re.search(r"^kernel in use: (\S+)", run.stdout, re.MULTILINE)
    if in_use is None:
        raise SystemExit(f"{path} names no kernel in use: an older build?")
    kernel = in_use.group(1)
    figures = {}
    for line in run.stdout.splitlines():
        fields = line.split()
        if len(fields) >= 3 and fields[0] in stream.classes() and fields[1] == kernel:
            figures[fields[0]] = float(fields[2]) * SYMBOLS / 1000  # ns per symbol -> us
    return kernel, figures


def cpu_name():
    try:
        with open("/proc/cpuinfo") as file:
            for line in file:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def bare_tick(bank, rows):
    """Microseconds per SeriesFilterBankUpdate called straight through ctypes, and per ctypes
    call of the same arguments on a bad bank (which returns at once)."""
    update = ctypes.CDLL(stream.library_path()).SeriesFilterBankUpdate
    update.argtypes = [ctypes.c_void_p] * 5
    update.restype = ctypes.c_int32
    out = np.empty(SYMBOLS, dtype=np.float32)
    address, target = bank._address, out.ctypes.data
    pointers = [row.ctypes.data for row in rows]
    start = time.perf_counter()
    for pointer in pointers:
        update(address, pointer, None, target, None)
    full = (time.perf_counter() - start) / len(rows) * 1e6
    start = time.perf_counter()
    for pointer in pointers:
        update(address + 8, pointer, None, target, None)  # misaligned: refused at once
    empty = (time.perf_counter() - start) / len(rows) * 1e6
    return full, empty


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--c-benchmark", required=True, help="seriesfilters_bank_benchmark")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--ticks", type=int, default=120)
    parser.add_argument("--kernel", help="sets SERIESFILTERS_KERNEL (before the first bank call)")
    options = parser.parse_args()
    if options.kernel:
        os.environ["SERIESFILTERS_KERNEL"] = options.kernel

    rng = np.random.default_rng(42)
    rows = ticks(options.ticks, rng)
    doubles = rows.astype(np.float64)
    present = rng.random(SYMBOLS) >= 0.1
    banks = {name: cls(*cls.filter.typical, symbols=range(SYMBOLS))
             for name, cls in stream.banks().items()}
    for bank in banks.values():  # past the warm-up
        for row in rows:
            bank.update(row)
    import pandas as pd

    index = pd.RangeIndex(SYMBOLS)
    kinds = ("float32", "float64", "mask", "pandas", "bare", "call", "benchmark")
    figures = {name: {kind: [] for kind in kinds} for name in banks}
    for _ in range(options.rounds):
        for name, bank in banks.items():
            runs = figures[name]
            full, empty = bare_tick(bank, rows)
            runs["bare"].append(full)
            runs["call"].append(empty)
            runs["float32"].append(per_call(bank, rows))
            runs["float64"].append(per_call(bank, doubles))
            runs["mask"].append(per_call(bank, rows, present))
            runs["pandas"].append(per_call(bank, rows[:20], pandas_index=index))
        kernel, c_figures = c_round(options.c_benchmark, options.ticks)
        for name, figure in c_figures.items():
            figures[name + "Bank"]["benchmark"].append(figure)

    print(f"{cpu_name()}; {sf.stream.library_path()}; compiled module: {sf.compiled()}")
    print(f"{SYMBOLS} symbols, {options.ticks} ticks a round, medians of {options.rounds} rounds;"
          " microseconds per tick. C: SeriesFilterBankUpdate in this process (a bare ctypes call"
          " less a ctypes call's own cost); C bench: the C benchmark's figure;"
          f" the {kernel} kernel")
    print(f"{'bank':<26} {'C':>7} {'C bench':>8} {'Python':>8} {'Py - C':>7} {'float64':>8} "
          f"{'mask 90%':>9} {'pandas':>7}")
    for name in banks:
        runs = figures[name]
        median = {kind: statistics.median(values) for kind, values in runs.items()}
        # Round by round, so that both sides come from the same stretch of time.
        c_time = [full - empty for full, empty in zip(runs["bare"], runs["call"])]
        difference = statistics.median(p - q for p, q in zip(runs["float32"], c_time))
        print(f"{name:<26} {statistics.median(c_time):7.1f} {median['benchmark']:8.1f} "
              f"{median['float32']:8.1f} {difference:7.2f} {median['float64']:8.1f} "
              f"{median['mask']:9.1f} {median['pandas']:7.1f}")


if __name__ == "__main__":
    main()
