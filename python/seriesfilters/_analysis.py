"""What a filter does with given parameters, asked of the companion library: the bars it takes to
settle (``<Name>SettlingBars``) and, for the linear filters, its gain, phase and delay at any
cycle period (``<Name>Response``), computed from the coefficients the filter runs with."""

from __future__ import annotations

import ctypes
import math
import numbers
import threading

import numpy as np

from . import _arguments, _loading
from ._catalogue import FILTERS, Filter

__all__ = ["settling_bars", "response", "described", "settling", "DEFAULT_PERIODS"]

_NEVER_SETTLES = -9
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
        raise TypeError(f"{entry.name} takes {len(entry.parameters)} parameters ({names}), "
                        f"{len(parameters)} given")
    checked = []
    for p, value in zip(entry.parameters, parameters):
        if _arguments.is_grid(value):
            raise TypeError(f"{p.name}: one value here, not a list")
        checked.append(_arguments.parameter(p.type, value, p.name))
    return tuple(checked)


def _tolerance(value) -> float:
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError(f"tolerance must be a real number, not {type(value).__name__}")
    value = float(value)
    if not 0.0 < value < 1.0:  # NaN fails too
        raise ValueError(f"tolerance must lie strictly between 0 and 1 (0.01 is 1%), not {value}")
    return value


def settling(entry: Filter, parameters: tuple, tolerance: float) -> int | None:
    """The settling bars of checked parameters, or None where the filter never settles."""
    bars = _bind()[entry.export][0](*parameters, tolerance)
    if bars == _NEVER_SETTLES:
        return None
    if bars < 0:  # the tolerance was checked: not expected
        raise ValueError(f"tolerance: the library refused {tolerance}")
    return int(bars)


def settling_bars(name, *parameters, tolerance=0.01) -> int:
    """The bars the filter takes to settle with these parameters: from that bar on, its output
    lies within ``tolerance`` (a fraction: 0.01 is 1%) of what the same filter gives on a longer
    history, both after a step and from the start of a series (the larger of the two figures).
    The filter's first values before it are its warm-up; ``hide_unsettled=True`` on the
    whole-series functions makes them NaN.

    name is the filter's Python name (``"super_smoother"``) or C name (``"SuperSmoother"``);
    the parameters are the function's, in its order, one value each. Raises ValueError for a
    tolerance outside (0, 1) or not finite, and for parameters with which the filter never settles
    (within 2**20 bars: unstable, or NaN).

    >>> import seriesfilters as sf
    >>> sf.settling_bars("super_smoother", 20) > 0
    True
    """
    entry = described(name)
    checked = _scalars(entry, parameters)
    tolerance = _tolerance(tolerance)
    bars = settling(entry, checked, tolerance)
    if bars is None:
        values = ", ".join(f"{p.name}={v!r}" for p, v in zip(entry.parameters, checked))
        raise ValueError(f"{entry.name}({values}) never settles (within 2**20 bars: unstable or "
                         "NaN)")
    return bars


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
        linear = ", ".join(e.name for e in FILTERS if e.linear)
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
