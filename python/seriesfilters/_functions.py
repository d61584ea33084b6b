"""The public functions, one per export, made from the catalogue in one loop: their code (a plain
call goes straight to the compiled module), their signatures and their docstrings."""

from __future__ import annotations

import itertools
import textwrap

import numpy as np

from . import _analysis, _arguments, _engine, _shaping
from ._catalogue import FILTERS, Filter

__all__ = ["FUNCTIONS", "run", "signature", "docstring"]


def run(described: Filter, series, values, nan, hide_unsettled, workers, out):
    """The general path: any input, grids, workers, out=, hide_unsettled."""
    module = _engine.native()  # loads the libraries on the first call
    parameters = _arguments.parameter_values(described, values)
    workers = _arguments.workers(workers)
    skip = _arguments.nan_policy(nan)
    hide = _arguments.flag(hide_unsettled, "hide_unsettled")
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
    if hide and lane_count and length:
        combinations = itertools.product(*(items for _, items, _ in parameters))
        hide_unsettled_values(described, rows, out, combinations, skip)
    if given is not None:
        return given
    return _shaping.result(out, shape, grids, series_count, length)


def hide_unsettled_values(described: Filter, rows, out, combinations, skip):
    """NaN for each lane's values before it has settled (1% tolerance, _analysis.unsettled_bars):
    the filter's first bars, gaps not counted where NaN elements are gaps. Lane (c, s) is row
    c * len(rows) + s of out, combination c being the c-th parameter set of `combinations`."""
    series_count, length = rows.shape
    # Bars up to each element.
    seen = np.cumsum(~np.isnan(rows), axis=1) if skip else np.arange(1, length + 1)
    for c, combination in enumerate(combinations):
        block = out[c * series_count:(c + 1) * series_count]
        bars = _analysis.unsettled_bars(described, tuple(combination), rows, block, skip)
        block[seen <= bars[:, np.newaxis]] = np.nan


_SOURCE = '''\
def {name}(series, {parameters}, *, nan="skip", hide_unsettled=False, workers=None, out=None):
    if (workers is None and hide_unsettled is False and nan.__class__ is str
            and {plain}):
        skip = _policies.get(nan)
        if skip is not None:
            result = _engine.fast({ordinal}, series, out, skip, {parameters})
            if result is not None:
                return result
    return _run(_described, series, ({parameters},), nan, hide_unsettled, workers, out)
'''


def _plain(parameter) -> str:
    """The fast path's test that a parameter is a plain int or float inside its domain (and a
    float finite in float32); any other value takes the general path, which checks it and
    explains a refusal. NaN fails every comparison."""
    name, (low, high) = parameter.name, parameter.domain
    if parameter.type is int:
        low = _arguments.INT32_MIN if low is None else max(low, _arguments.INT32_MIN)
        high = _arguments.INT32_MAX if high is None else min(high, _arguments.INT32_MAX)
        return f"{name}.__class__ is int and {low!r} <= {name} <= {high!r}"
    limit = _arguments.FLOAT32_LIMIT
    lower = (f"{float(low)!r} <= {name}" if low is not None and low > -limit
             else f"{-limit!r} < {name}")
    upper = (f"{name} <= {float(high)!r}" if high is not None and high < limit
             else f"{name} < {limit!r}")
    return f"{name}.__class__ is float and {lower} and {upper}"


def _annotation(parameter) -> str:
    kind = parameter.type.__name__
    return f"{kind} | Sequence[{kind}]"


def signature(described: Filter) -> str:
    """The function's signature line."""
    parameters = ", ".join(p.name for p in described.parameters)
    return (f"{described.name}(series, {parameters}, *, nan=\"skip\", hide_unsettled=False, "
            "workers=None, out=None)")


_SERIES_DOC = """\
series : list, numpy array, pandas Series or DataFrame, polars Series or DataFrame, pyarrow
         Array, ChunkedArray or Table
    A list or 1-D array is one series; a 2-D array is one series per row; a DataFrame or Table
    is one series per column. Any real dtype; each series is rounded to float32, the library's
    type (float64 values above 2**24 that differ in the last units may become equal: a price of
    16777217.0 becomes 16777216.0). Polars and Arrow nulls, and pandas' missing values (pd.NA
    in Float64, Int64, double[pyarrow] and the other nullable dtypes), are NaN, so gaps. Float32
    and float64 data that lies in one piece is read where it is, without a copy. A pandas index
    of dates and times must increase, each time once (else ValueError: sort it with
    sort_index())."""

