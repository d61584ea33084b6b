#!/usr/bin/env python3
"""Cost of the streams from Python: median microseconds per update() for each filter, and per
element of update_many() on 10^4 elements, beside a bare ctypes call of the library's update
function timed in the same runs as the reference.

The machine may be shared and noisy: each row times the bare call and the filter's update in
alternate runs, so that their ratio comes from the same stretch of time.

Usage: bench_stream.py [--calls 100000] [--repeat 9] [--length 10000]
Runs with the package that Python imports (installed, or PYTHONPATH=<build>/python).
"""

import argparse
import ctypes
import statistics
import timeit

import numpy as np

import seriesfilters as sf
from seriesfilters import stream

# Every stream class with its filter's typical parameters.
FILTERS = [(cls, cls.filter.typical) for cls in stream.classes().values()]


def bare_update():
    """The library's update called straight through ctypes with its argument types set, as a
    host binding it by hand would, on a SuperSmoother state: (function, state, value)."""
    library = ctypes.CDLL(stream.library_path())
    state_pointer = ctypes.POINTER(stream.SeriesFilterStream)
    library.SuperSmootherStreamInit.argtypes = [state_pointer, ctypes.c_int32]
    update = library.SeriesFilterStreamUpdate
    update.argtypes = [state_pointer, ctypes.c_float, ctypes.POINTER(ctypes.c_float)]
    update.restype = ctypes.c_int32
    state = stream.SeriesFilterStream()
    library.SuperSmootherStreamInit(state, 20)
    return update, state, ctypes.c_float()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--calls", type=int, default=100_000, help="update calls per timed run")
    parser.add_argument("--repeat", type=int, default=9, help="timed runs per figure")
    parser.add_argument("--length", type=int, default=10_000, help="elements per update_many")
    options = parser.parse_args()

    rng = np.random.default_rng(1)
    chunk = (1000 + np.cumsum(rng.normal(size=options.length))).astype(np.float32)
    bar = float(chunk[-1])
    bare, state, value = bare_update()
    bare_timer = timeit.Timer("bare(state, bar, value)",
                              globals={"bare": bare, "state": state, "value": value, "bar": bar})
    many_calls = max(1, options.calls * 10 // options.length)

    print(f"{sf.library_path()} and {stream.library_path()}")
    print(f"medians of {options.repeat} runs; update: {options.calls} calls a run; "
          f"update_many: {many_calls} calls of {options.length} elements a run")
    print(f"{'filter':<22} {'bare call us':>12} {'update us':>10} {'ratio':>6} "
          f"{'update_many us/element':>23}")
    for cls, parameters in FILTERS:
        filter_ = cls(*parameters)
        filter_.update_many(chunk)  # past the warm-up and the oscillators' first 100 bars
        update_timer = timeit.Timer("filter_.update(bar)", globals={"filter_": filter_, "bar": bar})
        many_timer = timeit.Timer("filter_.update_many(chunk)",
                                  globals={"filter_": filter_, "chunk": chunk})
        bare_runs, update_runs, many_runs = [], [], []
        for _ in range(options.repeat):
            bare_runs.append(bare_timer.timeit(options.calls) / options.calls * 1e6)
            update_runs.append(update_timer.timeit(options.calls) / options.calls * 1e6)
            many_runs.append(many_timer.timeit(many_calls) / many_calls / options.length * 1e6)
        reference, update = statistics.median(bare_runs), statistics.median(update_runs)
        print(f"{cls.__name__:<22} {reference:12.3f} {update:10.3f} {update / reference:6.2f} "
              f"{statistics.median(many_runs):23.4f}")


if __name__ == "__main__":
    main()
