#!/usr/bin/env python3
"""seriesfilters.dask on a local cluster: a long frame of symbols x bars (symbol, time, close),
partitioned by symbol and held by the workers, filtered by super_smoother(20) on 1, 2, 4 and 8
worker processes (one thread each), against the same frame filtered in this single process.
Prints medians of repeated runs and the speed-ups.

Usage: bench_dask.py [--symbols 1000] [--bars 10000] [--partitions 8] [--repeat 5]
Set SERIESFILTERS_LIBRARY, SERIESFILTERS_EXT_LIBRARY and SERIESFILTERS_NATIVE as for the tests.
"""

import argparse

import dask
import dask.dataframe as dd
import distributed
import numpy as np
import pandas as pd

from timing import median_seconds
import seriesfilters.dask as sfd


def partition(first, last, bars):
    """Symbols first to last - 1, each a random walk of `bars` closes, in time order."""
    rng = np.random.default_rng(first)
    closes = 1000 + np.cumsum(rng.normal(size=(last - first, bars)), axis=1)
    return pd.DataFrame({"symbol": np.repeat(np.arange(first, last), bars),
                         "time": np.tile(np.arange(bars), last - first),
                         "close": closes.reshape(-1)})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--symbols", type=int, default=1000)
    parser.add_argument("--bars", type=int, default=10_000)
    parser.add_argument("--partitions", type=int, default=8)
    parser.add_argument("--repeat", type=int, default=5)
    options = parser.parse_args()
    bounds = [options.symbols * k // options.partitions for k in range(options.partitions + 1)]
    parts = [dask.delayed(partition)(a, b, options.bars) for a, b in zip(bounds, bounds[1:])]
    meta = partition(0, 0, options.bars)

    whole = pd.concat([partition(a, b, options.bars) for a, b in zip(bounds, bounds[1:])],
                      ignore_index=True)
    single = median_seconds(lambda: sfd.filter_long(whole, "super_smoother", (20,),
                                                    value="close"), options.repeat)
    whole = None  # the cluster runs need the memory
    print(f"{options.symbols} symbols x {options.bars} bars ({options.partitions} partitions), "
          f"super_smoother(20), median of {options.repeat} runs")
    print(f"  single process (filter_long on the pandas frame): {single * 1e3:8.1f} ms")
    for workers in (1, 2, 4, 8):
        with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                      dashboard_address=":0", memory_limit=0) as cluster, \
                distributed.Client(cluster) as client:
            frame = client.persist(dd.from_delayed(parts, meta=meta))
            distributed.wait(frame)

            runs = iter(range(20, 20 + options.repeat + 1))

            def run():
                # A period of its own for each run: new keys, nothing reused from an earlier run
                result = client.persist(sfd.super_smoother(frame, next(runs), value="close",
                                                           partitioned=True))
                distributed.wait(result)
                del result

            run()  # warm: the workers load the libraries
            seconds = median_seconds(run, options.repeat)
            tokens = iter(range(options.repeat + 1))

            def copy_only():
                # The same tasks doing nothing but copy each partition's closes: Dask's own cost
                result = client.persist(frame.map_partitions(
                    lambda part, token: part["close"].astype(np.float32), next(tokens),
                    meta=("close", np.float32)))
                distributed.wait(result)
                del result

            copy_only()
            overhead = median_seconds(copy_only, options.repeat)
        print(f"  {workers} worker processes: {seconds * 1e3:8.1f} ms   "
              f"{single / seconds:5.2f} x the single process;  tasks that only copy the "
              f"closes: {overhead * 1e3:6.1f} ms")


if __name__ == "__main__":
    main()
