"""The filters one bar at a time, with the bits of the whole-series functions: a stream per
series, or a bank for many symbols moved on together.

A stream is a filter that has seen some bars. ``update(x)`` commits the next bar and returns the
filter's value for it in constant time, so a host that receives bars one by one need not filter
its whole history again. The contract: after bars x[0..k] have been committed, the value for bar k
is exactly element k of the whole-series function called on x[0..k] with the same ``nan`` policy,
bit for bit, NaN included; it is NaN where that call leaves element k unwritten, as the
whole-series functions return it. With ``nan="skip"`` (the default) a NaN bar is a gap: it gets
NaN and leaves the stream as it was; with ``nan="propagate"`` it enters the recursion, as the
library's exports let it.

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

    universe = sf.stream.SuperSmootherBank(20, symbols=["AAPL", "MSFT", "SAP"])
    values = universe.update(ticks)          # one bar per symbol: a numpy array or a pandas
                                             # Series indexed by symbol, the same kind back

A stream is a plain value: ``copy()`` gives an independent one (to try what-if bars), ``reset()``
makes it a stream that has seen no bar, and it pickles as one checksummed blob of plain bytes
(seriesfilters._pickling: its filter's name, its parameters, its NaN policy and the library's
own checksummed saved form of its state), so that unpickling refuses an edited or damaged
pickle, the state of another filter or other parameters, and a state saved by another version
of the library or on another platform, with a ValueError that says which. Distinct streams may
be used on distinct threads. Banks do all of that per symbol, their pickles holding the
symbols' labels too, and a bank may be shared by threads: its calls take turns.

One stream class per filter, named as the library's export, with the parameters of the
whole-series function (``classes()`` lists them), and one bank class per filter, named as the
export with ``Bank`` added (``banks()``). They live in the companion library
``seriesfilters_ext``, loaded when the first one is made: from ``$SERIESFILTERS_EXT_LIBRARY``,
else next to the main library that was loaded, else next to this package, else from the system's
library search path.
"""

from __future__ import annotations

import contextlib
import ctypes
import math
import textwrap
import threading

import numpy as np

from . import _arguments, _constants, _engine, _loading, _pickling, _shaping
from ._catalogue import FILTERS, Filter

STATE_BYTES = _constants.STREAM_BYTES
SAVED_BYTES = _constants.SAVED_STREAM_BYTES  # a saved stream: header, state and CRC-32
BANK_ALIGNMENT = _constants.BANK_ALIGNMENT

# Statuses of the stream and bank calls.
_WRITTEN = _constants.STREAM_WRITTEN
_UNWRITTEN = _constants.STREAM_UNWRITTEN
_RESTORED = _constants.RESTORED
_OTHER_PARAMETERS = _constants.SAVED_OTHER_PARAMETERS
_BANK_BUSY = _constants.BANK_BUSY  # another call on the same bank is in progress
_POLICY_CODES = _constants.NAN_POLICIES

_NAN = math.nan
_counted = _arguments.counted
_ndarray, _empty, _FLOAT32 = np.ndarray, np.empty, np.dtype(np.float32)


