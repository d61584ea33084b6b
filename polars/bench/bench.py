"""The plugin side by side with the other ways to filter a polars frame, in one run: medians of
paired rounds (every way once per round, in a new random order), as ratios to the plugin.

    taskset -c 6,7 python polars/bench/bench.py <libseriesfilters.so>

Needs the plugin, the Python package (seriesfilters) and the C library."""

from __future__ import annotations

import ctypes
import random
import statistics
import sys
import time
from pathlib import Path

import numpy as np
import polars as pl

import seriesfilters
import seriesfilters_polars  # noqa: F401

sys.path.insert(0, str(Path(__file__).parent.parent / "tests"))
from filters import FILTERS  # noqa: E402

LIBRARY = ctypes.CDLL(sys.argv[1])
ROUNDS = 15


def typical(params):
    return {name: value for name, _, value, _ in params}


def c_call(c_name, params):
    function = getattr(LIBRARY, c_name)
    values = [ctypes.c_float(v) if kind == "float" else ctypes.c_int32(v)
              for _, kind, v, _ in params]

    def run(series: np.ndarray, output: np.ndarray):
        function(ctypes.c_void_p(series.ctypes.data), *values, ctypes.c_int32(series.size),
                 ctypes.c_void_p(output.ctypes.data))
    return run


def measure(ways: dict, rounds=ROUNDS):
    times = {name: [] for name in ways}
    for name, way in ways.items():
        way()  # warm up
    for _ in range(rounds):
        order = list(ways)
        random.shuffle(order)
        for name in order:
            start = time.perf_counter()
            ways[name]()
            times[name].append(time.perf_counter() - start)
    return times


def report(title, times, reference="plugin"):
    print(f"\n{title}")
    print("| Way | Median | Ratio to the plugin (median of paired rounds) |")
    print("|---|---|---|")
    for name, values in times.items():
        ratios = [v / p for v, p in zip(values, times[reference])]
        print(f"| {name} | {statistics.median(values) * 1e3:.1f} ms | {statistics.median(ratios):.2f} |")


def eight_filters(rows=1_000_000):
    rng = np.random.default_rng(1)
    df = pl.DataFrame({"close": (100 + np.cumsum(rng.normal(0, 1, rows))).astype(np.float32)})
    plugin = [getattr(pl.col("close").sf, name)(**typical(p), nan="propagate").alias(name)
              for name, _, _, p in FILTERS]
    batches = [pl.col("close").map_batches(
        lambda s, n=name, p=p: getattr(seriesfilters, n)(s, **typical(p), nan="propagate"),
        return_dtype=pl.Float32).alias(name) for name, _, _, p in FILTERS]
    calls = [c_call(c_name, p) for _, c_name, _, p in FILTERS]
    values = df["close"].to_numpy()
    outputs = [np.empty_like(values) for _ in FILTERS]

    def frame_path():
        series = df["close"]
        return pl.DataFrame([getattr(seriesfilters, name)(series, **typical(p), nan="propagate").alias(name)
                             for name, _, _, p in FILTERS])

    def c_loop():
        for call, out in zip(calls, outputs):
            call(values, out)

    report(f"{rows:,} rows x {len(FILTERS)} filters in one select", measure({
        "plugin": lambda: df.lazy().select(plugin).collect(),
        "map_batches (Python package)": lambda: df.lazy().select(batches).collect(),
        "Python package's frame path": frame_path,
        "C export, called in a loop": c_loop,
    }))


def per_symbol(symbols=20_000, rows=500):
    rng = np.random.default_rng(2)
    name, c_name, _, params = next(f for f in FILTERS if f[0] == "super_smoother")
    df = pl.DataFrame({
        "symbol": np.repeat(np.arange(symbols), rows),
        "close": (100 + np.cumsum(rng.normal(0, 1, symbols * rows))).astype(np.float32),
    })
    plugin = getattr(pl.col("close").sf, name)(**typical(params), nan="propagate").over("symbol")
    batches = pl.col("close").map_batches(
        lambda s: getattr(seriesfilters, name)(s, **typical(params), nan="propagate"),
        return_dtype=pl.Float32).over("symbol")
    call = c_call(c_name, params)

    def frame_path():
        parts = [getattr(seriesfilters, name)(part["close"], **typical(params), nan="propagate")
                 for part in df.partition_by("symbol", maintain_order=True)]
        return pl.concat(parts)

    def c_loop():
        # The hand-written loop: the groups' rows gathered, each group filtered, scattered back.
        index = df["symbol"].arg_sort().to_numpy()
        values = df["close"].to_numpy()[index]
        counts = df["symbol"].unique_counts().to_numpy()
        output = np.empty_like(values)
        start = 0
        for count in counts:
            call(values[start:start + count], output[start:start + count])
            start += count
        result = np.empty_like(output)
        result[index] = output
        return result

    report(f"{symbols:,} symbols x {rows} rows, {name} with .over()", measure({
        "plugin": lambda: df.lazy().select(plugin).collect(),
        "map_batches (Python package)": lambda: df.lazy().select(batches).collect(),
        "Python package's frame path, per group": frame_path,
        "C export, called in a loop over the groups": c_loop,
    }, rounds=7))


if __name__ == "__main__":
    print(f"polars {pl.__version__}, {pl.thread_pool_size()} threads")
    eight_filters()
    per_symbol()
