"""The filters on a Dask cluster, with the bits of the in-process functions.

Two shapes of data:

* a Dask DataFrame in long form, one row per (symbol, time, value), partitioned or indexed by
  symbol: each symbol's rows are filtered as one series, in time order, and the result is a Dask
  Series of float32 aligned with the frame's rows (``frame.assign(smooth=result)`` adds it). When
  the frame is indexed by symbol with known divisions (``set_index("symbol")``), or
  ``partitioned=True`` says that all rows of a symbol share a partition, the partitions are
  filtered where they are, with no shuffle; otherwise the rows are first shuffled by symbol.
* a Dask array of series, one per row (or one 1-D series), chunked over series: each block of
  rows is filtered by the in-process function. A recursive filter cannot be split in time, so an
  array chunked along time is first rechunked to whole rows.

Each function takes the in-process function's parameters (scalars; a grid of values is one call
per value here) and ``skip_leading_nan`` (a symbol's series starts at its first value that is
not NaN), plus ``workers``, threads within each task.

Example::

    import dask.dataframe as dd
    import seriesfilters.dask as sfd

    bars = dd.read_parquet("bars/").set_index("symbol")  # columns time, close
    bars = bars.assign(smooth=sfd.super_smoother(bars, 20, value="close"))
"""

from __future__ import annotations

import numpy as np

import seriesfilters as _sf

__all__ = [
    "band_pass",
    "cybernetic_oscillator",
    "filter_long",
    "high_pass",
    "laguerre_filter",
    "laguerre_oscillator",
    "one_euro_filter",
    "super_smoother",
    "ultimate_smoother",
]


def filter_long(frame, function_name, parameters, *, symbol="symbol", time="time",
                value="value", skip_leading_nan=True, workers=None):
    """One pandas frame in long form, each symbol's rows filtered as one series in time order:
    a float32 pandas Series with the frame's index, named after ``value``. The work of each
    partition; also usable on a whole in-memory frame."""
    import pandas as pd

    described = _filter_named(function_name)
    checked = _scalars(described, parameters)
    workers = _sf._workers(workers)
    keys = frame.index.to_numpy() if symbol == frame.index.name else frame[symbol].to_numpy()
    values = _sf._numeric_column(frame[value], value)
    if values.dtype not in (np.float32, np.float64):
        values = values.astype(np.float32)
    times = None if time is None else frame[time].to_numpy()
    count = len(keys)
    # Rows already grouped by symbol (each symbol in one run) and in time order within each run
    # are filtered where they are; others are sorted by (symbol, time) first.
    order, grouped = None, True
    if count:
        change = keys[1:] != keys[:-1]
        starts = np.flatnonzero(np.concatenate(([True], change)))
        grouped = len(pd.unique(keys[starts])) == len(starts)
        if grouped and times is not None:
            grouped = bool(((times[1:] >= times[:-1]) | change).all())
    else:
        starts = np.zeros(0, dtype=np.int64)
    if grouped:
        ordered = np.ascontiguousarray(values)
    else:
        codes, _ = pd.factorize(keys)
        if (codes < 0).any():
            raise ValueError(f"symbol: {int((codes < 0).sum())} rows have no symbol")
        order = (np.argsort(codes, kind="stable") if times is None
                 else np.lexsort((times, codes)))
        ordered = np.ascontiguousarray(values[order])
        run_counts = np.bincount(codes)
        starts = np.concatenate(([0], np.cumsum(run_counts)[:-1]))
    starts = starts.astype(np.int64)
    counts = np.diff(np.append(starts, count)).astype(np.int32)
    out = np.empty(ordered.size, dtype=np.float32)
    if counts.size:
        lane_parameters = [np.full(counts.size, item, dtype=np.int32 if kind == "i" else
                                   np.float32) for (_, kind), item in zip(described.parameters,
                                                                          checked)]
        p0 = lane_parameters[0]
        p1 = lane_parameters[1] if len(lane_parameters) > 1 else p0
        _sf._lanes(described, ordered, starts, counts, out, starts, p0, p1, bool(skip_leading_nan),
                   workers)
    if order is None:
        result = out
    else:
        result = np.empty_like(out)
        result[order] = out
    return pd.Series(result, index=frame.index, name=value)


def _filter_named(function_name):
    for described in _sf._FILTERS:
        if described.name == function_name:
            return described
    raise ValueError(f"no filter named {function_name!r}")


