"""Timing helpers shared by the benchmark scripts."""

import statistics
import time


def median_seconds(function, repeat):
    """The median wall-clock time of `repeat` calls of function()."""
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return statistics.median(times)
