"""The public functions, one per export, made from the catalogue in one loop: their code (a plain
call goes straight to the compiled module), their signatures and their docstrings."""

from __future__ import annotations

import textwrap

import numpy as np

from . import _arguments, _engine, _shaping
from ._catalogue import FILTERS, Filter

__all__ = ["FUNCTIONS", "run", "signature", "docstring"]


def run(described: Filter, series, values, workers, skip_leading_nan, out):
    """The general path: any input, grids, workers, out=."""
    module = _engine.native()  # loads the libraries on the first call
    parameters = _arguments.parameter_values(described, values)
    workers = _arguments.workers(workers)
    skip = _arguments.skip(skip_leading_nan)
    rows, shape = _shaping.table(series, contiguous=module is None)
    series_count, length = rows.shape
    grids = [(name, items) for name, items, grid in parameters if grid]
    combinations = 1
    for _, items in grids:
        combinations *= len(items)
    lane_count = combinations * series_count
    _shaping.check_size(grids, combinations, series_count, length)
    if lane_count > _arguments.INT32_MAX:
        raise ValueError("series: at most 2**31 - 1 series (parameter sets times series)")

    given = out
    out = _shaping.output(out, shape, grids, series_count, length, rows, _engine.block)
    if lane_count == 1 and length:  # one series: straight to the export
        _engine.one(described, rows[0], out[0], [items[0] for _, items, _ in parameters], skip)
    elif lane_count and length:
        # Lane (combination c, series s) is row c * series_count + s of out.
        row_step = rows.strides[0] // rows.itemsize if series_count > 1 else 0
        x_offsets = np.tile(np.arange(series_count, dtype=np.int64) * row_step, combinations)
        out_offsets = np.arange(lane_count, dtype=np.int64) * length
        counts = np.full(lane_count, length, dtype=np.int32)
        # Combination c takes element chosen[g, c] of grid g (the last grid varies fastest).
        sizes = [len(items) for _, items in grids]
        chosen = np.indices(sizes).reshape(len(sizes), -1) if sizes else None
        per_lane, grid_number = [], 0
        for described_parameter, (_, items, grid) in zip(described.parameters, parameters):
            values_of = np.asarray(items, dtype=np.int32 if described_parameter.type is int
                                   else np.float32)
            if grid:
                values_of = values_of[chosen[grid_number]]
                grid_number += 1
            else:
                values_of = np.repeat(values_of, combinations)
            per_lane.append(np.repeat(values_of, series_count))
        x_step = rows.strides[1] // rows.itemsize if length > 1 else 1
        _engine.lanes(described, rows, x_offsets, counts, out, out_offsets, per_lane, skip,
                      workers, x_step)
    if given is not None:
        return given
    return _shaping.result(out, shape, grids, series_count, length)


_SOURCE = '''\
def {name}(series, {parameters}, *, workers=None, skip_leading_nan=True, out=None):
    if workers is None:
        result = _engine.fast({ordinal}, series, out, skip_leading_nan, {parameters})
        if result is not None:
            return result
    return _run(_described, series, ({parameters},), workers, skip_leading_nan, out)
'''


def _annotation(parameter) -> str:
    kind = parameter.type.__name__
    return f"{kind} | Sequence[{kind}]"


def signature(described: Filter) -> str:
    """The function's signature line."""
    parameters = ", ".join(p.name for p in described.parameters)
    return (f"{described.name}(series, {parameters}, *, workers=None, skip_leading_nan=True, "
            "out=None)")


_SERIES_DOC = """\
series : list, numpy array, pandas Series or DataFrame, polars Series or DataFrame, pyarrow
         Array, ChunkedArray or Table
    A list or 1-D array is one series; a 2-D array is one series per row; a DataFrame or Table
    is one series per column. Any real dtype; each series is rounded to float32, the library's
    type (float64 values above 2**24 that differ in the last units may become equal: a price of
    16777217.0 becomes 16777216.0). Polars and Arrow nulls are NaN. Float32 and float64 data
    that lies in one piece is read where it is, without a copy."""

