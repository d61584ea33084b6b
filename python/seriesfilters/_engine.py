"""The two paths to the library, behind one interface: the compiled module (bound on first use
to the libraries that were loaded) or, without it, the ctypes path. The rest of the package, and
seriesfilters.dask, call the filters through ``one`` and ``lanes`` here."""

from __future__ import annotations

import contextlib
import ctypes
import threading

import numpy as np

from . import _ctypes_path, _loading
from ._catalogue import FILTERS

__all__ = ["compiled", "native", "fast", "one", "lanes", "block", "ctypes_path"]

_lock = threading.Lock()
_state = "unbound"
_native = None


def _no_fast(*arguments):
    return None


def _first_fast(*arguments):
    native()
    return fast(*arguments)


# fast(ordinal, series, out, skip, *parameters): the whole call for a plain 1-D float32 or
# float64 array and plain parameters (the compiled module's ``call``), else None. skip: NaN
# elements are gaps (nan="skip").
fast = _first_fast


def native():
    """The compiled module bound to the loaded libraries, or None for the ctypes path. Loads the
    libraries on the first call."""
    global _state, _native, fast
    if _state == "unbound":
        with _lock:
            if _state == "unbound":
                _native = _bind_native()
                fast = _no_fast if _native is None else _native.call
                _state = "bound"
    return _native


@contextlib.contextmanager
def ctypes_path():
    """Within the block, every call takes the ctypes path (for tests and benchmarks)."""
    global _native, fast
    module = native()
    _native, fast = None, _no_fast
    try:
        yield
    finally:
        _native, fast = module, (_no_fast if module is None else module.call)


def _bind_native():
    library, _ = _loading.library()
    module = _loading.native_module()
    if module is None:
        return None
    try:
        extension, _ = _loading.companion(FILTERS[0].export)
    except OSError:
        return None  # no many-series functions: the ctypes path
    expected = tuple(described.export for described in FILTERS)
    if tuple(module.names()) != expected:
        raise ImportError(f"seriesfilters: the compiled module {module.__file__} was built for "
                          f"other exports ({', '.join(module.names())}) than the package's "
                          f"catalogue ({', '.join(expected)}); rebuild it")

    def address(loaded, name):
        return ctypes.cast(getattr(loaded, name), ctypes.c_void_p).value

    module.bind(tuple(address(library, d.export) for d in FILTERS),
                tuple(address(extension, d.export + "Many") for d in FILTERS),
                tuple(address(extension, d.export + "SkipNaN") for d in FILTERS),
                tuple(address(extension, d.export + "ManySkipNaN") for d in FILTERS),
                tuple(address(extension, d.export + "FromDouble") for d in FILTERS),
                tuple(address(extension, d.export + "SkipNaNFromDouble") for d in FILTERS),
                np.ndarray, np.empty, np.dtype(np.float32))
    return module


def compiled() -> bool:
    return native() is not None


def one(described, source, target, parameters, skip) -> None:
    """One series (a 1-D array of any real dtype) into target (float32, its length); skip: NaN
    elements are gaps."""
    module = native()
    if module is None or not module.one(described.ordinal, source, target, skip, *parameters):
        if module is not None:  # not contiguous float32 or float64: as the ctypes path does it
            source = np.ascontiguousarray(source, dtype=np.float32)
            module.one(described.ordinal, source, target, skip, *parameters)
        else:
            _ctypes_path.filter_one(described, source, target, parameters, skip)


def lanes(described, x, x_offsets, counts, out, out_offsets, parameters, skip, workers,
          x_step=1) -> None:
    """Lane i: the counts[i] elements of x (float32 or float64) at x_offsets[i], x_step apart,
    into out at out_offsets[i] (float32), with element i of each parameter's array (int32 or
    float32, in the export's order), on `workers` threads."""
    module = native()
    if module is None:
        if x_step != 1:
            raise ValueError("the ctypes path reads each series' elements together")
        _ctypes_path.lanes(described, x, x_offsets, counts, out, out_offsets, parameters, skip,
                           workers)
    else:
        module.many(described.ordinal, x, x_offsets, counts, out, out_offsets, skip, workers,
                    x_step, *parameters)


def block(size: int):
    """Result memory of at least size bytes that an earlier result's pages may still back, or
    None without the compiled module."""
    module = native()
    return None if module is None else module.block(size)
