"""Digital filters and oscillators for evenly sampled series, from the seriesfilters library.

Every function takes a series (a list, a numpy array of any real dtype, a pandas, polars or pyarrow
series) or many (a 2-D array, one series per row; a pandas or polars DataFrame or an Arrow Table,
one series per column) and returns float32 of the same kind and shape. The library works on
floats, so the data is rounded to float32 first. Elements that the library leaves unwritten come
back as NaN (``filters()`` says which, for each filter).

Missing data: by default (``nan="skip"``) a NaN element is a gap. Its result is NaN and every
other element is, bit for bit, what the filter gives on the series with the NaN elements taken
out, so a series that starts late or has holes goes on, as pandas' ``ewm`` does.
``nan="propagate"`` gives the library's raw behaviour, where a NaN makes every later element NaN.
A pandas index of dates and times must increase (``sort_index()`` first), each time once.

Many series, and grids: any parameter may be a list, giving one result per value (several lists
form their product). Series and parameter sets run as lanes of the library's many-series
functions, bit-identical to one call per series and value, shared among ``workers`` threads.

Example::

    import seriesfilters as sf

    smooth = sf.super_smoother(closes, 20)               # closes: a Series or a DataFrame
    sweep = sf.super_smoother(closes, [10, 20, 40], workers=8)
    frame.sf.super_smoother(20)                          # the pandas accessor

``filters()`` lists the filters with their parameters, typical values and summaries;
``settling_bars()`` says how many bars a filter takes to settle, ``response()`` the gain, phase
and delay of a linear one at any cycle period; ``seriesfilters.stream`` runs them one bar at a
time (a stream per series, a bank for many symbols); ``seriesfilters.dask`` on a cluster.

The shared library is found at ``$SERIESFILTERS_LIBRARY``, else next to this package, else on the
system's library search path; the companion library ``seriesfilters_ext`` (streams, many series)
at ``$SERIESFILTERS_EXT_LIBRARY``, else next to the main library, else next to this package, else
on the system's library search path. The compiled module ``seriesfilters._native`` calls them;
without it (or with ``$SERIESFILTERS_NO_NATIVE`` set) the package calls the exports through
``ctypes``, with the same results, more slowly.
"""

from __future__ import annotations

from . import _engine, _loading
from ._analysis import response, settling_bars
from ._catalogue import FILTERS as _FILTERS
from ._catalogue import Filter, Parameter
from ._functions import FUNCTIONS as _FUNCTIONS
from ._version import __version__ as __version__

globals().update(_FUNCTIONS)

__all__ = ["Filter", "Parameter", "compiled", "dask", "filters", "library_path", "response",
           "settling_bars", "stream", *sorted(_FUNCTIONS)]


def filters() -> tuple[Filter, ...]:
    """The library's filters, by name (the order of every listing): for each its Python name, its C
    name, its summary, its parameters (name, type, typical value, sensible range, summary), the
    elements it may leave unwritten and the first element it writes (``first_written``), and
    whether it is linear. What tools and charts build their menus from."""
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
