"""What the tests share: the library's exports called directly through ctypes (the reference
every path of the package is compared with), bit patterns, and the catalogue's filters."""

import ctypes
import os
from pathlib import Path

import numpy as np

import seriesfilters as sf

FILTERS = sf.filters()
NAN32 = np.float32(np.nan)
_C_TYPES = {int: ctypes.c_int32, float: ctypes.c_float}
_exports = {}


def bits(array):
    return np.asarray(array, dtype=np.float32).view(np.uint32)


def function_of(described):
    return getattr(sf, described.name)


def filter_named(export):
    return next(described for described in FILTERS if described.export == export)


def bare(export):
    """The library's export as a ctypes function, bound by the test itself."""
    if export not in _exports:
        library = ctypes.CDLL(sf.library_path())
        described = filter_named(export)
        function = library[export]
        function.argtypes = [ctypes.c_void_p, *(_C_TYPES[p.type] for p in described.parameters),
                             ctypes.c_int32, ctypes.c_void_p]
        function.restype = None
        _exports[export] = function
    return _exports[export]


def export(name, series, parameters, skip=True):
    """The export itself on one series rounded to float32, NaN where it writes nothing; with
    skip, from the first element that is not NaN, NaN before it."""
    x = np.array(series, dtype=np.float32)
    y = np.full_like(x, np.nan)
    first = 0
    if skip:
        present = np.flatnonzero(~np.isnan(x))
        first = present[0] if present.size else x.size
    if first < x.size:
        tail_x, tail_y = np.ascontiguousarray(x[first:]), np.full(x.size - first, NAN32)
        bare(name)(tail_x.ctypes.data, *parameters, tail_x.size, tail_y.ctypes.data)
        y[first:] = tail_y
    return y


def python_environment(**settings):
    """The environment for a Python subprocess that imports the same package as this one."""
    here = str(Path(sf.__file__).resolve().parents[1])
    path = os.pathsep.join([here] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep)
                                     if p])
    return {**os.environ, "PYTHONPATH": path, **settings}