_COMMON_DOC = """\
nan : "skip" (default) or "propagate"
    What a NaN element (a missing value: a gap) does. "skip": it is left out; its result is NaN,
    the filter's state is untouched, and every other element is, bit for bit, the filter's on
    the series with the NaN elements taken out (as pandas' ``ewm`` skips them), so a series that
    starts late or has holes goes on. "propagate": the library's raw behaviour, where a NaN
    enters the recursion and every later element is NaN. Infinities are data, not gaps.
hide_unsettled : bool, default False
    NaN for the filter's first values, before it has settled (``seriesfilters.settling_bars``
    with its 1% tolerance; gaps not counted): for charts that should not draw the warm-up.
    one_euro_filter, whose settling depends on how far the series moves, is measured on each
    series: until its output lies within 1% of the series' first value from what it gives after
    a long flat history at that value. Every value is NaN where there is no figure.
workers : int, optional
    Threads to share the series among (default 1), at most one per 65536 elements, since a
    thread costs more to start than a smaller share takes; the results do not depend on it.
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
wrong type (a period must be an integer: ``10.0`` is refused), outside 32 bits or outside its
domain (under Parameters; ``Parameter.domain`` in ``filters()``), a factor that is NaN or not
finite once rounded to float32 (``1e39``), data that is not real numbers (None, strings, booleans, object columns, complex), a
pandas index of times that does not increase or repeats a time, more than two dimensions, a
grid whose result would not fit in the machine's memory (the message says how large it would
be), a ``nan`` that is neither "skip" nor "propagate"."""

_UNWRITTEN_DOC = {
    "none": "None from the filter, which writes every element.",
    "first": "Element 0 (the filter writes nothing there).",
    "all-when-scale-zero": ("The whole output of a series whose scale (the root mean square of "
                            "its first 100\nintermediate values) is zero, such as a series of "
                            "zeros."),
}

_GAPS_DOC = {
    "none": "With nan=\"skip\", also the input's NaN elements.",
    "first": ("With nan=\"skip\", also the input's NaN elements, and element 0 is then\nthe "
              "first element that is not NaN."),
    "all-when-scale-zero": ("With nan=\"skip\", also the input's NaN elements, and the first "
                            "100\nintermediate values are those of the first 100 elements that "
                            "are not NaN."),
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


def _domain(parameter) -> str:
    """The parameter's domain in words: "At least 1.", "From 0 to 1."."""
    low, high = parameter.domain
    if low is None and high is None:
        return ""
    if high is None:
        return f" At least {low!r}."
    if low is None:
        return f" At most {high!r}."
    return f" From {low!r} to {high!r}."


def docstring(described: Filter) -> str:
    parameters = "\n".join(
        f"{p.name} : {p.type.__name__} or list of {p.type.__name__}\n" + textwrap.fill(
            f"{p.summary}{_domain(p)} Typical: {p.typical!r}."
            + (" Rounded to float32." if p.type is float else ""),
            width=96, initial_indent="    ", subsequent_indent="    ")
        for p in described.parameters)
    summary = textwrap.fill(f"{described.summary} (The library's {described.export}.)", width=96)
    return (f"{signature(described)}\n\n{summary}"
            f"\n\nParameters\n----------\n{_SERIES_DOC}\n{parameters}\n{_COMMON_DOC}\n\n"
            f"Elements left NaN\n-----------------\n{_UNWRITTEN_DOC[described.unwritten]} "
            f"{_GAPS_DOC[described.unwritten]}\n\nExample\n-------\n"
            f"{_example(described)}\n")


def _make(described: Filter):
    parameters = ", ".join(p.name for p in described.parameters)
    namespace = {"_engine": _engine, "_run": run, "_described": described,
                 "_policies": _arguments.POLICIES}
    plain = " and ".join(_plain(p) for p in described.parameters)
    exec(_SOURCE.format(name=described.name, parameters=parameters, plain=plain,  # noqa: S102
                        ordinal=described.ordinal), namespace)
    function = namespace[described.name]
    function.__module__ = "seriesfilters"
    function.__doc__ = docstring(described)
    function.__annotations__ = {
        "series": "ArrayLike", **{p.name: _annotation(p) for p in described.parameters},
        "nan": "str", "hide_unsettled": "bool", "workers": "int | None",
        "out": "np.ndarray | None"}
    return function


FUNCTIONS = {described.name: _make(described) for described in FILTERS}
