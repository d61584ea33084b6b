"""Digital filters and oscillators for evenly sampled series, from the seriesfilters library.

Every function takes a series (a list, a numpy array of any real dtype, or a pandas Series) or many
(a 2-D array, one series per row; a pandas DataFrame, one series per column) and returns float32
of the same shape: a numpy array, a Series with the same index and name, a DataFrame with the same
index and columns. The library works on floats, so the data is rounded to float32 first (float64
prices above 2**24 that differ in the last units can become equal). Elements that the library
leaves unwritten come back as NaN: element 0 of ``laguerre_filter`` and ``one_euro_filter``, and
the whole output of an oscillator whose scale is zero.

Leading NaN: each series starts at its first element that is not NaN, and the elements before it
are NaN (``skip_leading_nan=False`` gives the library's raw behaviour, where a leading NaN makes
the whole output NaN). A NaN after that start propagates as the library defines.

Many series, and grids: any parameter may be a list, giving one result per value (several lists
form their product). Series and parameter sets run as lanes of the library's many-series
functions, bit-identical to one call per series and value, shared among ``workers`` threads.

Example::

    import seriesfilters as sf

    smooth = sf.super_smoother(closes, 20)               # closes: a Series or a DataFrame
    sweep = sf.super_smoother(closes, [10, 20, 40], workers=8)

The shared library is found, in this order, at the path in the environment variable
``SERIESFILTERS_LIBRARY``, next to this package, or on the system's library search path. The
compiled module ``seriesfilters._native`` (from ``$SERIESFILTERS_NATIVE``, else next to this
package) calls it and its companion; without that module (or with ``$SERIESFILTERS_NO_NATIVE``
set) the package calls the library through ``ctypes``, with the same results, more slowly.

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

__version__ = "1.1.0"  # the library's version

__all__ = [
    "band_pass",
    "compiled",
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


def _open_library(stem, variable, directories, named_by, not_found):
    """Loads lib<stem> from the path in the environment variable `variable`, else from the first
    of directories() that holds it, else from the system's library path; returns it with its path
    or name. The messages name the library (`named_by`) and say what to do (`not_found`)."""
    from_environment = os.environ.get(variable)
    if from_environment:
        try:
            return ctypes.CDLL(from_environment), from_environment
        except OSError as error:
            raise OSError(
                f"seriesfilters: cannot load {named_by} {variable} ({from_environment}): {error}"
            ) from error

    tried = []
    for directory in directories():
        for name in _library_names(stem):
            candidate = directory / name
            tried.append(str(candidate))
            if candidate.exists():
                return ctypes.CDLL(str(candidate)), str(candidate)

    found = ctypes.util.find_library(stem)
    for name in ([found] if found else []) + _library_names(stem):
        tried.append(f"{name} (system library path)")
        try:
            return ctypes.CDLL(name), name
        except OSError:
            pass
    raise OSError(f"seriesfilters: {not_found} Looked at: " + "; ".join(tried))


def _load_library() -> tuple[ctypes.CDLL, str]:
    return _open_library(
        "seriesfilters", "SERIESFILTERS_LIBRARY", lambda: [Path(__file__).resolve().parent],
        "the library named by",
        "cannot find the shared library; build it first and set SERIESFILTERS_LIBRARY to its "
        "path.")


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

    def directories():
        places = []
        try:
            _export("SuperSmoother")
            main_file = _loaded_file(_library)
            if main_file is None and os.path.isabs(_library_path):
                main_file = _library_path
            if main_file is not None:
                places.append(Path(main_file).parent)
        except OSError:
            pass  # no main library: the other places remain
        here = Path(__file__).resolve().parent
        if here not in places:
            places.append(here)
        return places

    return _open_library(
        "seriesfilters_ext", "SERIESFILTERS_EXT_LIBRARY", directories,
        "the companion library seriesfilters_ext named by",
        "cannot find the companion library seriesfilters_ext, which the streams need; build it "
        "(target seriesfilters_ext) and set SERIESFILTERS_EXT_LIBRARY to its path, or put it next "
        "to the main library.")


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
        series = _numeric_column(series, None)
    array = _real_array(series)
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


# ---- The two paths to the library: the compiled module, else ctypes ----

def _load_native():
    """The compiled module, from $SERIESFILTERS_NATIVE, else next to this package; None when
    there is none or $SERIESFILTERS_NO_NATIVE is set (the ctypes path then does the work)."""
    if os.environ.get("SERIESFILTERS_NO_NATIVE"):
        return None
    from_environment = os.environ.get("SERIESFILTERS_NATIVE")
    if from_environment:
        import importlib.machinery
        import importlib.util

        loader = importlib.machinery.ExtensionFileLoader(f"{__name__}._native", from_environment)
        location = importlib.util.spec_from_file_location(f"{__name__}._native",
                                                          from_environment, loader=loader)
        module = importlib.util.module_from_spec(location)
        loader.exec_module(module)
        return module
    import importlib

    try:
        return importlib.import_module(f"{__name__}._native")
    except ImportError:
        return None


_native = None
_native_state = "unloaded"
_companion = None


def _backend():
    """The compiled module bound to the loaded libraries, or None for the ctypes path."""
    global _native, _native_state, _companion
    if _native_state == "unloaded":
        _export("SuperSmoother")
        module = _load_native()
        if module is not None:
            try:
                _companion, _ = _load_companion()
            except OSError:
                module = None  # no many-series functions: the ctypes path
        if module is not None:
            addresses = [ctypes.cast(getattr(_library, described.export), ctypes.c_void_p).value
                         for described in _FILTERS]
            addresses += [ctypes.cast(getattr(_companion, described.export + "Many"),
                                      ctypes.c_void_p).value for described in _FILTERS]
            module.bind(tuple(addresses))
        _native, _native_state = module, "loaded"
    return _native


def compiled() -> bool:
    """True when the compiled module does the work, False when the ctypes path does (the
    results are the same; the compiled module is faster and threads over series)."""
    return _backend() is not None


_NAN32 = np.float32(np.nan)


def _filter_by_ctypes(described, function, source, target, parameters, skip):
    """One series through the export by ctypes, as the compiled module does it: source (any
    real dtype) into target (float32 of the same length)."""
    count = len(source)
    if count == 0:
        return
    values = np.array(source, dtype=np.float32)  # rounded to float32
    first = 0
    if skip and np.isnan(values[0]):
        present = ~np.isnan(values)
        first = int(present.argmax()) if present.any() else count
        target[:first] = _NAN32
    if first == count:
        return
    values = np.ascontiguousarray(values[first:])
    if described.may_leave_all:
        target[first:] = _NAN32
    function(values.ctypes.data, *parameters, count - first, target.ctypes.data + 4 * first)
    if described.first_unwritten:
        target[first] = _NAN32


def _lanes_by_ctypes(described, x, x_offsets, counts, out, out_offsets, p0, p1, skip, workers):
    """What the compiled module's ``many`` does, one export call per lane."""
    function = _export(described.export)
    flat_x = x.reshape(-1) if x.flags.c_contiguous else None
    x_base, out_flat = x.ctypes.data, out.reshape(-1)
    item = x.itemsize
    one_parameter = len(described.parameters) == 1

    def lane(index):
        count = int(counts[index])
        if count <= 0:
            return
        start = int(out_offsets[index])
        target = out_flat[start:start + count]
        if flat_x is not None:
            source = flat_x[int(x_offsets[index]):int(x_offsets[index]) + count]
        else:
            address = x_base + int(x_offsets[index]) * item
            source = np.ctypeslib.as_array(
                ctypes.cast(address, ctypes.POINTER(np.ctypeslib.as_ctypes_type(x.dtype))),
                (count,))
        parameters = (p0[index].item(),) if one_parameter else (p0[index].item(),
                                                                 p1[index].item())
        _filter_by_ctypes(described, function, source, target, parameters, skip)

    def block(bounds):
        for index in range(*bounds):
            lane(index)

    lanes = len(counts)
    workers = max(1, min(workers, lanes))
    bounds = [(lanes * k // workers, lanes * (k + 1) // workers) for k in range(workers)]
    if workers == 1:
        block(bounds[0])
    else:
        with ThreadPoolExecutor(max_workers=workers) as pool:
            list(pool.map(block, bounds))


def _lanes(described, x, x_offsets, counts, out, out_offsets, p0, p1, skip, workers, x_step=1):
    native = _backend()
    if native is None:
        assert x_step == 1, "the ctypes path reads each series' elements together"
        _lanes_by_ctypes(described, x, x_offsets, counts, out, out_offsets, p0, p1, skip, workers)
    else:
        native.many(described.index, x, x_offsets, counts, out, out_offsets, p0, p1, skip, workers,
                    x_step)


# ---- Series, tables and grids ----

class _Filter:
    """What the binding knows of one export: its index in the compiled module, its C and Python
    names, its parameters and the elements it may leave unwritten."""

    __slots__ = ("index", "export", "name", "parameters", "first_unwritten", "may_leave_all",
                 "scalar_types")

    def __init__(self, index, export, name, parameters, first_unwritten=False,
                 may_leave_all=False):
        self.index, self.export, self.name = index, export, name
        self.parameters = parameters  # (name, "i" for a period or "f" for a factor)
        self.first_unwritten, self.may_leave_all = first_unwritten, may_leave_all
        self.scalar_types = tuple(int if kind == "i" else float for _, kind in parameters)


# In the compiled module's order.
_FILTERS = [
    _Filter(0, "SuperSmoother", "super_smoother", (("period", "i"),)),
    _Filter(1, "HighPass", "high_pass", (("period", "i"),)),
    _Filter(2, "UltimateSmoother", "ultimate_smoother", (("period", "i"),)),
    _Filter(3, "BandPass", "band_pass", (("hp_period", "i"), ("lp_period", "i"))),
    _Filter(4, "CyberneticOscillator", "cybernetic_oscillator",
          (("hp_period", "i"), ("lp_period", "i")), may_leave_all=True),
    _Filter(5, "LaguerreFilter", "laguerre_filter", (("gamma", "f"), ("period", "i")),
          first_unwritten=True),
    _Filter(6, "LaguerreOscillator", "laguerre_oscillator", (("gamma", "f"), ("period", "i")),
          may_leave_all=True),
    _Filter(7, "OneEuroFilter", "one_euro_filter", (("min_period", "i"), ("beta", "f")),
          first_unwritten=True),
]


def _is_grid(value) -> bool:
    if isinstance(value, (list, tuple, range)):
        return True
    if isinstance(value, np.ndarray):
        return value.ndim >= 1
    return type(value).__module__.startswith("pandas") and hasattr(value, "tolist")


def _parameter_values(described, values):
    """The parameters as (name, checked values, is a grid) in the export's order."""
    checked = []
    for (name, kind), value in zip(described.parameters, values):
        grid = _is_grid(value)
        if grid:
            if isinstance(value, np.ndarray) and value.ndim != 1:
                raise ValueError(f"{name}: a grid of values must be one-dimensional")
            items = value.tolist() if hasattr(value, "tolist") else list(value)
            if not items:
                raise ValueError(f"{name}: a grid of values must not be empty")
        else:
            items = [value]
        check = _period if kind == "i" else _factor
        checked.append((name, [check(item, name) for item in items], grid))
    return checked


def _numeric_column(column, label):
    """Checks that a pandas Series (a column, or the whole series) holds real numbers and
    returns its values as a numpy array of a real dtype."""
    dtype = column.dtype
    where = "series" if label is None else f"series, column {label!r},"
    if isinstance(dtype, np.dtype):
        if dtype.kind in "fiu":
            return column.to_numpy()
        if dtype.kind == "O":
            raise TypeError(f"{where} holds Python objects (dtype object); convert it to a "
                            "numeric dtype first, e.g. with pd.to_numeric")
        raise TypeError(f"{where} must hold real numbers, not {dtype}")
    if getattr(dtype, "kind", "O") in "fiu" and getattr(dtype, "_is_numeric", False):
        if column.isna().any():
            raise ValueError(f"{where} has missing values (pd.NA) in its nullable dtype "
                             f"{dtype}; fill them, or pass .astype('float64') to make them NaN")
        return column.to_numpy(dtype=np.float64)
    raise TypeError(f"{where} must hold real numbers, not {dtype}")


def _real_array(values):
    try:
        array = np.asarray(values)
    except (TypeError, ValueError) as error:
        raise TypeError(f"series must be numeric: {error}") from error
    if array.dtype == object:
        try:
            array = array.astype(np.float64)
        except (TypeError, ValueError) as error:
            raise TypeError(f"series must be numeric: {error}") from error
    if array.dtype.kind not in "fiu":
        raise TypeError(f"series must be real numbers, not {array.dtype}")
    return array


def _table(series):
    """The input as a 2-D array of float32 or float64, one series per row (each row's elements
    adjacent), with what the result needs: (rows, form, index, labels)."""
    form, index, labels = "array", None, None
    if type(series).__module__.startswith("pandas"):
        import pandas as pd

        if isinstance(series, pd.DataFrame):
            form, index, labels = "frame", series.index, series.columns
            dtypes = set(series.dtypes)
            plain = len(dtypes) == 1 and isinstance(next(iter(dtypes)), np.dtype)
            if plain and next(iter(dtypes)).kind in "fiu":
                rows = series.to_numpy().T  # one block of one dtype: no copy
            elif series.shape[1]:
                rows = np.stack([np.asarray(_numeric_column(column, label), dtype=np.float32)
                                 for label, column in series.items()])
            else:
                rows = np.empty((0, len(series.index)), dtype=np.float32)
        elif isinstance(series, pd.Series):
            form, index, labels = "series", series.index, series.name
            rows = _numeric_column(series, None)[np.newaxis]
        else:
            raise TypeError(f"series: a pandas {type(series).__name__} is neither a Series nor "
                            "a DataFrame")
    else:
        rows = _real_array(series)
        if rows.ndim == 1:
            form, rows = "vector", rows[np.newaxis]
        elif rows.ndim != 2:
            raise ValueError(f"series must have one dimension (a series) or two (one series "
                             f"per row), not {rows.ndim}")
    if rows.dtype not in (np.float32, np.float64):
        rows = rows.astype(np.float32)
    # The compiled module reads series whose elements lie apart (a table's columns) where they
    # are; the ctypes path needs each series' elements together.
    step, row = (rows.strides[1] if rows.shape[1] > 1 else rows.itemsize), rows.strides[0]
    apart = step != rows.itemsize
    if (step < rows.itemsize or step % rows.itemsize or row < 0 or row % rows.itemsize
            or (apart and _backend() is None)):
        rows = np.ascontiguousarray(rows)
    if rows.shape[1] > _INT32_MAX:
        raise ValueError("series: a series may hold at most 2**31 - 1 elements")
    return rows, form, index, labels


def _memory_bytes() -> int | None:
    try:
        return os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")
    except (AttributeError, ValueError, OSError):
        return None


# Results of this size or more take their memory from the compiled module, which keeps the
# memory of results that have died (the most recent 256 MiB) for the next ones of the same size:
# their pages are already mapped, where fresh memory costs the kernel's zeroing of every page.
_POOLED_BYTES = 4 << 20


def _output(out, form, grids, series_count, length, rows):
    """A new array for the lanes' results, or the caller's ``out`` checked and viewed so."""
    lanes = series_count
    for _, items in grids:
        lanes *= len(items)
    if out is None:
        size = lanes * length * 4
        native = _backend() if size >= _POOLED_BYTES else None
        if native is not None:  # memory the pages of an earlier result may still back
            return np.frombuffer(native.block(size), dtype=np.float32,
                                 count=lanes * length).reshape(lanes, length)
        return np.empty((lanes, length), dtype=np.float32)
    if form not in ("vector", "array"):
        raise TypeError("out: only for numpy or list input (a pandas result is a new object)")
    shape = tuple(len(items) for _, items in grids) + (
        (length,) if form == "vector" else (series_count, length))
    if (type(out) is not np.ndarray or out.dtype != np.float32 or out.shape != shape
            or not out.flags.c_contiguous or not out.flags.writeable):
        raise ValueError(f"out must be a writable C-contiguous float32 array of shape {shape}")
    if np.may_share_memory(out, rows):
        raise ValueError("out must not overlap series")
    return out.reshape(lanes, length)


def _run(described, series, values, workers, skip_leading_nan, out=None):
    # One float32 or float64 array and scalar parameters: straight to the compiled module.
    if (type(series) is np.ndarray and series.ndim == 1 and _native is not None
            and workers is None and out is None and type(skip_leading_nan) is bool
            and tuple(map(type, values)) == described.scalar_types):
        out = np.empty(series.shape[0], dtype=np.float32)
        try:
            if _native.one(described.index, series, out, values[0], values[-1], skip_leading_nan):
                return out
        except OverflowError:
            pass  # a period outside 32 bits: named below
    return _run_general(described, series, values, workers, skip_leading_nan, out)


def _run_general(described, series, values, workers, skip_leading_nan, out):
    native = _backend()  # loads the libraries on the first call
    parameters = _parameter_values(described, values)
    workers = _workers(workers)
    if not isinstance(skip_leading_nan, (bool, np.bool_)):
        raise TypeError("skip_leading_nan must be True or False")
    rows, form, index, labels = _table(series)
    series_count, length = rows.shape
    grids = [(name, items) for name, items, grid in parameters if grid]
    combinations = 1
    for _, items in grids:
        combinations *= len(items)
    lane_count = combinations * series_count
    needed = lane_count * length * 4
    memory = _memory_bytes() if grids else None
    if memory is not None and needed > memory:
        names = " and ".join(name for name, _ in grids)
        raise ValueError(
            f"{names}: {combinations} parameter sets on {series_count} series of {length} "
            f"elements need {needed / 2**30:.1f} GiB for the result, more than the machine's "
            f"{memory / 2**30:.1f} GiB")
    if lane_count > _INT32_MAX:
        raise ValueError("series: at most 2**31 - 1 series (parameter sets times series)")

    given, out = out, _output(out, form, grids, series_count, length, rows)
    done = False
    if lane_count == 1 and length:  # one series: straight to the export
        single = tuple(items[0] for _, items, _ in parameters)
        if native is not None:
            done = native.one(described.index, rows[0], out[0], single[0], single[-1],
                              bool(skip_leading_nan))
        else:
            _filter_by_ctypes(described, _export(described.export), rows[0], out[0], single,
                              bool(skip_leading_nan))
            done = True
    if not done and lane_count and length:
        # Lane (combination c, series s) is row c * series_count + s of out.
        row_step = rows.strides[0] // rows.itemsize if series_count > 1 else 0
        x_offsets = np.tile(np.arange(series_count, dtype=np.int64) * row_step, combinations)
        out_offsets = np.arange(lane_count, dtype=np.int64) * length
        counts = np.full(lane_count, length, dtype=np.int32)
        # Combination c takes element chosen[g, c] of grid g (the last grid varies fastest).
        sizes = [len(items) for _, items in grids]
        chosen = np.indices(sizes).reshape(len(sizes), -1) if sizes else None
        per_lane, grid_number = [], 0
        for (name, kind), (_, items, grid) in zip(described.parameters, parameters):
            values_of = np.asarray(items, dtype=np.int32 if kind == "i" else np.float32)
            if grid:
                values_of = values_of[chosen[grid_number]]
                grid_number += 1
            else:
                values_of = np.repeat(values_of, combinations)
            per_lane.append(np.repeat(values_of, series_count))
        p0 = per_lane[0]
        p1 = per_lane[1] if len(per_lane) > 1 else p0
        x_step = rows.strides[1] // rows.itemsize if length > 1 else 1
        _lanes(described, rows, x_offsets, counts, out, out_offsets, p0, p1,
               bool(skip_leading_nan), workers, x_step)
    if given is not None:
        return given
    return _shape_result(out, form, index, labels, grids, series_count, length)


def _shape_result(out, form, index, labels, grids, series_count, length):
    grid_shape = tuple(len(items) for _, items in grids)
    if form in ("vector", "array"):
        inner = (length,) if form == "vector" else (series_count, length)
        return out.reshape(grid_shape + inner)
    import pandas as pd

    if not grids:
        if form == "series":
            return pd.Series(out[0], index=index, name=labels)
        return pd.DataFrame(out.T, index=index, columns=labels)
    names = [name for name, _ in grids]
    if form == "series":
        columns = (pd.Index([items for _, items in grids][0], name=names[0]) if len(grids) == 1
                   else pd.MultiIndex.from_product([items for _, items in grids], names=names))
    elif labels.nlevels == 1:
        columns = pd.MultiIndex.from_product([items for _, items in grids] + [labels],
                                             names=names + [labels.name])
    else:
        combos = pd.MultiIndex.from_product([items for _, items in grids])
        columns = pd.MultiIndex.from_tuples(
            [(*combo, *label) for combo in combos for label in labels],
            names=names + list(labels.names))
    return pd.DataFrame(out.T, index=index, columns=columns)


# ---- The filters ----

_SERIES_DOC = """\
    series : list, numpy array, pandas Series or pandas DataFrame
        A list or 1-D array is one series; a 2-D array is one series per row; a DataFrame is
        one series per column. Any real dtype; each series is rounded to float32, the library's
        type (float64 values above 2**24 that differ in the last units may become equal: a
        price of 16777217.0 becomes 16777216.0)."""

_COMMON_DOC = """\
    workers : int, optional
        Threads to share the series among (default 1); the results do not depend on it.
    skip_leading_nan : bool, default True
        Start each series at its first element that is not NaN and leave the elements before it
        NaN, so that a series that starts late (after ``pct_change``, a rolling window, a symbol
        listed late in a frame) is filtered from its start. A NaN after that start propagates as
        the library defines (from it on, the rest of the output is NaN). False gives the
        library's raw behaviour: a leading NaN makes the whole output NaN.
    out : numpy array, optional
        For numpy (or list) input, a writable C-contiguous float32 array of the result's shape,
        not overlapping the input, to write the result into (and return) instead of a new one:
        it saves obtaining fresh memory for every call on large batches.

    Any parameter may be a list (a grid): the result then holds one result per value, computed
    side by side and bit-identical to one call per value; several lists form their product, the
    last varying fastest. For numpy the result gets a leading axis per list, in the parameters'
    order; for pandas a DataFrame whose columns gain one level per list, named after the
    parameter.

    Returns
    -------
    float32 numpy array of the input's shape, a pandas Series (same index and name) for a
    Series, a DataFrame (same index and columns) for a DataFrame.

    Raises
    ------
    TypeError or ValueError, naming the argument, before the library is called: a parameter of
    the wrong type (a period must be an integer: ``10.0`` is refused) or outside 32 bits, data
    that is not real numbers (object columns, strings, complex), nullable columns with missing
    values, more than two dimensions, a grid whose result would not fit in the machine's
    memory (the message says how large it would be).
"""


def _document(function, summary, parameters, unwritten, example):
    function.__doc__ = (f"{summary}\n\n    Parameters\n    ----------\n{_SERIES_DOC}\n"
                        f"{parameters}\n{_COMMON_DOC}\n"
                        "    Elements left NaN\n    -----------------\n"
                        f"    {unwritten} Before each series' first element that is not NaN, "
                        f"all of them\n    (see skip_leading_nan).\n\n    Example\n    -------\n"
                        f"{example}")
    return function


def super_smoother(series, period: int, *, workers: int | None = None,
                   skip_leading_nan: bool = True, out: np.ndarray | None = None):
    return _run(_FILTERS[0], series, (period,), workers, skip_leading_nan, out)


def high_pass(series, period: int, *, workers: int | None = None,
              skip_leading_nan: bool = True, out: np.ndarray | None = None):
    return _run(_FILTERS[1], series, (period,), workers, skip_leading_nan, out)


def ultimate_smoother(series, period: int, *, workers: int | None = None,
                      skip_leading_nan: bool = True, out: np.ndarray | None = None):
    return _run(_FILTERS[2], series, (period,), workers, skip_leading_nan, out)


def band_pass(series, hp_period: int, lp_period: int, *, workers: int | None = None,
              skip_leading_nan: bool = True, out: np.ndarray | None = None):
    return _run(_FILTERS[3], series, (hp_period, lp_period), workers, skip_leading_nan, out)


def cybernetic_oscillator(series, hp_period: int, lp_period: int, *,
                          workers: int | None = None, skip_leading_nan: bool = True,
                          out: np.ndarray | None = None):
    return _run(_FILTERS[4], series, (hp_period, lp_period), workers, skip_leading_nan, out)


def laguerre_filter(series, gamma: float, period: int, *, workers: int | None = None,
                    skip_leading_nan: bool = True, out: np.ndarray | None = None):
    return _run(_FILTERS[5], series, (gamma, period), workers, skip_leading_nan, out)


def laguerre_oscillator(series, gamma: float, period: int, *, workers: int | None = None,
                        skip_leading_nan: bool = True, out: np.ndarray | None = None):
    return _run(_FILTERS[6], series, (gamma, period), workers, skip_leading_nan, out)


def one_euro_filter(series, min_period: int, beta: float, *, workers: int | None = None,
                    skip_leading_nan: bool = True, out: np.ndarray | None = None):
    return _run(_FILTERS[7], series, (min_period, beta), workers, skip_leading_nan, out)


_PERIOD = """\
    period : int or list of int
        The period in bars (typically 10 to 50)."""
_BAND = """\
    hp_period : int or list of int
        The high-pass period in bars (typically 48).
    lp_period : int or list of int
        The low-pass (super_smoother) period in bars (typically 10)."""
_LAGUERRE = """\
    gamma : float or list of float
        The Laguerre feedback, rounded to float32 (typically 0.5 to 0.8).
    period : int or list of int
        The ultimate_smoother period in bars that feeds the Laguerre stages."""
_ALL_WRITTEN = "None from the filter, which writes every element."
_OSCILLATOR_NAN = ("The whole output of a series whose scale (the root mean square of its first "
                   "100 intermediate\n    values) is zero, such as a constant series.")

_document(super_smoother, "Two-pole low-pass filter (SuperSmoother).\n\n"
          "    Elements 0 and 1 are copies of the input; the recursion starts from them.",
          _PERIOD, _ALL_WRITTEN, """\
    >>> import seriesfilters as sf
    >>> sf.super_smoother([100, 101, 103, 102, 105, 104], 10)
    array([100.      , 101.      , 101.66443 , 102.149216, 102.69054 ,
           103.371216], dtype=float32)
    >>> sf.super_smoother([float("nan"), 100, 101, 103], 10)  # a late start
    array([      nan, 100.     , 101.     , 101.66443], dtype=float32)
""")
_document(high_pass, "Two-pole high-pass filter (HighPass).\n\n"
          "    Elements 0 to 3 are zero; the output keeps the swings shorter than the period.",
          _PERIOD, _ALL_WRITTEN, """\
    >>> import seriesfilters as sf
    >>> sf.high_pass([100, 101, 103, 102, 105, 104, 108], 48)[:4]
    array([0., 0., 0., 0.], dtype=float32)
""")
_document(ultimate_smoother, "Two-pole low-lag smoother (UltimateSmoother).\n\n"
          "    Elements 0 to 3 are copies of the input.", _PERIOD, _ALL_WRITTEN, """\
    >>> import seriesfilters as sf
    >>> sf.ultimate_smoother([100, 101, 103, 102, 105], 20)[:4]
    array([100., 101., 103., 102.], dtype=float32)
""")
_document(band_pass, "Band-pass filter (BandPass): high_pass with hp_period, then "
          "super_smoother with lp_period.", _BAND, _ALL_WRITTEN, """\
    >>> import numpy as np, seriesfilters as sf
    >>> waves = np.sin(np.arange(200) * 2 * np.pi / 20)
    >>> sf.band_pass(waves, 48, 10).shape
    (200,)
""")
_document(cybernetic_oscillator, "Cycle oscillator (CyberneticOscillator): band_pass divided "
          "by its root mean square.", _BAND, _OSCILLATOR_NAN, """\
    >>> import numpy as np, seriesfilters as sf
    >>> bool(np.isnan(sf.cybernetic_oscillator(np.full(150, 42.0), 48, 10)).all())
    True
""")
_document(laguerre_filter, "Laguerre smoother (LaguerreFilter): ultimate_smoother with period, "
          "then five Laguerre stages\n    with feedback gamma.", _LAGUERRE,
          "Element 0 (the filter writes nothing there).", """\
    >>> import seriesfilters as sf
    >>> bool(np.isnan(sf.laguerre_filter([100, 101, 103, 102], 0.8, 10)[0]))
    True
""")
_document(laguerre_oscillator, "Laguerre oscillator (LaguerreOscillator): ultimate_smoother "
          "minus one Laguerre stage of\n    itself, over its root mean square.", _LAGUERRE,
          _OSCILLATOR_NAN, """\
    >>> import numpy as np, seriesfilters as sf
    >>> bool(np.isnan(sf.laguerre_oscillator(np.zeros(150), 0.8, 10)).all())
    True
""")
_document(one_euro_filter, "Adaptive exponential average (OneEuroFilter) whose period is "
          "min_period + beta * |smoothed change|.", """\
    min_period : int or list of int
        The smallest smoothing period in bars.
    beta : float or list of float
        How fast the period grows with the smoothed change, rounded to float32 (0 to 1).""",
          "Element 0 (the filter writes nothing there).", """\
    >>> import pandas as pd, seriesfilters as sf
    >>> closes = pd.DataFrame({"A": [10.0, 10.5, 10.25], "B": [20.0, 19.5, 19.75]})
    >>> sf.one_euro_filter(closes, [5, 10], 0.5).columns.tolist()
    [(5, 'A'), (5, 'B'), (10, 'A'), (10, 'B')]
""")

# The streams; their library is loaded when the first stream is made.
from . import stream  # noqa: E402
