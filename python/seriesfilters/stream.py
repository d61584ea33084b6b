"""The filters one bar at a time, with the bits of the whole-series functions.

A stream is a filter that has seen some bars. ``update(x)`` commits the next bar and returns the
filter's value for it in constant time, so a host that receives bars one by one need not filter
its whole history again. The contract: after bars x[0..k] have been committed, the value for bar k
is exactly element k of the whole-series function called on x[0..k] with ``skip_leading_nan=False``
(a stream does not skip leading NaN), bit for bit, NaN included; it is NaN where that call leaves
element k unwritten, as the whole-series functions return it.

The oscillators' first 100 bars: a whole-series oscillator is scaled by the root mean square of
its first 100 intermediate values, or of all of them in a shorter series. So bar k < 99 of a
stream is scaled by bars 0 to k, as the function on k + 1 bars scales its last element, and from
bar 99 on the scale is fixed for good. A whole-series call on a longer history rescales bars 0 to
98 by bars that had not arrived when the stream gave their values; no stream can know that in
advance. To redraw the history, call the whole-series function on it.

Example::

    import seriesfilters as sf

    smoother = sf.stream.SuperSmoother(20)
    history = smoother.update_many(closes)   # the bars so far, in one call
    latest = smoother.update(105.25)         # then one bar at a time
    forming = smoother.peek(105.5)           # the bar still forming; nothing is committed

A stream is a plain value: ``copy()`` gives an independent one (to try what-if bars), and it
pickles as its parameters and its state bytes, which only the same build of the companion library
(its version and platform) accepts back. Distinct streams may be used on distinct threads.

One class per filter, named as the library's export, with the parameters of the whole-series
function (``classes()`` lists them). The streams live in the companion library
``seriesfilters_ext``, loaded when the first stream is made: from ``$SERIESFILTERS_EXT_LIBRARY``,
else next to the main library that was loaded, else next to this package, else from the system's
library search path.
"""

from __future__ import annotations

import ctypes
import math
import textwrap
import threading

import numpy as np

from . import _arguments, _engine, _loading, _shaping
from ._catalogue import FILTERS, Filter

STATE_BYTES = 256

# Statuses of the stream calls.
_WRITTEN = 1
_UNWRITTEN = 0

_NAN = math.nan


