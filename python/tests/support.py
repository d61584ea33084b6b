"""What the tests share: the library's exports called directly through ctypes (the reference
every path of the package is compared with), bit patterns, the catalogue's filters, and the
project's catalogue itself (tools/catalogue/catalogue.py), where the tests take their
expectations from."""

import ctypes
import os
import sys
from pathlib import Path

import numpy as np

import seriesfilters as sf

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "catalogue"))
import catalogue as model  # noqa: E402

CATALOGUE = model.load()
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


def export(name, series, parameters, nan="skip"):
    """The export itself on one series rounded to float32, NaN where it writes nothing. With
    nan="skip", the export on the series without its NaN elements, its results put back at their
    elements and NaN at the others: what skipping gaps means."""
    x = np.array(series, dtype=np.float32)
    y = np.full_like(x, np.nan)
    keep = ~np.isnan(x) if nan == "skip" else np.ones(x.size, dtype=bool)
    if keep.any():
        kept_x, kept_y = np.ascontiguousarray(x[keep]), np.full(int(keep.sum()), NAN32)
        bare(name)(kept_x.ctypes.data, *parameters, kept_x.size, kept_y.ctypes.data)
        y[keep] = kept_y
    return y


def with_gaps(rng, series, share=0.1):
    """A copy of series (float32) with NaN at a random share of its elements, and a run of gaps
    at the start and one inside when it is long enough."""
    gappy = np.array(series, dtype=np.float32)
    gappy[rng.random(gappy.size) < share] = np.nan
    if gappy.size > 20:
        gappy[:rng.integers(0, 5)] = np.nan
        start = int(rng.integers(5, gappy.size - 10))
        gappy[start:start + int(rng.integers(1, 8))] = np.nan
    return gappy


def python_environment(**settings):
    """The environment for a Python subprocess that imports the same package as this one."""
    here = str(Path(sf.__file__).resolve().parents[1])
    path = os.pathsep.join([here] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep)
                                     if p])
    return {**os.environ, "PYTHONPATH": path, **settings}
