"""What a filter does with given parameters, asked of the companion library: the bars it takes to
settle (``<Name>SettlingBars``) and, for the linear filters, its gain, phase and delay at any
cycle period (``<Name>Response``), computed from the coefficients the filter runs with."""

from __future__ import annotations

import ctypes
import math
import numbers
import threading

import numpy as np

from . import _arguments, _constants, _engine, _loading
from ._catalogue import FILTERS, LINEAR, Filter

__all__ = ["settling_bars", "response", "described", "settling", "unsettled_bars",
           "DEFAULT_PERIODS"]

# The statuses of <Name>SettlingBars where no figure says how fast the filter settles.
_NEVER_SETTLES = _constants.NEVER_SETTLES
_STOPS_SHORT = _constants.STOPS_SHORT
_HARDLY_MOVES = _constants.HARDLY_MOVES
_C_TYPES = {int: ctypes.c_int32, float: ctypes.c_float}
_DOUBLES = ctypes.POINTER(ctypes.c_double)

# Cycles of 2 to 1000 bars, evenly spaced on a log scale, and the trend (an infinite period).
DEFAULT_PERIODS = tuple(float(p) for p in np.geomspace(2, 1000, 91)) + (math.inf,)

_lock = threading.Lock()
_bound = None  # {export: (settling, response)}, published once complete


def _bind() -> dict:
    global _bound
    if _bound is None:
        with _lock:
            if _bound is None:
                library, _ = _loading.companion(FILTERS[0].export)
                functions = {}
                for entry in FILTERS:
                    kinds = [_C_TYPES[p.type] for p in entry.parameters]
                    settling = library[entry.export + "SettlingBars"]
                    settling.argtypes = [*kinds, ctypes.c_double]
                    settling.restype = ctypes.c_int32
                    gains = library[entry.export + "Response"]
                    gains.argtypes = [*kinds, ctypes.c_int32, _DOUBLES, _DOUBLES, _DOUBLES,
                                      _DOUBLES]
                    gains.restype = ctypes.c_int32
                    functions[entry.export] = (settling, gains)
                _bound = functions
    return _bound


def described(name) -> Filter:
    """The filter named `name`: its Python name (``"super_smoother"``), its C name
    (``"SuperSmoother"``), or a Filter of ``seriesfilters.filters()``."""
    if isinstance(name, Filter):
        return name
    if isinstance(name, str):
        for entry in FILTERS:
            if name in (entry.name, entry.export):
                return entry
        raise ValueError(f"name: no filter named {name!r}; the filters are "
                         + ", ".join(entry.name for entry in FILTERS))
    raise TypeError(f"name must be a filter's name (a str), not {type(name).__name__}")


def _scalars(entry: Filter, parameters) -> tuple:
    if len(parameters) != len(entry.parameters):
        names = ", ".join(p.name for p in entry.parameters)
        count = len(entry.parameters)
        raise TypeError(f"{entry.name} takes {count} parameter{'s' if count != 1 else ''} "
                        f"({names}), {len(parameters)} given")
    checked = []
    for p, value in zip(entry.parameters, parameters):
        if _arguments.is_grid(value):
            raise TypeError(f"{p.name}: one value here, not a list")
        checked.append(_arguments.checked(entry.name, p, value))
    return tuple(checked)


def _tolerance(value) -> float:
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError(f"tolerance must be a real number, not {type(value).__name__}")
    value = float(value)
    if not 0.0 < value < 1.0:  # NaN fails too
        raise ValueError(f"tolerance must lie strictly between 0 and 1 (0.01 is 1%), not {value}")
    return value


def _status(entry: Filter, parameters: tuple, tolerance: float) -> int:
    """<Name>SettlingBars of checked parameters: the bars, or a status."""
    bars = _bind()[entry.export][0](*parameters, tolerance)
    if bars < 0 and bars not in (_NEVER_SETTLES, _STOPS_SHORT, _HARDLY_MOVES):
        # The tolerance was checked: not expected.
        raise ValueError(f"tolerance: the library refused {tolerance}")
    return bars


def settling(entry: Filter, parameters: tuple, tolerance: float) -> int | None:
    """The settling bars of checked parameters, or None where no figure says how fast the filter
    settles."""
    bars = _status(entry, parameters, tolerance)
    return None if bars < 0 else int(bars)