_COMMON_DOC = """\
workers : int, optional
    Threads to share the series among (default 1), at most one per 65536 elements, since a
    thread costs more to start than a smaller share takes; the results do not depend on it.
skip_leading_nan : bool, default True
    Start each series at its first element that is not NaN and leave the elements before it
    NaN, so that a series that starts late (after ``pct_change``, a rolling window, a symbol
    listed late in a frame) is filtered from its start. A NaN after that start propagates as the
    library defines (from it on, the rest of the output is NaN). False gives the library's raw
    behaviour: a leading NaN makes the whole output NaN.
out : numpy array, optional
    For numpy (or list) input, a writable C-contiguous float32 array of the result's shape, not
    overlapping the input, to write the result into (and return) instead of a new one.

Any parameter may be a list (a grid): the result then holds one result per value, computed side
by side and bit-identical to one call per value; several lists form their product, the last
varying fastest. For numpy the result gets a leading axis per list, in the parameters' order;
for pandas a DataFrame whose columns gain one level per list, named after the parameter; for
polars and Arrow a frame or table whose column names add the values ("close period=10").

Returns
-------
float32 of the input's kind and shape: a numpy array; a pandas Series (same index and name) or
DataFrame (same index and columns); a polars Series or DataFrame (same names); a pyarrow Array,
ChunkedArray (same chunks) or Table (same column names).

Raises
------
TypeError or ValueError, naming the argument, before the library is called: a parameter of the
wrong type (a period must be an integer: ``10.0`` is refused) or outside 32 bits, data that is
not real numbers (None, strings, booleans, object columns, complex), pandas nullable columns
with missing values, more than two dimensions, a grid whose result would not fit in the
machine's memory (the message says how large it would be)."""

_UNWRITTEN_DOC = {
    "none": "None from the filter, which writes every element.",
    "first": "Element 0 (the filter writes nothing there).",
    "all-when-scale-zero": ("The whole output of a series whose scale (the root mean square of "
                            "its first 100\nintermediate values) is zero, such as a series of "
                            "zeros."),
}

_CLOSES = "[100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0]"


def _example(described: Filter) -> str:
    name = described.name
    typical = ", ".join(repr(value) for value in described.typical)
    first = described.parameters[0]
    grid = [first.typical, first.typical * 2 if first.type is int else first.typical / 2]
    rest = "".join(f", {value!r}" for value in described.typical[1:])
    lines = [">>> import numpy as np, seriesfilters as sf",
             f">>> closes = {_CLOSES}",
             f">>> sf.{name}(closes, {typical}).dtype",
             "dtype('float32')",
             f">>> sf.{name}(closes, {grid!r}{rest}).shape  # a grid: one result per value",
             "(2, 8)"]
    if described.unwritten == "first":
        lines += [f">>> bool(np.isnan(sf.{name}(closes, {typical})[0]))", "True"]
    elif described.unwritten == "all-when-scale-zero":
        lines += [f">>> bool(np.isnan(sf.{name}(np.zeros(150), {typical})).all())", "True"]
    return "\n".join(lines)


def docstring(described: Filter) -> str:
    parameters = "\n".join(
        f"{p.name} : {p.type.__name__} or list of {p.type.__name__}\n" + textwrap.fill(
            f"{p.summary} Typical: {p.typical!r}."
            + (" Rounded to float32." if p.type is float else ""),
            width=96, initial_indent="    ", subsequent_indent="    ")
        for p in described.parameters)
    summary = textwrap.fill(f"{described.summary} (The library's {described.export}.)", width=96)
    return (f"{signature(described)}\n\n{summary}"
            f"\n\nParameters\n----------\n{_SERIES_DOC}\n{parameters}\n{_COMMON_DOC}\n\n"
            f"Elements left NaN\n-----------------\n{_UNWRITTEN_DOC[described.unwritten]} "
            "Before each series' first element that is not NaN,\nall of them (see "
            f"skip_leading_nan).\n\nExample\n-------\n{_example(described)}\n")


def _make(described: Filter):
    parameters = ", ".join(p.name for p in described.parameters)
    namespace = {"_engine": _engine, "_run": run, "_described": described}
    exec(_SOURCE.format(name=described.name, parameters=parameters,  # noqa: S102
                        ordinal=described.ordinal), namespace)
    function = namespace[described.name]
    function.__module__ = "seriesfilters"
    function.__doc__ = docstring(described)
    function.__annotations__ = {
        "series": "ArrayLike", **{p.name: _annotation(p) for p in described.parameters},
        "workers": "int | None", "skip_leading_nan": "bool", "out": "np.ndarray | None"}
    return function


FUNCTIONS = {described.name: _make(described) for described in FILTERS}
