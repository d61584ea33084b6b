"""Digital filters and oscillators for evenly sampled series, from the seriesfilters library.

Every function takes a series (a list, a numpy array of any real dtype, or a pandas Series) and
returns a float32 numpy array of the same length (a pandas Series, with the same index and name,
for a pandas Series). The series is converted to contiguous float32 first, since the library works
on floats. Elements that the library leaves unwritten come back as NaN: element 0 of
``laguerre_filter`` and ``one_euro_filter``, and the whole output of an oscillator whose scale (the
root mean square of its first 100 intermediate values) is zero.

A 2-D array is many series, one per row; the rows are filtered on a pool of ``workers`` threads
(the library keeps no state, and the interpreter lock is released during each call), with results
identical to filtering one row at a time. Each thread must take the interpreter lock back after
every row, so more workers pay off for long rows (many thousands of elements) and slow down short
ones.

The shared library is found, in this order, at the path in the environment variable
``SERIESFILTERS_LIBRARY``, next to this package, or on the system's library search path.

``seriesfilters.stream`` runs the same filters one bar at a time, from the companion library
``seriesfilters_ext``, loaded when the first stream is made: from the path in
``SERIESFILTERS_EXT_LIBRARY``, next to the main library, next to this package, or on the system's
library search path.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import numbers
import os
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import numpy as np

__all__ = [
    "band_pass",
    "cybernetic_oscillator",
    "high_pass",
    "laguerre_filter",
    "laguerre_oscillator",
    "library_path",
    "one_euro_filter",
    "stream",
    "super_smoother",
    "ultimate_smoother",
]

_INT32_MIN = -(2**31)
_INT32_MAX = 2**31 - 1


# ---- Finding and binding the library ----

def _library_names(stem: str = "seriesfilters") -> list[str]:
    if sys.platform == "win32":
        return [f"{stem}.dll"]
    if sys.platform == "darwin":
        return [f"lib{stem}.1.dylib", f"lib{stem}.dylib"]
    return [f"lib{stem}.so.1", f"lib{stem}.so"]


def _load_library() -> tuple[ctypes.CDLL, str]:
    tried = []
    from_environment = os.environ.get("SERIESFILTERS_LIBRARY")
    if from_environment:
        try:
            return ctypes.CDLL(from_environment), from_environment
        except OSError as error:
            raise OSError(
                f"seriesfilters: cannot load the library named by SERIESFILTERS_LIBRARY "
                f"({from_environment}): {error}"
            ) from error

    here = Path(__file__).resolve().parent
    for name in _library_names():
        candidate = here / name
        tried.append(str(candidate))
        if candidate.exists():
            return ctypes.CDLL(str(candidate)), str(candidate)

    found = ctypes.util.find_library("seriesfilters")
    for name in ([found] if found else []) + _library_names():
        tried.append(f"{name} (system library path)")
        try:
            return ctypes.CDLL(name), name
        except OSError:
            pass
    raise OSError(
        "seriesfilters: cannot find the shared library; build it first and set "
        "SERIESFILTERS_LIBRARY to its path. Looked at: " + "; ".join(tried)
    )


_library = None
_library_path = None
_SERIES = ctypes.c_void_p  # the address of a float32 array
_I32 = ctypes.c_int32
_F32 = ctypes.c_float

# Each export's parameters between the input series and the count.
_SIGNATURES = {
    "BandPass": (_I32, _I32),
    "CyberneticOscillator": (_I32, _I32),
    "HighPass": (_I32,),
    "LaguerreFilter": (_F32, _I32),
    "LaguerreOscillator": (_F32, _I32),
    "OneEuroFilter": (_I32, _F32),
    "SuperSmoother": (_I32,),
    "UltimateSmoother": (_I32,),
}


def _export(name: str):
    global _library, _library_path
    if _library is None:
        _library, _library_path = _load_library()
        for export, parameters in _SIGNATURES.items():
            function = getattr(_library, export)
            function.argtypes = [_SERIES, *parameters, _I32, _SERIES]
            function.restype = None
    return getattr(_library, name)


def library_path() -> str:
    """The path or name of the shared library in use (loading it if need be)."""
    _export("SuperSmoother")
    return _library_path


def _loaded_file(library: ctypes.CDLL) -> str | None:
    """The file the loader actually opened for library, or None where it cannot be told."""
    try:
        if sys.platform == "win32":
            buffer = ctypes.create_unicode_buffer(32768)
            size = ctypes.windll.kernel32.GetModuleFileNameW(
                ctypes.c_void_p(library._handle), buffer, len(buffer))
            return buffer.value if size else None

        class DlInfo(ctypes.Structure):
            _fields_ = [("dli_fname", ctypes.c_char_p), ("dli_fbase", ctypes.c_void_p),
                        ("dli_sname", ctypes.c_char_p), ("dli_saddr", ctypes.c_void_p)]

        dladdr = ctypes.CDLL(None).dladdr
        dladdr.argtypes = [ctypes.c_void_p, ctypes.POINTER(DlInfo)]
        info = DlInfo()
        address = ctypes.cast(library.SuperSmoother, ctypes.c_void_p)
        if dladdr(address, ctypes.byref(info)) and info.dli_fname:
            return os.fsdecode(info.dli_fname)
    except (AttributeError, OSError):
        pass
    return None


def _load_companion() -> tuple[ctypes.CDLL, str]:
    """Loads the companion library seriesfilters_ext (the streams) from $SERIESFILTERS_EXT_LIBRARY,
    else next to the main library actually loaded, else next to this package, else from the
    system's library path; returns it with its path or name."""
    from_environment = os.environ.get("SERIESFILTERS_EXT_LIBRARY")
    if from_environment:
        try:
            return ctypes.CDLL(from_environment), from_environment
        except OSError as error:
            raise OSError(
                f"seriesfilters: cannot load the companion library seriesfilters_ext named by "
                f"SERIESFILTERS_EXT_LIBRARY ({from_environment}): {error}"
            ) from error

    directories = []
    try:
        _export("SuperSmoother")
        main_file = _loaded_file(_library)
        if main_file is None and os.path.isabs(_library_path):
            main_file = _library_path
        if main_file is not None:
            directories.append(Path(main_file).parent)
    except OSError:
        pass  # no main library: the other places remain
    here = Path(__file__).resolve().parent
    if here not in directories:
        directories.append(here)

    tried = []
    for directory in directories:
        for name in _library_names("seriesfilters_ext"):
            candidate = directory / name
            tried.append(str(candidate))
            if candidate.exists():
                return ctypes.CDLL(str(candidate)), str(candidate)

    found = ctypes.util.find_library("seriesfilters_ext")
    for name in ([found] if found else []) + _library_names("seriesfilters_ext"):
        tried.append(f"{name} (system library path)")
        try:
            return ctypes.CDLL(name), name
        except OSError:
            pass
    raise OSError(
        "seriesfilters: cannot find the companion library seriesfilters_ext, which the streams "
        "need; build it (target seriesfilters_ext) and set SERIESFILTERS_EXT_LIBRARY to its path, "
        "or put it next to the main library. Looked at: " + "; ".join(tried)
    )