def _stops_short_from(entry: Filter, parameters: tuple, tolerance: float):
    """(parameter, n): the first period parameter with which the filter, the others as given,
    settles at the lowest sensible value, and the value n from which its float recursion stops
    short, found by halving; None where no period parameter lets it settle."""
    for k, p in enumerate(entry.parameters):
        if p.type is not int:
            continue
        low = p.sensible[0] if p.sensible[0] is not None else p.domain[0]
        if low is None or parameters[k] <= low:
            continue

        def stops_short(value):
            changed = parameters[:k] + (value,) + parameters[k + 1:]
            return _status(entry, changed, tolerance) == _STOPS_SHORT

        if stops_short(low):
            continue
        settles, stops = low, parameters[k]
        while stops - settles > 1:
            middle = (settles + stops) // 2
            settles, stops = (settles, middle) if stops_short(middle) else (middle, stops)
        return p, stops
    return None


def _no_figure(entry: Filter, parameters: tuple, tolerance: float, status: int) -> str:
    """Why `status` is no figure of settling, for an error message."""
    call = f"{entry.name}(" + ", ".join(f"{p.name}={v!r}" for p, v in
                                        zip(entry.parameters, parameters)) + ")"
    if status == _NEVER_SETTLES:
        return f"{call} never settles (within 2**20 bars: unstable or NaN)"
    if status == _HARDLY_MOVES:
        return (f"{call} hardly moves: a step moves its output by less than the tolerance "
                f"({tolerance:g} of the step), so the tolerance is met at once and no figure "
                "says how fast it settles")
    found = _stops_short_from(entry, parameters, tolerance)
    where = (f"from {found[0].name} {found[1]}" if found is not None
             else "whatever its periods")
    return (f"{call} never settles to within {tolerance:g}: the float recursion stops short of "
            f"the tolerance {where} (its float elements come to rest before they are within "
            "it)")


def settling_bars(name, *parameters, tolerance=0.01) -> int:
    """The bars the filter takes to settle with these parameters: from that bar on, its output
    lies within ``tolerance`` (a fraction: 0.01 is 1%) of what the same filter gives on a longer
    history, both after a step from 100 to 110 and from the start of a series at 100 (the larger
    of the two figures; 0 where every value the filter writes is within it). The filter's first
    values before it are its warm-up; ``hide_unsettled=True`` on the whole-series functions makes
    them NaN.

    The figure holds at any scale for the linear filters and the oscillators. one_euro_filter's
    holds at the scale of the test, a level of 100 and steps of 10 in the series' units: its
    period grows by beta times the smoothed change between bars in those units, so a series that
    moves more per bar settles more slowly (a random walk at 10,000 with steps of 100 is still 6%
    short 15 bars after its start with min_period=10, beta=0.5); ``hide_unsettled`` measures it
    on the series itself.

    name is the filter's Python name (``"super_smoother"``) or C name (``"SuperSmoother"``);
    the parameters are the function's, in its order, one value each, within the filter's domain.
    Raises ValueError for a tolerance outside (0, 1) or not finite, for parameters outside the
    domain, and where no figure says how fast the filter settles: where it never settles (within
    2**20 bars: unstable, or NaN), where its float recursion stops short of the tolerance (the
    message says from which period: super_smoother from period 1024 at 1%, 329 at 0.1%), and
    where a step hardly moves its output (less than the tolerance, so it is met at once).

    >>> import seriesfilters as sf
    >>> sf.settling_bars("super_smoother", 20) > 0
    True
    """
    entry = described(name)
    checked = _scalars(entry, parameters)
    tolerance = _tolerance(tolerance)
    bars = _status(entry, checked, tolerance)
    if bars < 0:
        raise ValueError(_no_figure(entry, checked, tolerance, bars))
    return int(bars)


def _scale_free(entry: Filter) -> bool:
    """Whether the filter settles alike at every scale of the series: the linear filters, and the
    oscillators (linear before their division by the scale). OneEuroFilter's period grows with
    the change between bars in the series' own units, so its settling depends on the series."""
    return entry.linear or entry.unwritten == "all-when-scale-zero"


