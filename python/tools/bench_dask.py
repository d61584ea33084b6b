#!/usr/bin/env python3
"""seriesfilters.dask on a local cluster: a long frame of symbols x bars (symbol, time, close),
partitioned by symbol and held by the workers, filtered by super_smoother(20) on 1, 2, 4 and 8
worker processes (one thread each), against the same frame filtered in this single process.
Prints medians of repeated runs and the speed-ups.

With --files DIR, the data starts on disk instead: for each size of --bars-list, the bars are
written beforehand to DIR as Parquet files of whole symbols (--partitions files, each a group of
symbols, rows in symbol and time order; with --per-symbol, a directory per symbol instead,
symbol=S0000/ and so on, one file each); then, in paired rounds (the two ways alternating),
--workers worker processes (4, one thread each) read the files (dd.read_parquet), filter them
where they are (partitioned=True) and write symbol, time and the result back to Parquet, against
this single process doing the same with pandas, one file after the other; only the graph
crosses the client. A third way, the same workers each running this process's way on whole
files (client.map over the files), skips Dask's Parquet reader and its cost per file. All ways
must write the same bits.

Usage: bench_dask.py [--symbols 1000] [--bars 10000] [--partitions 8] [--repeat 5]
       bench_dask.py --files DIR [--symbols 1000] [--bars-list 1000,10000,100000]
                     [--partitions 32 | --per-symbol] [--workers 4] [--repeat 5]
Set SERIESFILTERS_LIBRARY, SERIESFILTERS_EXT_LIBRARY and SERIESFILTERS_NATIVE as for the tests.
"""

import argparse
import os
import shutil
import statistics
import time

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


def write_files(directory, symbols, bars, files, per_symbol):
    """The bars as `files` Parquet files of whole symbols, or a directory per symbol; returns
    the files' paths."""
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    paths = []
    for k in range(symbols if per_symbol else files):
        first, last = (k, k + 1) if per_symbol else (symbols * k // files,
                                                     symbols * (k + 1) // files)
        part = partition(first, last, bars)
        part["symbol"] = part["symbol"].map("S{:04}".format)
        if per_symbol:  # the layout of to_parquet(partition_cols=["symbol"])
            os.makedirs(os.path.join(directory, f"symbol=S{k:04}"))
            paths.append(os.path.join(directory, f"symbol=S{k:04}", "part-0.parquet"))
            part = part.drop(columns="symbol")
        else:
            paths.append(os.path.join(directory, f"part-{k:04}.parquet"))
        part.to_parquet(paths[-1], index=False)
    return paths


def filter_file(source, target):
    """One process's way: read one file, filter its symbols, write symbol, time and smooth."""
    bars = pd.read_parquet(source)
    folder = os.path.basename(os.path.dirname(source))
    if folder.startswith("symbol="):  # the symbol is in the directory's name
        bars["symbol"] = folder.partition("=")[2]
    bars["smooth"] = sfd.filter_long(bars, "super_smoother", (20,), value="close").to_numpy()
    bars[["symbol", "time", "smooth"]].to_parquet(target, index=False)


def filter_on_cluster(source, target):
    """The cluster's way: the workers read the files, filter and write."""
    bars = dd.read_parquet(source, split_row_groups=False)  # a partition per file
    bars = sfd.super_smoother(bars, 20, value="close", partitioned=True, column="smooth")
    bars[["symbol", "time", "smooth"]].to_parquet(target, write_index=False)


def files_main(options):
    root = options.files
    sizes = [int(size) for size in options.bars_list.split(",")]
    layout = ("a directory per symbol" if options.per_symbol
              else f"{options.partitions} Parquet files")
    print(f"{options.symbols} symbols in {layout}; read, "
          f"super_smoother(20), write; {options.workers} worker processes (1 thread each) "
          f"against this process; medians of {options.repeat} paired rounds")
    with distributed.LocalCluster(n_workers=options.workers, threads_per_worker=1,
                                  processes=True, dashboard_address=":0",
                                  memory_limit=0) as cluster, \
            distributed.Client(cluster) as client:
        for bars in sizes:
            source = os.path.join(root, "bars")
            paths = write_files(source, options.symbols, bars, options.partitions,
                                options.per_symbol)
            size = sum(os.path.getsize(path) for path in paths)
            single_out, cluster_out = os.path.join(root, "single"), os.path.join(root, "cluster")
            mapped_out = os.path.join(root, "mapped")

            def targets(directory):
                names = [os.path.basename(os.path.dirname(path)) + ".parquet"
                         if options.per_symbol else os.path.basename(path) for path in paths]
                return [os.path.join(directory, name) for name in names]

            def single():
                shutil.rmtree(single_out, ignore_errors=True)
                os.makedirs(single_out)
                for path, target in zip(paths, targets(single_out)):
                    filter_file(path, target)

            def on_cluster():
                shutil.rmtree(cluster_out, ignore_errors=True)
                filter_on_cluster(source, cluster_out)

            def mapped():
                shutil.rmtree(mapped_out, ignore_errors=True)
                os.makedirs(mapped_out)
                distributed.wait(client.map(filter_file, paths, targets(mapped_out), pure=False))

            ways = [single, on_cluster, mapped]
            for way in ways:
                way()  # warm: the files in the page cache, the libraries loaded
            ratios, times = {way: [] for way in ways}, {way: [] for way in ways}
            for round_ in range(options.repeat):
                seconds = {}
                for way in ways[round_ % 3:] + ways[:round_ % 3]:  # each first in turn
                    start = time.perf_counter()
                    way()
                    seconds[way] = time.perf_counter() - start
                    times[way].append(seconds[way])
                for way in ways:
                    ratios[way].append(seconds[single] / seconds[way])
            # The same rows come out every way.
            written = [pd.read_parquet(out).astype({"symbol": str}).sort_values(["symbol", "time"])
                       for out in (single_out, cluster_out, mapped_out)]
            for other in written[1:]:
                assert (written[0]["smooth"].to_numpy().view(np.uint32)
                        == other["smooth"].to_numpy().view(np.uint32)).all()
            print(f"  {options.symbols} x {bars} bars ({size / 2**20:7.1f} MiB of Parquet): "
                  f"single process {statistics.median(times[single]) * 1e3:8.1f} ms; "
                  f"{options.workers} workers: read_parquet "
                  f"{statistics.median(times[on_cluster]) * 1e3:8.1f} ms, "
                  f"{statistics.median(ratios[on_cluster]):5.2f} x the single process; "
                  f"client.map over the files {statistics.median(times[mapped]) * 1e3:8.1f} ms, "
                  f"{statistics.median(ratios[mapped]):5.2f} x")
    for directory in ("bars", "single", "cluster", "mapped"):
        shutil.rmtree(os.path.join(root, directory), ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--symbols", type=int, default=1000)
    parser.add_argument("--bars", type=int, default=10_000)
    parser.add_argument("--partitions", type=int, default=None,
                        help="partitions in memory (8), or files with --files (32)")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--files", metavar="DIR")
    parser.add_argument("--bars-list", default="1000,10000,100000")
    parser.add_argument("--per-symbol", action="store_true")
    parser.add_argument("--workers", type=int, default=4)
    options = parser.parse_args()
    if options.files:
        options.partitions = options.partitions or 32
        return files_main(options)
    options.partitions = options.partitions or 8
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