class SeriesFilterStream(ctypes.Structure):
    """The state of one stream: 256 bytes, aligned like uint32_t, holding no pointers."""

    _fields_ = [("words", ctypes.c_uint32 * (STATE_BYTES // 4))]


_STATE = ctypes.POINTER(SeriesFilterStream)
_C_TYPES = {int: ctypes.c_int32, float: ctypes.c_float}
_P = ctypes.c_void_p


class _Library:
    """The companion library's stream and bank functions, bound once with their argument types;
    update, peek (a bar) and tick, peek_tick (a bank's tick) go through the compiled module when
    there is one."""

    def __init__(self):
        library, path = _loading.companion(FILTERS[0].export)
        self.path = path
        # The per-bar calls keep the interpreter lock (PyDLL): they take nanoseconds, less than
        # releasing the lock and taking it back. The others release it.
        per_bar = ctypes.PyDLL(path, handle=library._handle)

        def bind(source, name, argtypes, restype=ctypes.c_int32):
            function = source[name]
            function.argtypes = argtypes
            function.restype = restype
            return function

        try:
            self.initialisers, self.bank_bytes, self.bank_initialisers = {}, {}, {}
            for described in FILTERS:
                kinds = [_C_TYPES[p.type] for p in described.parameters]
                self.initialisers[described.export] = bind(
                    per_bar, described.export + "StreamInit", [_STATE, *kinds])
                self.bank_bytes[described.export] = bind(
                    library, described.export + "BankBytes", [ctypes.c_int32], ctypes.c_int64)
                self.bank_initialisers[described.export] = bind(
                    library, described.export + "BankInit",
                    [_P, ctypes.c_int32, *([_P] * len(kinds))])
            value = ctypes.POINTER(ctypes.c_float)
            update = bind(per_bar, "SeriesFilterStreamUpdate", [_P, ctypes.c_float, value])
            peek = bind(per_bar, "SeriesFilterStreamPeek", [_P, ctypes.c_float, value])
            self.bars = bind(per_bar, "SeriesFilterStreamBars", [_STATE], ctypes.c_int64)
            self.update_many = bind(library, "SeriesFilterStreamUpdateMany",
                                    [_STATE, _P, ctypes.c_int32, _P])
            self.set_policy = bind(per_bar, "SeriesFilterStreamSetNanPolicy",
                                   [_STATE, ctypes.c_int32])
            self.save = bind(per_bar, "SeriesFilterStreamSave", [_P, _P, ctypes.c_int32])
            self.restore = bind(per_bar, "SeriesFilterStreamRestore",
                                [_P, ctypes.c_char_p, ctypes.c_int32])
            self.status_text = bind(per_bar, "SeriesFilterStreamStatusText", [ctypes.c_int32],
                                    ctypes.c_char_p)
            self.bank_status_text = bind(per_bar, "SeriesFilterBankStatusText",
                                         [ctypes.c_int32], ctypes.c_char_p)
            bank_update = bind(library, "SeriesFilterBankUpdate", [_P, _P, _P, _P, _P])
            bank_peek = bind(library, "SeriesFilterBankPeek", [_P, _P, _P, _P, _P])
            self.bank_set_policy = bind(per_bar, "SeriesFilterBankSetNanPolicy",
                                        [_P, ctypes.c_int32])
            self.bank_reset = bind(per_bar, "SeriesFilterBankReset", [_P, ctypes.c_int32])
            self.bank_bars = bind(per_bar, "SeriesFilterBankBars", [_P, ctypes.c_int32],
                                  ctypes.c_int64)
            self.bank_get = bind(per_bar, "SeriesFilterBankGetStream",
                                 [_P, ctypes.c_int32, _STATE])
            self.bank_set = bind(per_bar, "SeriesFilterBankSetStream",
                                 [_P, ctypes.c_int32, _STATE])
            self.bank_saved_bytes = bind(library, "SeriesFilterBankSavedBytes", [_P],
                                         ctypes.c_int64)
            self.bank_save = bind(library, "SeriesFilterBankSave", [_P, _P, ctypes.c_int64],
                                  ctypes.c_int64)
            self.bank_restore = bind(library, "SeriesFilterBankRestore",
                                     [_P, ctypes.c_char_p, ctypes.c_int64])
        except AttributeError as error:
            raise OSError(f"seriesfilters: {path} is not a companion library with streams and "
                          f"banks: {error}") from error
        module = _engine.native()
        address = [ctypes.cast(f, ctypes.c_void_p).value
                   for f in (update, peek, bank_update, bank_peek)]
        if module is not None:  # through the compiled module, faster than ctypes
            module.bind_streams(address[0], address[1])
            module.bind_banks(address[2], address[3])
            self.step, self.peek_step = module.update, module.peek
            self.fast_tick, self.fast_peek_tick = module.bank_update, module.bank_peek
        else:
            self.step, self.peek_step = _by_ctypes(update), _by_ctypes(peek)
            self.fast_tick = self.fast_peek_tick = None
        self.ctypes_tick, self.ctypes_peek_tick = (_tick_by_ctypes(bank_update),
                                                   _tick_by_ctypes(bank_peek))
        self.tick = self.fast_tick or self.ctypes_tick
        self.peek_tick = self.fast_peek_tick or self.ctypes_peek_tick

    def text(self, status: int) -> str:
        return self.status_text(status).decode()

    def bank_text(self, status: int) -> str:
        return self.bank_status_text(status).decode()


_lock = threading.Lock()
_bound: _Library | None = None  # published when complete


# The compiled module's bank ticks once bound (None on the ctypes path), for Bank.update and peek.
_fast_tick = _fast_peek_tick = None


def _bind() -> _Library:
    """Loads the companion library and binds its stream and bank functions, once."""
    global _bound, _fast_tick, _fast_peek_tick
    if _bound is None:
        with _lock:
            if _bound is None:
                library = _Library()
                _fast_tick, _fast_peek_tick = library.fast_tick, library.fast_peek_tick
                _bound = library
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


def _tick_by_ctypes(function):
    """A bank's tick through ctypes, as the compiled module's bank_update and bank_peek are
    called: bars (float32 or float64) and present (None or bool) checked, out float32."""
    def tick(address, bars, present, out):
        bars = np.ascontiguousarray(bars, dtype=np.float32)
        out.fill(_NAN)
        return function(address, bars.ctypes.data,
                        None if present is None else present.ctypes.data, out.ctypes.data, None)

    return tick


def library_path() -> str:
    """The path or name of the companion library in use (loading it if need be)."""
    return _bind().path


def _bad_state(what="stream") -> ValueError:
    return ValueError(f"seriesfilters: the companion library {library_path()} reports a bad "
                      f"{what} state: it was not made by this build of the library, or was "
                      "changed since")


def _bank_failed(status: int, what="bank") -> Exception:
    """The error for a bank call's failing status: RuntimeError when the bank is busy with
    another call (memory the bank shares with another owner, since this package's banks take
    one call at a time), else a bad state."""
    if status == _BANK_BUSY:
        return RuntimeError(f"seriesfilters: {_bind().bank_text(status)}")
    return _bad_state(what)


def _policy(value) -> str:
    """The ``nan`` keyword of the streams and banks, checked: its name."""
    _arguments.nan_policy(value)
    return value


def _unpickle(blob):
    """Unpickles a stream or a bank from its one blob (seriesfilters._pickling): checked whole,
    then made afresh from its parameters, NaN policy and symbols (checked again), then given the
    saved state, which the library checks against them."""
    fields, described = _pickling.decode(blob, FILTERS)
    if fields.kind == _pickling.STREAM:
        return _CLASSES[described.export]._restored(fields)
    return _BANKS[described.export + "Bank"]._restored(fields)


class _Form:
    """The saved form of one kind of state: its kind of pickle, the names under which _Library
    binds the functions that give its size (None: a saved stream's fixed size), save it, restore
    it and put a status in words (each called with the state's address), and the error for a
    failing save."""

    __slots__ = ("kind", "size", "save", "restore", "text", "failed")

    def __init__(self, kind, size, save, restore, text, failed):
        self.kind, self.size, self.save, self.restore = kind, size, save, restore
        self.text, self.failed = text, failed


def _earlier_pickle(cls, *fields):
    """Earlier versions of the package pickled a stream or a bank as its fields, outside any
    checksum: refused."""
    name = cls.__name__ if isinstance(cls, type) else "stream or bank"
    raise ValueError(f"seriesfilters: cannot unpickle a {name}: the pickle was made by another "
                     "version of seriesfilters, whose pickles this one does not read; pickle "
                     "it again with this version, or keep its bars to feed a new one")


# The reconstructors of earlier versions' pickles, which now refuse them.
_restore = _restore_bank = _earlier_pickle


class _Saved:
    """What streams and banks share as values: the library's saved form of their state, and
    pickling as one checked blob (seriesfilters._pickling) that unpickles through the class's
    constructor, then the library's restore of the saved form. Each class says which of the
    library's functions save and restore it (_FORM), how its fields are pickled (_fields) and
    made again (_made), and what its calls hold (_held: a bank's lock)."""

    __slots__ = ()
    _FORM: _Form

    def _saved(self) -> bytes:
        """The library's saved form of the state; a bank's lock is held by the caller."""
        library, form = _bind(), self._FORM
        size = SAVED_BYTES if form.size is None else getattr(library, form.size)(self._address)
        if size >= 0:
            saved = (ctypes.c_uint8 * size)()
            written = getattr(library, form.save)(self._address, saved, size)
            if written == size:
                return bytes(saved)
            size = written if written < 0 else 0
        raise form.failed(size)

    def __reduce__(self):
        with self._held():
            fields = self._fields(self._saved())
        return _unpickle, (_pickling.encode(fields, self.filter),)

    @classmethod
    def _restored(cls, fields):
        made, library, form = cls._made(fields), _bind(), cls._FORM
        status = getattr(library, form.restore)(made._address, fields.saved, len(fields.saved))
        if status == _RESTORED:
            return made
        if status == _BANK_BUSY and form.kind == _pickling.BANK:
            raise _bank_failed(status)
        text = getattr(library, form.text)(status).decode()
        if status == _OTHER_PARAMETERS and form.kind == _pickling.STREAM:
            text += " (or another NaN policy)"  # a stream's policy is part of its saved state
        raise ValueError(f"seriesfilters: cannot unpickle a {made._unpickled_name()}: {text}")


class Stream(_Saved):
    """What every stream does; each filter's class names its filter and parameters."""

    __slots__ = ("_state", "_address", "_parameters", "_nan")
    filter: Filter  # the filter, from seriesfilters.filters()

    def _start(self, parameters: tuple, nan: str) -> None:
        self._parameters = parameters
        self._nan = nan
        self._hold(SeriesFilterStream())
        self._initialise()

    def _initialise(self) -> None:
        library = _bind()
        if (library.initialisers[self.filter.export](self._state, *self._parameters) != 0
                or library.set_policy(self._state, _POLICY_CODES[self._nan]) != 0):
            raise _bad_state()

    def _hold(self, state: SeriesFilterStream) -> None:
        self._state = state
        self._address = ctypes.addressof(state)  # what each bar is given to

    def update(self, x: float) -> float:
        """Commits bar x and returns its value, a float: element k of the whole-series function
        on bars 0 to k (NaN where that leaves it unwritten; with nan="skip", NaN for a NaN bar,
        which changes nothing)."""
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
        if _bind().update_many(self._state, bars.ctypes.data, bars.size,
                               output.ctypes.data) < 0:
            raise _bad_state()
        return _shaping.result(output[np.newaxis], shape, [], 1, output.size)

    def reset(self) -> None:
        """Makes this a stream that has seen no bar, with its parameters and NaN policy (after a
        corporate action, say; in C, the initialiser called again)."""
        self._initialise()

    @property
    def bars(self) -> int:
        """The number of bars committed so far (gaps skipped not counted)."""
        bars = _bind().bars(self._state)
        if bars < 0:
            raise _bad_state()
        return bars

    @property
    def parameters(self) -> dict:
        """The filter's parameters by name, as given to the constructor."""
        return {p.name: value for p, value in zip(self.filter.parameters, self._parameters)}

    @property
    def nan(self) -> str:
        """What a NaN bar does: "skip" (a gap) or "propagate"."""
        return self._nan

    def copy(self):
        """An independent stream in the same state: both may go on with different bars."""
        twin = object.__new__(type(self))
        twin._parameters, twin._nan = self._parameters, self._nan
        twin._hold(SeriesFilterStream.from_buffer_copy(self._state))
        return twin

    def __copy__(self):
        return self.copy()

    def __deepcopy__(self, memo):
        return self.copy()

    # ---- Saved and pickled (_Saved) ----

    _FORM = _Form(_pickling.STREAM, None, "save", "restore", "status_text",
                  lambda status: _bad_state())

    @staticmethod
    def _held():
        return contextlib.nullcontext()  # a stream belongs to one thread at a time

    def _fields(self, saved: bytes):
        return _pickling.Fields(_pickling.STREAM, self.filter.export, self._nan,
                                self._parameters, saved)

    @classmethod
    def _made(cls, fields):
        return cls(*fields.parameters, nan=fields.nan)

    def _unpickled_name(self) -> str:
        values = ", ".join(f"{name}={value!r}" for name, value in self.parameters.items())
        return f"{type(self).__name__}({values}, nan={self._nan!r})"

    def __repr__(self) -> str:
        bars = _bind().bars(self._state)
        parameters = ", ".join(f"{name}={value!r}" for name, value in self.parameters.items())
        return (f"{type(self).__name__}({parameters}, nan={self._nan!r}, "
                f"bars={bars if bars >= 0 else 'bad state'})")


def _update(address, x):
    """Binds on first use, then is replaced by the bound update."""
    global _update, _peek
    _update, _peek = _bind().step, _bind().peek_step
    return _update(address, x)


def _peek(address, x):
    global _update, _peek
    _update, _peek = _bind().step, _bind().peek_step
    return _peek(address, x)


# ---- Banks ----

class UnknownSymbol(KeyError, ValueError):
    """A symbol that the bank does not hold: a KeyError, as for a mapping, and a ValueError."""

    def __str__(self):
        return str(self.args[0]) if self.args else ""


def _labels(symbols) -> tuple:
    if isinstance(symbols, (str, bytes)) or not hasattr(symbols, "__len__"):
        raise TypeError(f"symbols must be a sequence of labels, not {type(symbols).__name__}")
    labels = tuple(symbols.tolist() if hasattr(symbols, "tolist") else symbols)
    if not labels:
        raise ValueError("symbols: a bank holds at least one symbol")
    try:
        positions = {label: k for k, label in enumerate(labels)}
    except TypeError as error:
        raise TypeError(f"symbols must be hashable labels: {error}") from None
    if len(positions) != len(labels):
        seen, repeated = set(), []
        for label in labels:
            if label in seen:
                repeated.append(label)
            seen.add(label)
        raise ValueError(f"symbols: each symbol once; repeated: {repeated[:5]!r}")
    return labels


def _per_symbol(owner, parameter, value, labels):
    """A parameter given for every symbol (a list or array, or a pandas Series indexed by
    symbol, aligned to `labels` when there are labels) as a numpy array of the values checked as
    the whole-series functions check them, element by element: int64 for a period, float64 for a
    factor."""
    name = parameter.name
    if type(value).__module__.startswith("pandas") and hasattr(value, "index"):
        if labels is not None:
            missing = [label for label in labels if label not in value.index]
            if missing:
                raise ValueError(f"{name}: no value for the symbols {missing[:5]!r}")
            value = value.loc[list(labels)]
        value = value.to_numpy()
    array = np.asarray(value) if not isinstance(value, np.ndarray) else value
    if array.ndim != 1:
        raise ValueError(f"{name}: one value per symbol in one dimension, not {array.ndim}")
    if array.dtype.kind in ("iu" if parameter.type is int else "fiu"):
        return _arguments.checked_array(owner, parameter, array)
    items = array.tolist() if array.dtype != object else list(array)
    checked = [_arguments.checked(owner, parameter, item, f"{name}[{k}]")
               for k, item in enumerate(items)]
    return np.array(checked, dtype=np.int64 if parameter.type is int else np.float64)


class Bank(_Saved):
    """What every bank does; each filter's bank class names its filter and parameters."""

    __slots__ = ("_memory", "_address", "_labels", "_positions", "_index", "_parameters",
                 "_nan", "_count", "_lock")
    filter: Filter  # the filter, from seriesfilters.filters()
    stream_class: type  # the filter's stream class

    def _start(self, values: tuple, symbols, nan: str) -> None:
        self._lock = threading.Lock()  # held by every call that touches the bank's memory
        self._nan = _policy(nan)
        owner = self.filter.name
        numbered = isinstance(symbols, range) and symbols.start == 0 and symbols.step == 1
        labels = None if symbols is None or numbered else _labels(symbols)
        if labels is None:  # a pandas Series of parameters names the symbols
            for value in values:
                if type(value).__module__.startswith("pandas") and hasattr(value, "index"):
                    labels = _labels(value.index)
                    break
        count = len(symbols) if numbered else None if labels is None else len(labels)
        parameters = []
        for parameter, value in zip(self.filter.parameters, values):
            if _arguments.is_grid(value):
                array = _per_symbol(owner, parameter, value, labels)
                if count is None:
                    count = len(array)
                elif len(array) != count:
                    raise ValueError(f"{parameter.name}: {_counted(len(array), 'value')} for "
                                     f"{_counted(count, 'symbol')}")
                parameters.append(array)
            else:
                parameters.append(_arguments.checked(owner, parameter, value))
        if count is None:
            raise TypeError(f"{type(self).__name__}: give symbols=, or a list or array of one "
                            "value per symbol for a parameter")
        if count == 0:
            raise ValueError("symbols: a bank holds at least one symbol")
        if count > _arguments.INT32_MAX:
            raise ValueError("symbols: at most 2**31 - 1 symbols")
        self._count = count
        self._labels = labels if labels is not None else range(count)
        self._positions = (None if labels is None
                           else {label: k for k, label in enumerate(labels)})
        self._index = None
        self._parameters = [
            value if isinstance(value, np.ndarray)
            else np.full(count, value, dtype=np.int64 if p.type is int else np.float64)
            for p, value in zip(self.filter.parameters, parameters)]
        library = _bind()
        size = library.bank_bytes[self.filter.export](count)
        if size < 0:
            raise ValueError(f"symbols: a bank of {_counted(count, 'symbol')} does not fit in "
                             "memory")
        self._hold(np.zeros(size + BANK_ALIGNMENT, dtype=np.uint8))
        self._initialise()

    def _initialise(self) -> None:
        library = _bind()
        arrays = [np.ascontiguousarray(values, dtype=np.int32 if p.type is int else np.float32)
                  for p, values in zip(self.filter.parameters, self._parameters)]
        status = library.bank_initialisers[self.filter.export](
            self._address, self._count, *(array.ctypes.data for array in arrays))
        if status == 0:
            status = library.bank_set_policy(self._address, _POLICY_CODES[self._nan])
        if status != 0:
            raise _bank_failed(status)

    def _hold(self, memory: np.ndarray) -> None:
        """Takes `memory` (the bank's bytes and BANK_ALIGNMENT more) as its own, the bank at its
        first address aligned to BANK_ALIGNMENT."""
        start = memory.ctypes.data
        self._memory = memory
        self._address = start + (-start) % BANK_ALIGNMENT

    # ---- Symbols ----

    @property
    def symbols(self) -> tuple:
        """The symbols, in the order of the bank's lanes (0, 1, ... when none were named)."""
        return tuple(self._labels)

    def __len__(self) -> int:
        return self._count

    def _position(self, symbol) -> int:
        if self._positions is None:
            if (isinstance(symbol, (int, np.integer)) and not isinstance(symbol, (bool, np.bool_))
                    and 0 <= symbol < self._count):
                return int(symbol)
        else:
            try:
                position = self._positions.get(symbol)
            except TypeError:
                raise TypeError(f"symbol must be a label, not {type(symbol).__name__}") from None
            if position is not None:
                return position
        raise UnknownSymbol(f"symbol: {symbol!r} is not one of the bank's "
                            f"{_counted(self._count, 'symbol')}")

    def _pandas_index(self):
        if self._index is None:
            import pandas as pd

            self._index = pd.Index(self._labels)  # a RangeIndex for symbols 0 to n - 1
        return self._index

    # ---- Ticks ----

    def update(self, bars, present=None, *, out=None):
        """Commits one bar per symbol and returns each symbol's value, float32, NaN where it has
        none (absent, or an element its whole-series function leaves unwritten; with
        nan="skip", a NaN bar is absent too).

        bars: a numpy array (any real dtype) or list of one bar per symbol, in the bank's order,
        or a pandas Series indexed by symbol, in any order and of any of the bank's symbols
        (those not in it are absent). present: None (all present), or one bool per bar, False for
        the symbols that have no bar this tick: their state is untouched. The result is of the
        bars' kind: a numpy array in the bank's order, or a pandas Series with the bars' index
        and name. out: for numpy bars, a float32 array of one element per symbol to write the
        values into (and return) instead of a new one."""
        if (out is None and bars.__class__ is _ndarray and _fast_tick is not None
                and (present is None or present.__class__ is _ndarray)):
            values = _empty(self._count, _FLOAT32)
            lock = self._lock  # acquire and release: cheaper than a with block
            lock.acquire()
            try:
                stored = _fast_tick(self._address, bars, present, values)
            finally:
                lock.release()
            if stored is not None:
                if stored < 0:
                    raise _bank_failed(stored)
                return values
        return self._tick(bars, present, out, _bind().tick)

    def peek(self, bars, present=None, *, out=None):
        """What update(bars, present) would return now, committing nothing: for the bars still
        forming. The bank is not changed."""
        if (out is None and bars.__class__ is _ndarray and _fast_peek_tick is not None
                and (present is None or present.__class__ is _ndarray)):
            values = _empty(self._count, _FLOAT32)
            lock = self._lock  # acquire and release: cheaper than a with block
            lock.acquire()
            try:
                stored = _fast_peek_tick(self._address, bars, present, values)
            finally:
                lock.release()
            if stored is not None:
                if stored < 0:
                    raise _bank_failed(stored)
                return values
        return self._tick(bars, present, out, _bind().peek_tick)

    def _tick(self, bars, present, given, tick):
        """The general path: any input checked, aligned by symbol, then the tick (into `given`
        when it is an array of the bank's size)."""
        count = self._count
        labelled = type(bars).__module__.startswith("pandas")
        if labelled:
            import pandas as pd

            if not isinstance(bars, pd.Series):
                raise TypeError(f"bars: a pandas {type(bars).__name__} is not a Series indexed "
                                "by symbol")
            values = _shaping.pandas_column(bars, None)
            if isinstance(present, pd.Series):
                present = present.reindex(bars.index, fill_value=False).to_numpy()
        else:
            values = _arguments.real_array(bars, "bars")
            if values.ndim != 1:
                raise ValueError(f"bars: one bar per symbol in one dimension, not {values.ndim}")
        if present is not None:
            present = np.asarray(present)
            if present.dtype != np.bool_:
                raise TypeError(f"present must be booleans, not {present.dtype}")
            if present.shape != values.shape:
                raise ValueError(f"present: {_counted(present.size, 'flag')} for "
                                 f"{_counted(values.size, 'bar')}")
            present = np.ascontiguousarray(present)
        if values.dtype not in (np.float32, np.float64):
            values = values.astype(np.float32)
        values = np.ascontiguousarray(values)
        if given is not None:
            if labelled:
                raise TypeError("out: only for numpy or list bars (a pandas result is a new "
                                "Series)")
            if (type(given) is not np.ndarray or given.dtype != np.float32
                    or given.shape != (count,) or not given.flags.c_contiguous
                    or not given.flags.writeable):
                raise ValueError(f"out must be a writable C-contiguous float32 array of shape "
                                 f"({count},)")
            if np.may_share_memory(given, values) or (
                    present is not None and np.may_share_memory(given, present)):
                raise ValueError("out must not overlap bars or present")
        if labelled and not (bars.index is self._index or bars.index.equals(self._pandas_index())):
            positions = self._pandas_index().get_indexer(bars.index)
            if (positions < 0).any():
                unknown = list(bars.index[positions < 0][:5])
                raise UnknownSymbol(f"bars: symbols that are not the bank's: {unknown!r}")
            if len(np.unique(positions)) != len(positions):
                raise ValueError("bars: a symbol appears more than once in the index")
            full = np.zeros(count, dtype=values.dtype)
            full[positions] = values
            mask = np.zeros(count, dtype=np.bool_)
            mask[positions] = True if present is None else present
            out = np.empty(count, dtype=np.float32)
            self._locked_tick(tick, full, mask, out)
            import pandas as pd

            return pd.Series(out[positions], index=bars.index, name=bars.name, copy=False)
        if values.size != count:
            raise ValueError(f"bars: {_counted(values.size, 'bar')} for the bank's "
                             f"{_counted(count, 'symbol')}")
        out = np.empty(count, dtype=np.float32) if given is None else given
        self._locked_tick(tick, values, present, out)
        if labelled:
            import pandas as pd

            return pd.Series(out, index=bars.index, name=bars.name, copy=False)
        return out

    def _locked_tick(self, tick, bars, present, out) -> None:
        with self._lock:
            stored = tick(self._address, bars, present, out)
        if stored < 0:
            raise _bank_failed(stored)

    # ---- One symbol ----

    def reset(self, symbol=None) -> None:
        """Makes the symbol (every symbol when None) a filter that has seen no bar, with its
        parameters: after a corporate action or a new listing."""
        if symbol is None:
            with self._lock:
                self._initialise()
            return
        position = self._position(symbol)
        with self._lock:
            status = _bind().bank_reset(self._address, position)
        if status != 0:
            raise _bank_failed(status)

    def bars(self, symbol) -> int:
        """The bars the symbol has seen (gaps and absent ticks not counted)."""
        position = self._position(symbol)
        with self._lock:
            bars = _bind().bank_bars(self._address, position)
        if bars < 0:
            raise _bank_failed(bars)
        return bars

    def stream(self, symbol):
        """The symbol's filter as a stream of its own, going on from where the symbol is (the
        bank does not feel what it is given next)."""
        position = self._position(symbol)
        stream = object.__new__(self.stream_class)
        stream._nan = self._nan
        stream._hold(SeriesFilterStream())
        library = _bind()
        with self._lock:
            stream._parameters = tuple(values[position].item() for values in self._parameters)
            status = library.bank_get(self._address, position, stream._state)
        if status == 0:
            status = library.set_policy(stream._state, _POLICY_CODES[self._nan])
        if status != 0:
            raise _bank_failed(status)
        return stream

    def set_stream(self, symbol, stream) -> None:
        """Gives the symbol the state and parameters of a stream of the bank's filter and NaN
        policy: the symbol goes on as the stream would."""
        position = self._position(symbol)
        if not isinstance(stream, self.stream_class):
            raise TypeError(f"stream must be a seriesfilters.stream.{self.stream_class.__name__}, "
                            f"not {type(stream).__name__}")
        if stream.nan != self._nan:
            raise ValueError(f"stream: its nan policy {stream.nan!r} is not the bank's "
                             f"{self._nan!r}")
        with self._lock:
            status = _bind().bank_set(self._address, position, stream._state)
            if status == 0:
                for values, value in zip(self._parameters, stream._parameters):
                    values[position] = value
        if status != 0:
            raise _bank_failed(status, "stream or bank")

    # ---- The bank as a value ----

    @property
    def parameters(self) -> dict:
        """Each parameter's values by name, one per symbol (a new numpy array each)."""
        with self._lock:
            return {p.name: values.copy() for p, values in zip(self.filter.parameters,
                                                               self._parameters)}

    @property
    def nan(self) -> str:
        """What a NaN bar does: "skip" (the symbol is absent from the tick) or "propagate"."""
        return self._nan

    def copy(self):
        """An independent bank in the same state."""
        twin = object.__new__(type(self))
        twin._lock = threading.Lock()
        twin._labels, twin._positions, twin._index = self._labels, self._positions, self._index
        twin._nan, twin._count = self._nan, self._count
        twin._hold(np.zeros_like(self._memory))
        size = self._memory.size - BANK_ALIGNMENT
        with self._lock:
            twin._parameters = [values.copy() for values in self._parameters]
            ctypes.memmove(twin._address, self._address, size)  # a bank holds no pointers
        return twin

    def __copy__(self):
        return self.copy()

    def __deepcopy__(self, memo):
        return self.copy()

    # ---- Saved and pickled (_Saved) ----

    _FORM = _Form(_pickling.BANK, "bank_saved_bytes", "bank_save", "bank_restore",
                  "bank_status_text", _bank_failed)

    def _held(self):
        return self._lock

    def _fields(self, saved: bytes):
        """Called with the lock held."""
        return _pickling.Fields(_pickling.BANK, self.filter.export, self._nan,
                                tuple(values.copy() for values in self._parameters), saved,
                                None if self._positions is None else self.symbols, self._count)

    @classmethod
    def _made(cls, fields):
        symbols = range(fields.count) if fields.labels is None else fields.labels
        return cls(*fields.parameters, symbols=symbols, nan=fields.nan)

    def _unpickled_name(self) -> str:
        return repr(self)

    def __repr__(self) -> str:
        return f"{type(self).__name__}(symbols={self._count}, nan={self._nan!r})"


# ---- The classes, made from the catalogue ----

_INIT_SOURCE = '''\
def __init__(self, {parameters}, *, nan="skip"):
    self._start(({checked},), _policy(nan))
'''

_BANK_INIT_SOURCE = '''\
def __init__(self, {parameters}, *, symbols=None, nan="skip"):
    self._start(({parameters},), symbols, nan)
'''


def _docstring(described: Filter) -> str:
    names = ", ".join(p.name for p in described.parameters)
    typical = ", ".join(repr(value) for value in described.typical)
    scale = ("\n\nBar k < 99 is scaled by bars 0 to k, every later bar by bars 0 to 99; NaN while "
             "the scale is zero." if described.unwritten == "all-when-scale-zero" else "")
    summary = textwrap.fill(f"{described.summary} One bar at a time, as "
                            f"``seriesfilters.{described.name}``.", width=96)
    return f"""{described.export}({names}, *, nan="skip")

{summary}{scale}

Parameters
----------
{names}
    As for ``seriesfilters.{described.name}`` (scalars), checked the same way: a TypeError or
    ValueError naming the parameter.
nan : "skip" (default) or "propagate"
    As for ``seriesfilters.{described.name}``: with "skip" a NaN bar is a gap (its value is NaN
    and the stream is left as it was); "propagate" lets it enter the recursion.

Each bar's value is the whole-series function's with the same ``nan``, bit for bit.

Example
-------
>>> import numpy as np, seriesfilters as sf
>>> closes = [100.0, 101.0, float("nan"), 103.0, 102.0, 105.0, 104.0]
>>> stream = sf.stream.{described.export}({typical})
>>> values = [stream.update(x) for x in closes]
>>> whole = sf.{described.name}(closes, {typical})
>>> np.float32(values[-1]).tobytes() == whole[-1].tobytes()  # the same bits
True
"""


def _bank_docstring(described: Filter) -> str:
    names = ", ".join(p.name for p in described.parameters)
    first = described.parameters[0]
    values = [first.typical, first.typical * 2 if first.type is int else first.typical / 2]
    rest = "".join(f", {value!r}" for value in described.typical[1:])
    summary = textwrap.fill(f"{described.summary} Many symbols' streams, moved on by one bar "
                            "each in one call.", width=96)
    return f"""{described.export}Bank({names}, *, symbols=None, nan="skip")

{summary}

Symbol s, after its bars x[0..k] (those of the ticks it was present in), gives bit for bit what
``seriesfilters.stream.{described.export}`` gives after the same bars, whatever the other
symbols' ages, parameters and presence. The bank's memory is the package's own, aligned for the
library's vector lanes.

Threads may share a bank: it holds a lock for the length of each call that touches its memory
(update, peek, reset, bars, stream, set_stream, parameters, copy, pickling), so their calls take
turns and none loses a tick. Should the library find the bank busy all the same (memory shared
with a caller outside this package), the call raises RuntimeError.

Parameters
----------
{names}
    One value for every symbol, or one per symbol (a list or 1-D array in the order of
    ``symbols``, or a pandas Series indexed by symbol), checked as
    ``seriesfilters.{described.name}`` checks them.
symbols : sequence of hashable labels, optional
    The symbols, each once (by default 0 to n - 1, n being the parameters' length, or a
    pandas Series parameter's index).
nan : "skip" (default) or "propagate"
    With "skip" a symbol whose bar is NaN is absent from the tick.

Example
-------
>>> import numpy as np, seriesfilters as sf
>>> bank = sf.stream.{described.export}Bank({values!r}{rest})
>>> bank.update(np.array([100.0, 200.0], dtype=np.float32)).dtype
dtype('float32')
>>> bank.bars(1), len(bank)
(1, 2)
"""


def _make(described: Filter) -> type:
    parameters = ", ".join(p.name for p in described.parameters)
    checked = ", ".join(f"_checked(_owner, _parameters[{k}], {p.name})"
                        for k, p in enumerate(described.parameters))
    namespace = {"_checked": _arguments.checked, "_owner": described.name,
                 "_parameters": described.parameters, "_policy": _policy}
    exec(_INIT_SOURCE.format(parameters=parameters, checked=checked), namespace)  # noqa: S102
    namespace["__init__"].__doc__ = (f"A stream that has seen no bar; {parameters} and nan as "
                                     f"for seriesfilters.{described.name}.")
    namespace["__init__"].__qualname__ = f"{described.export}.__init__"
    return type(described.export, (Stream,), {
        "__slots__": (), "__init__": namespace["__init__"], "filter": described,
        "__doc__": _docstring(described), "__module__": __name__})


def _make_bank(described: Filter, stream_class: type) -> type:
    parameters = ", ".join(p.name for p in described.parameters)
    namespace = {}
    exec(_BANK_INIT_SOURCE.format(parameters=parameters), namespace)  # noqa: S102
    namespace["__init__"].__doc__ = (f"A bank whose symbols have seen no bar; {parameters} for "
                                     "every symbol or one per symbol.")
    namespace["__init__"].__qualname__ = f"{described.export}Bank.__init__"
    return type(described.export + "Bank", (Bank,), {
        "__slots__": (), "__init__": namespace["__init__"], "filter": described,
        "stream_class": stream_class, "__doc__": _bank_docstring(described),
        "__module__": __name__})


_CLASSES = {described.export: _make(described) for described in FILTERS}
_BANKS = {described.export + "Bank": _make_bank(described, _CLASSES[described.export])
          for described in FILTERS}
globals().update(_CLASSES)
globals().update(_BANKS)


def classes() -> dict[str, type]:
    """The stream classes by name, in the order of seriesfilters.filters() (by name)."""
    return dict(_CLASSES)


def banks() -> dict[str, type]:
    """The bank classes by name, in the order of seriesfilters.filters() (by name)."""
    return dict(_BANKS)


__all__ = ["SeriesFilterStream", "Stream", "Bank", "UnknownSymbol", "classes", "banks",
           "library_path", *sorted(_CLASSES), *sorted(_BANKS)]