def unsettled_bars(entry: Filter, parameters: tuple, rows, out, skip: bool,
                   tolerance: float = 0.01) -> np.ndarray:
    """For each series (a row of `rows`, its output the row of `out`), the bars from its start
    (counting the elements that are there where NaN elements are gaps) during which the filter
    has not settled: the length of the series where no figure says.

    A filter that settles alike at every scale takes settling_bars' figure. Another is measured
    on the series itself: the bars until its output lies within the tolerance (of the series'
    first value) of what it gives after a long flat history at that first value, so that what
    it has not yet forgotten of its start from zero is at most the tolerance. It starts from its
    figure where the first value is 0."""
    series_count, length = rows.shape
    bars = _status(entry, parameters, tolerance)
    figure = length if bars < 0 else max(int(bars), entry.first_written)
    result = np.full(series_count, figure, dtype=np.int64)
    if _scale_free(entry):
        return result
    history = 64
    for s in range(series_count):
        row = np.asarray(rows[s], dtype=np.float32)
        present = ~np.isnan(row) if skip else np.ones(length, dtype=bool)
        if not present.any():
            continue
        first = int(np.argmax(present))
        start = row[first]
        if not (np.isfinite(start) and start != 0):
            continue
        warm = np.empty(history + length, dtype=np.float32)
        _engine.one(entry, np.concatenate([np.full(history, start, np.float32), row]), warm,
                    list(parameters), skip)
        warm = warm[history:].astype(np.float64)
        cold = np.asarray(out[s], dtype=np.float64)
        forgotten = np.abs(warm - cold) / abs(warm[first])
        far = np.flatnonzero(present & (np.arange(length) > first) & ~(forgotten <= tolerance))
        last = int(far[-1]) if far.size else first
        seen = int(present[:last + 1].sum())
        result[s] = max(seen if far.size else entry.first_written, entry.first_written)
    return result


def response(name, *parameters, periods=None):
    """The gain, phase and delay of a linear filter at cycles of the given periods, in bars, as a
    pandas DataFrame indexed by period with columns ``gain`` (output amplitude over input
    amplitude), ``phase`` (radians, in (-pi, pi]) and ``delay`` (the group delay in bars: how
    many bars late the filter's output follows a cycle of that period). An infinite period is
    the trend: its delay is the lag of the filter behind a steady trend.

    Computed in double precision from the coefficients the filter runs with (its float32
    rounding is not part of it). periods: any positive numbers of 2 or more (a cycle shorter than
    2 bars cannot be sampled) and infinity; by default 91 periods from 2 to 1000 bars, evenly
    spaced on a log scale, and infinity. Only the linear filters have a response (``linear`` in
    ``seriesfilters.filters()``): the others raise ValueError.

    >>> import math, seriesfilters as sf
    >>> lag = sf.response("super_smoother", 20, periods=[math.inf])["delay"].iloc[0]
    >>> 5 < lag < 10
    True
    """
    entry = described(name)
    checked = _scalars(entry, parameters)
    if not entry.linear:
        linear = ", ".join(e.name for e in LINEAR)
        raise ValueError(f"name: {entry.name} is not a linear filter, so it has no frequency "
                         f"response; the linear filters are {linear}")
    if periods is None:
        periods = DEFAULT_PERIODS
    values = _arguments.real_array(periods, "periods").astype(np.float64)
    if values.ndim == 0:
        values = values.reshape(1)
    if values.ndim != 1:
        raise ValueError(f"periods must be one-dimensional, not {values.ndim}-dimensional")
    if values.size > _arguments.INT32_MAX:
        raise ValueError("periods: at most 2**31 - 1 periods")
    if np.isnan(values).any() or (values < 2).any():
        raise ValueError("periods must be 2 bars or more (a shorter cycle cannot be sampled), or "
                         "infinity for the trend; NaN is refused")
    try:
        import pandas as pd
    except ImportError as error:
        raise ImportError("seriesfilters.response returns a pandas DataFrame: install pandas")\
            from error
    values = np.ascontiguousarray(values)
    gains, phases, delays = (np.empty_like(values) for _ in range(3))
    status = _bind()[entry.export][1](
        *checked, values.size, *(array.ctypes.data_as(_DOUBLES)
                                 for array in (values, gains, phases, delays)))
    if status != 0:
        raise ValueError(f"name: the library gives no response for {entry.name}")
    return pd.DataFrame({"gain": gains, "phase": phases, "delay": delays},
                        index=pd.Index(values, name="period"))