# ---- Arguments ----

def _period(value, name: str) -> int:
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    value = int(value)
    if not _INT32_MIN <= value <= _INT32_MAX:
        raise ValueError(f"{name} must fit in 32 bits, got {value}")
    return value


def _factor(value, name: str) -> float:
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a real number, not {type(value).__name__}")
    return float(value)


def _as_rows(series) -> tuple[np.ndarray, object]:
    """The series as a real-valued array of one or two dimensions, not yet converted to float32,
    and its pandas index and name (None when it is not a pandas Series)."""
    pandas_meta = None
    if type(series).__module__.startswith("pandas") and hasattr(series, "index"):
        if getattr(series, "ndim", 1) != 1:
            raise ValueError("a pandas object must be a Series (one dimension)")
        pandas_meta = (series.index, getattr(series, "name", None))
        series = series.to_numpy()
    try:
        array = np.asarray(series)
    except (TypeError, ValueError) as error:
        raise TypeError(f"series must be numeric: {error}") from error
    if array.dtype == object:
        try:
            array = array.astype(np.float64)
        except (TypeError, ValueError) as error:
            raise TypeError(f"series must be numeric: {error}") from error
    if array.dtype.kind not in "fiu":
        raise TypeError(f"series must be real numbers, not {array.dtype}")
    if array.ndim not in (1, 2):
        raise ValueError(f"series must have one or two dimensions, not {array.ndim}")
    if array.shape[-1] > _INT32_MAX:
        raise ValueError("a series may hold at most 2**31 - 1 elements")
    return array, pandas_meta