class SeriesFilterStream(ctypes.Structure):
    """The state of one stream: 256 bytes, aligned like uint32_t, holding no pointers."""

    _fields_ = [("words", ctypes.c_uint32 * (STATE_BYTES // 4))]


_STATE = ctypes.POINTER(SeriesFilterStream)
_C_TYPES = {int: ctypes.c_int32, float: ctypes.c_float}

_lock = threading.Lock()
# (path, initialisers, update, peek, bars, update_many), published when complete; update and peek
# take (address of a state, float) and return the bar's value, NaN, or None for a bad state.
_bound = None


def _bind():
    """Loads the companion library and binds its stream functions, once."""
    global _bound
    if _bound is not None:
        return _bound
    with _lock:
        if _bound is not None:
            return _bound
        library, path = _loading.companion(FILTERS[0].export)
        # The per-bar calls keep the interpreter lock (PyDLL): they take nanoseconds, less than
        # releasing the lock and taking it back. update_many releases it, for long chunks.
        per_bar = ctypes.PyDLL(path, handle=library._handle)
        try:
            initialisers = {}
            for described in FILTERS:
                function = per_bar[described.export + "StreamInit"]
                function.argtypes = [_STATE, *(_C_TYPES[p.type] for p in described.parameters)]
                function.restype = ctypes.c_int32
                initialisers[described.export] = function
            update, peek = per_bar["SeriesFilterStreamUpdate"], per_bar["SeriesFilterStreamPeek"]
            bars, update_many = per_bar["SeriesFilterStreamBars"], \
                library["SeriesFilterStreamUpdateMany"]
        except AttributeError as error:
            raise OSError(f"seriesfilters: {path} is not a companion library with streams: "
                          f"{error}") from error
        for function in (update, peek):
            function.argtypes = [ctypes.c_void_p, ctypes.c_float, ctypes.POINTER(ctypes.c_float)]
            function.restype = ctypes.c_int32
        bars.argtypes = [_STATE]
        bars.restype = ctypes.c_int64
        update_many.argtypes = [_STATE, ctypes.c_void_p, ctypes.c_int32, ctypes.c_void_p]
        update_many.restype = ctypes.c_int32
        module = _engine.native()
        if module is not None:  # the bar goes through the compiled module, faster than ctypes
            module.bind_streams(*(ctypes.cast(f, ctypes.c_void_p).value for f in (update, peek)))
            steps = (module.update, module.peek)
        else:
            steps = (_by_ctypes(update), _by_ctypes(peek))
        _bound = (path, initialisers, *steps, bars, update_many)
        return _bound


_values = threading.local()  # each thread's float for the library to store a bar's value in


def _by_ctypes(function):
    """A stream call through ctypes, as the compiled module's update and peek are called."""
    def step(address, x):
        try:
            value = _values.value
        except AttributeError:
            value = _values.value = ctypes.c_float()
        status = function(address, x, value)
        return value.value if status == _WRITTEN else _NAN if status == _UNWRITTEN else None

    return step


def library_path() -> str:
    """The path or name of the companion library in use (loading it if need be)."""
    return _bind()[0]


def _bad_state() -> ValueError:
    return ValueError(
        f"seriesfilters: the companion library {library_path()} reports a bad stream state; "
        "saved states are only accepted by the build of the library (its version and "
        "platform) that saved them")


def _restore(cls, parameters: tuple, state: bytes):
    """Unpickles a stream: made afresh from its parameters (checked again), then given the saved
    state, which the library must accept."""
    stream = cls(*parameters)
    if not isinstance(state, (bytes, bytearray)) or len(state) != STATE_BYTES:
        raise ValueError(f"seriesfilters: a saved {cls.__name__} state must be {STATE_BYTES} "
                         "bytes")
    stream._hold(SeriesFilterStream.from_buffer_copy(state))
    if _bind()[4](stream._state) < 0:
        raise _bad_state()
    return stream


class Stream:
    """What every stream does; each filter's class names its filter and parameters."""

    __slots__ = ("_state", "_address", "_parameters")
    filter: Filter  # the filter, from seriesfilters.filters()

    def _start(self, parameters: tuple) -> None:
        initialise = _bind()[1][self.filter.export]
        self._parameters = parameters
        self._hold(SeriesFilterStream())
        if initialise(self._state, *parameters) != 0:
            raise _bad_state()

    def _hold(self, state: SeriesFilterStream) -> None:
        self._state = state
        self._address = ctypes.addressof(state)  # what each bar is given to

    def update(self, x: float) -> float:
        """Commits bar x and returns its value, a float: element k of the whole-series function
        on bars 0 to k (NaN where that leaves it unwritten)."""
        if x.__class__ is not float:
            x = _arguments.bar(x)
        value = _update(self._address, x)
        if value is None:
            raise _bad_state()
        return value

    def peek(self, x: float) -> float:
        """The value that update(x) would return now, without committing x: for the bar that is
        still forming. The stream is not changed."""
        if x.__class__ is not float:
            x = _arguments.bar(x)
        value = _peek(self._address, x)
        if value is None:
            raise _bad_state()
        return value

    def update_many(self, series):
        """Commits the bars of series in order and returns their values as float32, NaN where
        there is none: the same as update on each bar in turn, so a history may come in chunks of
        any size. Takes one series as the whole-series functions do (a list, a numpy array of any
        real dtype, a pandas, polars or pyarrow series), and returns the same kind."""
        array, shape = _shaping.one_series(series)
        bars = np.ascontiguousarray(array, dtype=np.float32)
        output = np.full(bars.shape, np.nan, dtype=np.float32)  # NaN where nothing is written
        if _bind()[5](self._state, bars.ctypes.data, bars.size, output.ctypes.data) < 0:
            raise _bad_state()
        return _shaping.result(output[np.newaxis], shape, [], 1, output.size)

    @property
    def bars(self) -> int:
        """The number of bars committed so far."""
        bars = _bind()[4](self._state)
        if bars < 0:
            raise _bad_state()
        return bars

    @property
    def parameters(self) -> dict:
        """The filter's parameters by name, as given to the constructor."""
        return {p.name: value for p, value in zip(self.filter.parameters, self._parameters)}

    def copy(self):
        """An independent stream in the same state: both may go on with different bars."""
        twin = object.__new__(type(self))
        twin._parameters = self._parameters
        twin._hold(SeriesFilterStream.from_buffer_copy(self._state))
        return twin

    def __copy__(self):
        return self.copy()

    def __deepcopy__(self, memo):
        return self.copy()

    def __reduce__(self):
        return _restore, (type(self), self._parameters, bytes(self._state))

    def __repr__(self) -> str:
        bars = _bind()[4](self._state)
        parameters = ", ".join(f"{name}={value!r}" for name, value in self.parameters.items())
        return f"{type(self).__name__}({parameters}, bars={bars if bars >= 0 else 'bad state'})"


def _update(address, x):
    """Binds on first use, then is replaced by the bound update."""
    global _update, _peek
    _update, _peek = _bind()[2], _bind()[3]
    return _update(address, x)


def _peek(address, x):
    global _update, _peek
    _update, _peek = _bind()[2], _bind()[3]
    return _peek(address, x)


_INIT_SOURCE = '''\
def __init__(self, {parameters}):
    self._start(({checked},))
'''


def _docstring(described: Filter) -> str:
    names = ", ".join(p.name for p in described.parameters)
    typical = ", ".join(repr(value) for value in described.typical)
    scale = ("\n\nBar k < 99 is scaled by bars 0 to k, every later bar by bars 0 to 99; NaN while "
             "the scale is zero." if described.unwritten == "all-when-scale-zero" else "")
    summary = textwrap.fill(f"{described.summary} One bar at a time, as "
                            f"``seriesfilters.{described.name}``.", width=96)
    return f"""{described.export}({names})

{summary}{scale}

Parameters
----------
{names}
    As for ``seriesfilters.{described.name}`` (scalars), checked the same way: a TypeError or
    ValueError naming the parameter.

Leading NaN: a stream does not skip leading NaN. Each bar's value is the whole-series function's
with ``skip_leading_nan=False``, so a NaN bar propagates as the library defines.

Example
-------
>>> import numpy as np, seriesfilters as sf
>>> closes = [100.0, 101.0, 103.0, 102.0, 105.0, 104.0]
>>> stream = sf.stream.{described.export}({typical})
>>> values = [stream.update(x) for x in closes]
>>> whole = sf.{described.name}(closes, {typical}, skip_leading_nan=False)
>>> np.float32(values[-1]).tobytes() == whole[-1].tobytes()  # the same bits
True
"""


def _make(described: Filter) -> type:
    parameters = ", ".join(p.name for p in described.parameters)
    checked = ", ".join(f"_{p.type.__name__}({p.name}, {p.name!r})" for p in described.parameters)
    namespace = {"_int": _arguments.period, "_float": _arguments.factor}
    exec(_INIT_SOURCE.format(parameters=parameters, checked=checked), namespace)  # noqa: S102
    namespace["__init__"].__doc__ = (f"A stream that has seen no bar; {parameters} as for "
                                     f"seriesfilters.{described.name}.")
    namespace["__init__"].__qualname__ = f"{described.export}.__init__"
    return type(described.export, (Stream,), {
        "__slots__": (), "__init__": namespace["__init__"], "filter": described,
        "__doc__": _docstring(described), "__module__": __name__})


_CLASSES = {described.export: _make(described) for described in FILTERS}
globals().update(_CLASSES)


def classes() -> dict[str, type]:
    """The stream classes by name, in the order of the filters' ordinals."""
    return dict(_CLASSES)


__all__ = ["SeriesFilterStream", "Stream", "classes", "library_path", *sorted(_CLASSES)]
