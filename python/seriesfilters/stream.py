"""The filters one bar at a time, with the bits of the whole-series functions.

A stream is a filter that has seen some bars. ``update(x)`` commits the next bar and returns the
filter's value for it in constant time, so a host that receives bars one by one need not filter
its whole history again. The contract: after bars x[0..k] have been committed, the value for bar k
is exactly element k of the whole-series function called on x[0..k] with ``skip_leading_nan=False``
(a stream does not skip leading NaN), bit for bit, NaN included; it
is NaN where that call leaves element k unwritten (bar 0 of ``LaguerreFilter`` and
``OneEuroFilter``, an oscillator bar whose scale is zero), as the whole-series functions return it.

The oscillators' first 100 bars: a whole-series oscillator is scaled by the root mean square of
its first 100 intermediate values, or of all of them in a shorter series. So bar k < 99 of a
stream is scaled by bars 0 to k, as the function on k + 1 bars scales its last element, and from
bar 99 on the scale is fixed for good. A whole-series call on a longer history rescales bars 0 to
98 by bars that had not arrived when the stream gave their values; no stream can know that in
advance. To redraw the history, call ``cybernetic_oscillator`` or ``laguerre_oscillator`` on it.

Example::

    import seriesfilters as sf

    smoother = sf.stream.SuperSmoother(20)
    history = smoother.update_many(closes)   # the bars so far, in one call
    latest = smoother.update(105.25)         # then one bar at a time
    forming = smoother.peek(105.5)           # the bar still forming; nothing is committed

A stream is a plain value: ``copy()`` gives an independent one (to try what-if bars), and it
pickles as its parameters and its state bytes, which only the same build of the companion library
(its version and platform) accepts back. Distinct streams may be used on distinct threads.

The streams live in the companion library ``seriesfilters_ext``, loaded when the first stream is
made: from ``$SERIESFILTERS_EXT_LIBRARY``, else next to the main library that was loaded, else next
to this package, else from the system's library search path.
"""

from __future__ import annotations

import ctypes
import math
import threading

import numpy as np

from . import _as_rows, _factor, _load_companion, _period

__all__ = [
    "BandPass",
    "CyberneticOscillator",
    "HighPass",
    "LaguerreFilter",
    "LaguerreOscillator",
    "OneEuroFilter",
    "SeriesFilterStream",
    "SuperSmoother",
    "UltimateSmoother",
    "library_path",
]

STATE_BYTES = 256

# Statuses of the stream calls.
_WRITTEN = 1
_UNWRITTEN = 0
_BAD_STATE = -1

_NAN = math.nan