def _workers(value) -> int:
    if value is None:
        return 1
    if isinstance(value, bool) or not isinstance(value, numbers.Integral) or value < 1:
        raise ValueError(f"workers must be a positive integer, got {value!r}")
    return int(value)


def _filter_rows(function, parameters: tuple, rows, output: np.ndarray) -> None:
    """Filters each row of rows (one series, or a 2-D block of them) into the same row of
    output, a contiguous float32 array of the same shape."""
    rows = np.ascontiguousarray(rows, dtype=np.float32)
    output.fill(np.nan)  # NaN where nothing is written
    count = rows.shape[-1]
    if count == 0:
        return
    source, target = rows.ctypes.data, output.ctypes.data
    stride = count * 4
    for row in range(rows.size // count):
        function(source + row * stride, *parameters, count, target + row * stride)


def _run(name: str, series, parameters: tuple, workers) -> np.ndarray:
    function = _export(name)
    array, pandas_meta = _as_rows(series)
    workers = _workers(workers)
    output = np.empty(array.shape, dtype=np.float32)
    row_count = array.shape[0] if array.ndim == 2 else 1
    workers = min(workers, row_count)
    if workers <= 1:
        _filter_rows(function, parameters, array, output)
    else:
        # One contiguous block of rows per worker, which converts its rows to float32 and fills
        # its part of the output with NaN itself: numpy releases the interpreter lock for both,
        # so they run in parallel instead of before the workers start.
        bounds = [row_count * k // workers for k in range(workers + 1)]
        blocks = [(array[first:last], output[first:last])
                  for first, last in zip(bounds[:-1], bounds[1:])]
        with ThreadPoolExecutor(max_workers=workers) as pool:
            list(pool.map(lambda block: _filter_rows(function, parameters, *block), blocks))

    if pandas_meta is not None:
        import pandas as pd

        index, series_name = pandas_meta
        return pd.Series(output, index=index, name=series_name)
    return output


# ---- The filters ----

def super_smoother(series, period: int, *, workers: int | None = None):
    """Two-pole low-pass filter; elements 0 and 1 are copies of the input."""
    return _run("SuperSmoother", series, (_period(period, "period"),), workers)


def high_pass(series, period: int, *, workers: int | None = None):
    """Two-pole high-pass filter; elements 0 to 3 are zero."""
    return _run("HighPass", series, (_period(period, "period"),), workers)


def ultimate_smoother(series, period: int, *, workers: int | None = None):
    """Two-pole low-lag smoother; elements 0 to 3 are copies of the input."""
    return _run("UltimateSmoother", series, (_period(period, "period"),), workers)


def band_pass(series, hp_period: int, lp_period: int, *, workers: int | None = None):
    """high_pass with hp_period, then super_smoother with lp_period."""
    parameters = (_period(hp_period, "hp_period"), _period(lp_period, "lp_period"))
    return _run("BandPass", series, parameters, workers)


def cybernetic_oscillator(series, hp_period: int, lp_period: int, *,
                          workers: int | None = None):
    """band_pass divided by the root mean square of its first 100 elements; all NaN when that
    is zero."""
    parameters = (_period(hp_period, "hp_period"), _period(lp_period, "lp_period"))
    return _run("CyberneticOscillator", series, parameters, workers)


def laguerre_filter(series, gamma: float, period: int, *, workers: int | None = None):
    """ultimate_smoother with period, then a five-stage Laguerre smoother with feedback gamma;
    element 0 is NaN."""
    parameters = (_factor(gamma, "gamma"), _period(period, "period"))
    return _run("LaguerreFilter", series, parameters, workers)


def laguerre_oscillator(series, gamma: float, period: int, *, workers: int | None = None):
    """ultimate_smoother minus one Laguerre stage of itself, over its root mean square; all NaN
    when that is zero."""
    parameters = (_factor(gamma, "gamma"), _period(period, "period"))
    return _run("LaguerreOscillator", series, parameters, workers)


def one_euro_filter(series, min_period: int, beta: float, *, workers: int | None = None):
    """Adaptive exponential average with period min_period + beta * |smoothed change|; element 0
    is NaN."""
    parameters = (_period(min_period, "min_period"), _factor(beta, "beta"))
    return _run("OneEuroFilter", series, parameters, workers)


# The streams; their library is loaded when the first stream is made.
from . import stream  # noqa: E402
