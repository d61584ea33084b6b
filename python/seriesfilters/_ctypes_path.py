"""The ctypes path: the exports called one series at a time through ctypes, when there is no
compiled module. The same bits as the compiled module, more slowly."""

from __future__ import annotations

import ctypes
import threading
from concurrent.futures import ThreadPoolExecutor

import numpy as np

from . import _loading
from ._catalogue import FILTERS

__all__ = ["export", "filter_one", "lanes"]

_SERIES = ctypes.c_void_p  # the address of a float32 array
_C_TYPES = {int: ctypes.c_int32, float: ctypes.c_float}
_NAN32 = np.float32(np.nan)

_lock = threading.Lock()
_exports = None  # {name: ctypes function}, published only once every function is set up


def _bind() -> dict:
    """Every export, and its form that skips NaN (``<Name>SkipNaN`` of the companion library), as
    ctypes functions with their argument types, made from the catalogue."""
    library, _ = _loading.library()
    companion, _ = _loading.companion(FILTERS[0].export)
    functions = {}
    for described in FILTERS:
        for name, source in ((described.export, library),
                             (described.export + "SkipNaN", companion)):
            # A function object of its own (not the library's cached attribute), given its
            # argument types before anything else can see it.
            function = source[name]
            function.argtypes = [_SERIES, *(_C_TYPES[p.type] for p in described.parameters),
                                 ctypes.c_int32, _SERIES]
            function.restype = None
            functions[name] = function
    return functions


def export(name: str):
    """The library's export `name` (or its ``SkipNaN`` form) as a ctypes function: (address of
    x, parameters..., count, address of y)."""
    global _exports
    functions = _exports
    if functions is None:
        with _lock:
            if _exports is None:
                _exports = _bind()
            functions = _exports
    return functions[name]


def filter_one(described, source, target, parameters, skip):
    """One series through the export: source (any real dtype) into target (float32 of the same
    length), as the compiled module does it; skip: NaN elements are gaps."""
    count = len(source)
    if count == 0:
        return
    values = np.ascontiguousarray(source, dtype=np.float32)  # rounded to float32
    if skip or described.unwritten == "all-when-scale-zero":
        target[:] = _NAN32  # what the call leaves unwritten stays NaN
    written = target if target.flags.c_contiguous else np.full(count, _NAN32)
    name = described.export + ("SkipNaN" if skip else "")
    export(name)(values.ctypes.data, *parameters, count, written.ctypes.data)
    if written is not target:
        target[:] = written
    if described.unwritten == "first" and not skip:
        target[0] = _NAN32


def lanes(described, x, x_offsets, counts, out, out_offsets, parameters, skip, workers):
    """What the compiled module's ``many`` does, one export call per lane: parameters holds one
    array of lane values per parameter."""
    flat_x = x.reshape(-1) if x.flags.c_contiguous else None
    out_flat = out.reshape(-1)

    def lane(index):
        count = int(counts[index])
        if count <= 0:
            return
        start = int(out_offsets[index])
        target = out_flat[start:start + count]
        if flat_x is not None:
            source = flat_x[int(x_offsets[index]):int(x_offsets[index]) + count]
        else:
            row, column = divmod(int(x_offsets[index]), x.strides[0] // x.itemsize)
            source = x[row, column:column + count]
        filter_one(described, source, target, [values[index].item() for values in parameters],
                   skip)

    def block(bounds):
        for index in range(*bounds):
            lane(index)

    lane_count = len(counts)
    workers = max(1, min(workers, lane_count))
    bounds = [(lane_count * k // workers, lane_count * (k + 1) // workers)
              for k in range(workers)]
    if workers == 1:
        block(bounds[0])
    else:
        with ThreadPoolExecutor(max_workers=workers) as pool:
            list(pool.map(block, bounds))
