"""Digital filters and oscillators for evenly sampled series, from the seriesfilters library.

Every function takes a series (a list, a numpy array of any real dtype, a pandas, polars or pyarrow
series) or many (a 2-D array, one series per row; a pandas or polars DataFrame or an Arrow Table,
one series per column) and returns float32 of the same kind and shape. The library works on
floats, so the data is rounded to float32 first. Elements that the library leaves unwritten come
back as NaN (``filters()`` says which, for each filter).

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
    frame.sf.super_smoother(20)                          # the pandas accessor

``filters()`` lists the filters with their parameters, typical values and summaries;
``seriesfilters.stream`` runs them one bar at a time; ``seriesfilters.dask`` on a cluster.

The shared library is found at ``$SERIESFILTERS_LIBRARY``, else next to this package, else on the
system's library search path; the companion library ``seriesfilters_ext`` (streams, many series)
at ``$SERIESFILTERS_EXT_LIBRARY``, else next to the main library, else next to this package, else
on the system's library search path. The compiled module ``seriesfilters._native`` calls them;
without it (or with ``$SERIESFILTERS_NO_NATIVE`` set) the package calls the exports through
``ctypes``, with the same results, more slowly.
"""

from __future__ import annotations

from . import _engine, _loading
from ._catalogue import FILTERS as _FILTERS
from ._catalogue import Filter, Parameter
from ._functions import FUNCTIONS as _FUNCTIONS
from ._version import __version__ as __version__

globals().update(_FUNCTIONS)

__all__ = ["Filter", "Parameter", "compiled", "dask", "filters", "library_path", "stream",
           *sorted(_FUNCTIONS)]


def filters() -> tuple[Filter, ...]:
    """The library's filters, in the order of their ordinals: for each its Python name, its C
    name, its summary, its parameters (name, type, typical value, sensible range, summary) and the
    elements it may leave unwritten. What tools and charts build their menus from."""
    return _FILTERS


def library_path() -> str:
    """The path or name of the shared library in use (loading it if need be)."""
    return _loading.library()[1]


def compiled() -> bool:
    """True when the compiled module does the work, False when the ctypes path does (the results
    are the same; the compiled module is faster and threads over series)."""
    return _engine.compiled()


from . import dask, stream  # noqa: E402
from ._accessor import register as _register_accessors  # noqa: E402

_register_accessors()