class SeriesFilterStream(ctypes.Structure):
    """The state of one stream: 256 bytes, aligned like uint32_t, holding no pointers."""

    _fields_ = [("words", ctypes.c_uint32 * (STATE_BYTES // 4))]


_STATE = ctypes.POINTER(SeriesFilterStream)
_I32 = ctypes.c_int32
_F32 = ctypes.c_float

# Each initialiser's parameters after the state, in the library's order.
_INITIALISERS = {
    "BandPassStreamInit": (_I32, _I32),
    "CyberneticOscillatorStreamInit": (_I32, _I32),
    "HighPassStreamInit": (_I32,),
    "LaguerreFilterStreamInit": (_F32, _I32),
    "LaguerreOscillatorStreamInit": (_F32, _I32),
    "OneEuroFilterStreamInit": (_I32, _F32),
    "SuperSmootherStreamInit": (_I32,),
    "UltimateSmootherStreamInit": (_I32,),
}

_lock = threading.Lock()
_library_path = None
_initialise = {}
_update = _peek = _bars = _update_many = None


def _bind() -> None:
    """Loads the companion library and binds its stream functions, once."""
    global _library_path, _update, _peek, _bars, _update_many
    with _lock:
        if _library_path is not None:
            return
        library, path = _load_companion()
        # The per-bar calls keep the interpreter lock (PyDLL): they take nanoseconds, less than
        # releasing the lock and taking it back. update_many releases it, for long chunks.
        per_bar = ctypes.PyDLL(path, handle=library._handle)
        try:
            for name, parameters in _INITIALISERS.items():
                function = getattr(per_bar, name)
                function.argtypes = [_STATE, *parameters]
                function.restype = _I32
                _initialise[name] = function
            update, peek = per_bar.SeriesFilterStreamUpdate, per_bar.SeriesFilterStreamPeek
            bars, update_many = per_bar.SeriesFilterStreamBars, library.SeriesFilterStreamUpdateMany
        except AttributeError as error:
            raise OSError(f"seriesfilters: {path} is not a companion library with streams: "
                          f"{error}") from error
        for function in (update, peek):
            function.argtypes = [_STATE, _F32, ctypes.POINTER(_F32)]
            function.restype = _I32
        bars.argtypes = [_STATE]
        bars.restype = ctypes.c_int64
        update_many.argtypes = [_STATE, ctypes.c_void_p, _I32, ctypes.c_void_p]
        update_many.restype = _I32
        _update, _peek, _bars, _update_many = update, peek, bars, update_many
        _library_path = path


def library_path() -> str:
    """The path or name of the companion library in use (loading it if need be)."""
    _bind()
    return _library_path


def _bad_state() -> ValueError:
    return ValueError(
        f"seriesfilters: the companion library {_library_path} reports a bad stream state; "
        "saved states are only accepted by the build of the library (its version and "
        "platform) that saved them"
    )


def _restore(cls, parameters: tuple, state: bytes):
    """Unpickles a stream: made afresh from its parameters (checked again), then given the saved
    state, which the library must accept."""
    stream = cls(*parameters)
    if not isinstance(state, (bytes, bytearray)) or len(state) != STATE_BYTES:
        raise ValueError(f"seriesfilters: a saved {cls.__name__} state must be {STATE_BYTES} "
                         "bytes")
    stream._state = SeriesFilterStream.from_buffer_copy(state)
    if _bars(stream._state) < 0:
        raise _bad_state()
    return stream


class _Stream:
    """What every stream does; each subclass names its initialiser and parameters."""

    __slots__ = ("_state", "_value", "_parameters")
    _initialiser: str
    _names: tuple

    def _start(self, parameters: tuple) -> None:
        _bind()
        self._parameters = parameters
        self._state = SeriesFilterStream()
        self._value = ctypes.c_float()  # where the library stores each bar's value
        if _initialise[self._initialiser](self._state, *parameters) != 0:
            raise _bad_state()

    def update(self, x: float) -> float:
        """Commits bar x and returns its value, a float: element k of the whole-series function
        on bars 0 to k (NaN where that leaves it unwritten)."""
        try:
            status = _update(self._state, x, self._value)
        except ctypes.ArgumentError:
            raise TypeError(f"x must be a real number, not {type(x).__name__}") from None
        if status == _WRITTEN:
            return self._value.value
        if status == _UNWRITTEN:
            return _NAN
        raise _bad_state()

    def peek(self, x: float) -> float:
        """The value that update(x) would return now, without committing x: for the bar that is
        still forming. The stream is not changed."""
        try:
            status = _peek(self._state, x, self._value)
        except ctypes.ArgumentError:
            raise TypeError(f"x must be a real number, not {type(x).__name__}") from None
        if status == _WRITTEN:
            return self._value.value
        if status == _UNWRITTEN:
            return _NAN
        raise _bad_state()

    def update_many(self, series):
        """Commits the bars of series in order and returns their values as float32, NaN where
        there is none: the same as update on each bar in turn, so a history may come in chunks of
        any size. Takes one series as the whole-series functions do (a list, a numpy array of any
        real dtype, a pandas Series, whose index and name the result keeps)."""
        array, pandas_meta = _as_rows(series)
        if array.ndim != 1:
            raise ValueError(f"update_many takes one series (one dimension), not {array.ndim}")
        bars = np.ascontiguousarray(array, dtype=np.float32)
        output = np.full(bars.shape, np.nan, dtype=np.float32)  # NaN where nothing is written
        if _update_many(self._state, bars.ctypes.data, bars.size, output.ctypes.data) < 0:
            raise _bad_state()
        if pandas_meta is not None:
            import pandas as pd

            index, name = pandas_meta
            return pd.Series(output, index=index, name=name)
        return output

    @property
    def bars(self) -> int:
        """The number of bars committed so far."""
        bars = _bars(self._state)
        if bars < 0:
            raise _bad_state()
        return bars

    @property
    def parameters(self) -> dict:
        """The filter's parameters by name, as given to the constructor."""
        return dict(zip(self._names, self._parameters))

    def copy(self):
        """An independent stream in the same state: both may go on with different bars."""
        twin = object.__new__(type(self))
        twin._parameters = self._parameters
        twin._state = SeriesFilterStream.from_buffer_copy(self._state)
        twin._value = ctypes.c_float()
        return twin

    def __copy__(self):
        return self.copy()

    def __deepcopy__(self, memo):
        return self.copy()

    def __reduce__(self):
        return _restore, (type(self), self._parameters, bytes(self._state))

    def __repr__(self) -> str:
        bars = _bars(self._state)
        parameters = ", ".join(f"{name}={value!r}"
                               for name, value in zip(self._names, self._parameters))
        return f"{type(self).__name__}({parameters}, bars={bars if bars >= 0 else 'bad state'})"


class SuperSmoother(_Stream):
    """Two-pole low-pass filter, one bar at a time, as ``super_smoother``: bars 0 and 1 are
    copies of the input.

    >>> smoother = SuperSmoother(10)
    >>> [round(smoother.update(x), 4) for x in (100, 101, 103, 102)]
    [100.0, 101.0, 101.6644, 102.1492]
    """

    __slots__ = ()
    _initialiser = "SuperSmootherStreamInit"
    _names = ("period",)

    def __init__(self, period: int):
        """A stream that has seen no bar; period as for super_smoother."""
        self._start((_period(period, "period"),))


class HighPass(_Stream):
    """Two-pole high-pass filter, one bar at a time, as ``high_pass``: bars 0 to 3 are 0."""

    __slots__ = ()
    _initialiser = "HighPassStreamInit"
    _names = ("period",)

    def __init__(self, period: int):
        """A stream that has seen no bar; period as for high_pass."""
        self._start((_period(period, "period"),))


class UltimateSmoother(_Stream):
    """Two-pole low-lag smoother, one bar at a time, as ``ultimate_smoother``: bars 0 to 3 are
    copies of the input."""

    __slots__ = ()
    _initialiser = "UltimateSmootherStreamInit"
    _names = ("period",)

    def __init__(self, period: int):
        """A stream that has seen no bar; period as for ultimate_smoother."""
        self._start((_period(period, "period"),))


class BandPass(_Stream):
    """High-pass with hp_period, then SuperSmoother with lp_period, one bar at a time, as
    ``band_pass``: bars 0 to 3 are 0."""

    __slots__ = ()
    _initialiser = "BandPassStreamInit"
    _names = ("hp_period", "lp_period")

    def __init__(self, hp_period: int, lp_period: int):
        """A stream that has seen no bar; periods as for band_pass."""
        self._start((_period(hp_period, "hp_period"), _period(lp_period, "lp_period")))


class CyberneticOscillator(_Stream):
    """Band-pass over its root mean square, one bar at a time, as ``cybernetic_oscillator`` on
    the bars so far: bar k < 99 is scaled by the band-pass of bars 0 to k, every later bar by that
    of bars 0 to 99. NaN while the scale is zero: bars 0 to 3, and every bar of a constant
    series."""

    __slots__ = ()
    _initialiser = "CyberneticOscillatorStreamInit"
    _names = ("hp_period", "lp_period")

    def __init__(self, hp_period: int, lp_period: int):
        """A stream that has seen no bar; periods as for cybernetic_oscillator."""
        self._start((_period(hp_period, "hp_period"), _period(lp_period, "lp_period")))


class LaguerreFilter(_Stream):
    """UltimateSmoother, then a five-stage Laguerre smoother, one bar at a time, as
    ``laguerre_filter``: bar 0 has no value (NaN)."""

    __slots__ = ()
    _initialiser = "LaguerreFilterStreamInit"
    _names = ("gamma", "period")

    def __init__(self, gamma: float, period: int):
        """A stream that has seen no bar; gamma and period as for laguerre_filter."""
        self._start((_factor(gamma, "gamma"), _period(period, "period")))


class LaguerreOscillator(_Stream):
    """UltimateSmoother minus one Laguerre stage of itself, over its root mean square, one bar at
    a time, as ``laguerre_oscillator`` on the bars so far: bar k < 99 is scaled by bars 0 to k,
    every later bar by bars 0 to 99. NaN while the scale is zero: while the bars so far are all
    0, and for good once bars 0 to 99 are."""

    __slots__ = ()
    _initialiser = "LaguerreOscillatorStreamInit"
    _names = ("gamma", "period")

    def __init__(self, gamma: float, period: int):
        """A stream that has seen no bar; gamma and period as for laguerre_oscillator."""
        self._start((_factor(gamma, "gamma"), _period(period, "period")))


class OneEuroFilter(_Stream):
    """Adaptive exponential average, one bar at a time, as ``one_euro_filter``: bar 0 has no
    value (NaN)."""

    __slots__ = ()
    _initialiser = "OneEuroFilterStreamInit"
    _names = ("min_period", "beta")

    def __init__(self, min_period: int, beta: float):
        """A stream that has seen no bar; min_period and beta as for one_euro_filter."""
        self._start((_period(min_period, "min_period"), _factor(beta, "beta")))


def _document_streams():
    """Completes each stream class's docstring: its parameters, the leading-NaN rule and an
    example whose values the tests check."""
    examples = {
        SuperSmoother: ("10", "[100.0, 101.0, 101.6644287109375]"),
        HighPass: ("48", "[0.0, 0.0, 0.0]"),
        UltimateSmoother: ("20", "[100.0, 101.0, 103.0]"),
        BandPass: ("48, 10", "[0.0, 0.0, 0.0]"),
        CyberneticOscillator: ("48, 10", "[nan, nan, nan]"),
        LaguerreFilter: ("0.8, 10", "[nan, 11.3125, 16.987499237060547]"),
        LaguerreOscillator: ("0.8, 10", "[1.0, 0.8901367783546448, 0.7979713082313538]"),
        OneEuroFilter: ("10, 0.5", "[nan, 27.949134826660156, 48.500587463378906]"),
    }
    for cls, (arguments, values) in examples.items():
        function = "".join("_" + c.lower() if c.isupper() else c for c in cls.__name__)[1:]
        cls.__doc__ = f"""{cls.__doc__}

    Parameters
    ----------
    {", ".join(cls._names)}
        As for ``seriesfilters.{function}`` (scalars), checked the same way: a TypeError or
        ValueError naming the parameter.

    Leading NaN: a stream does not skip leading NaN. Each bar's value is the whole-series
    function's with ``skip_leading_nan=False``, so a NaN bar propagates as the library defines.

    Example
    -------
    >>> import seriesfilters as sf
    >>> stream = sf.stream.{cls.__name__}({arguments})
    >>> [stream.update(x) for x in (100, 101, 103)]
    {values}
    """


_document_streams()