def _scalars(described, parameters):
    checked = []
    for (name, kind), item in zip(described.parameters, parameters):
        if _sf._is_grid(item):
            raise TypeError(f"{name}: a grid of values is one call per value here")
        checked.append(_sf._period(item, name) if kind == "i" else _sf._factor(item, name))
    return checked


def _run(function_name, data, parameters, *, symbol, time, value, partitioned,
         skip_leading_nan, workers):
    import dask.array as da
    import dask.dataframe as dd

    described = _filter_named(function_name)
    _scalars(described, parameters)  # the errors before any task is made
    if isinstance(data, da.Array):
        if data.ndim not in (1, 2):
            raise ValueError(f"series must have one dimension or two, not {data.ndim}")
        if data.numblocks[-1] > 1:
            data = data.rechunk({data.ndim - 1: -1})  # whole in time
        function = getattr(_sf, function_name)
        return data.map_blocks(lambda block: function(block, *parameters, workers=workers,
                                                      skip_leading_nan=skip_leading_nan),
                               dtype=np.float32)
    if isinstance(data, dd.DataFrame):
        import pandas as pd

        by_index = data.index.name == symbol
        if not by_index and symbol not in data.columns:
            raise ValueError(f"symbol: {symbol!r} is neither the index nor a column")
        if value not in data.columns:
            raise ValueError(f"value: no column {value!r}")
        if time is not None and time not in data.columns:
            raise ValueError(f"time: no column {time!r} (pass time=None to keep row order)")
        if not (partitioned or (by_index and data.known_divisions)):
            if by_index:
                data = data.reset_index()
            data = data.shuffle(on=symbol)
        meta = pd.Series([], dtype=np.float32, name=value, index=data._meta.index)
        return data.map_partitions(filter_long, function_name, tuple(parameters),
                                   symbol=symbol, time=time, value=value,
                                   skip_leading_nan=skip_leading_nan, workers=workers,
                                   meta=meta)
    raise TypeError(f"series: a Dask DataFrame or Dask array, not {type(data).__name__}")


def _make(described):
    filter_name = described.name
    names = [name for name, _ in described.parameters]

    def function(data, *parameters, symbol="symbol", time="time", value="value",
                 partitioned=False, skip_leading_nan=True, workers=None):
        if len(parameters) != len(names):
            raise TypeError(f"{filter_name} takes {len(names)} parameters: {', '.join(names)}")
        return _run(filter_name, data, parameters, symbol=symbol, time=time, value=value,
                    partitioned=partitioned, skip_leading_nan=skip_leading_nan, workers=workers)

    function.__name__ = function.__qualname__ = filter_name
    function.__doc__ = f"""{filter_name}(data, {', '.join(names)}, *, symbol="symbol", time="time",
    value="value", partitioned=False, skip_leading_nan=True, workers=None)

    seriesfilters.{filter_name} on a Dask DataFrame in long form or a Dask array of series.

    Parameters
    ----------
    data : dask.dataframe.DataFrame or dask.array.Array
        Long form: one row per bar, the symbol in the index or in column ``symbol``, the time in
        column ``time`` (None: the rows are in time order already), the value in ``value``.
        Array: one series per row, or one 1-D series; float32 or float64 is read directly.
    {', '.join(names)}
        As for seriesfilters.{filter_name} (scalars).
    partitioned : bool
        True when every symbol's rows already share one partition, so that no shuffle is needed
        (implied by an index of symbols with known divisions).
    skip_leading_nan, workers
        As for seriesfilters.{filter_name}.

    Returns
    -------
    A Dask Series of float32 aligned with the frame's rows, or a Dask array of float32 of the
    array's shape, whose values are those of seriesfilters.{filter_name} on each series, bit for
    bit: NaN where it leaves elements NaN, and before each series' first value that is not NaN.

    Example
    -------
    >>> result = {filter_name}(bars.set_index("symbol"), ...)  # doctest: +SKIP
    """
    return function


super_smoother = _make(_sf._FILTERS[0])
high_pass = _make(_sf._FILTERS[1])
ultimate_smoother = _make(_sf._FILTERS[2])
band_pass = _make(_sf._FILTERS[3])
cybernetic_oscillator = _make(_sf._FILTERS[4])
laguerre_filter = _make(_sf._FILTERS[5])
laguerre_oscillator = _make(_sf._FILTERS[6])
one_euro_filter = _make(_sf._FILTERS[7])
