"""The seriesfilters filters as native polars expressions.

``import seriesfilters_polars`` registers the ``sf`` expression namespace:
``pl.col("close").sf.super_smoother(20).over("symbol")``; the same filters are functions here
(``seriesfilters_polars.super_smoother("close", 20)``).
"""

from ._plugin import check_polars

check_polars()

from ._functions import *  # noqa: E402,F401,F403
from ._functions import SeriesFiltersNamespace, __all__ as _filters  # noqa: E402

__all__ = ["SeriesFiltersNamespace", *_filters]
