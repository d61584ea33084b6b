"""The pandas accessor ``sf``: ``frame.sf.super_smoother(20)`` is
``seriesfilters.super_smoother(frame, 20)``, for a Series or a DataFrame. Made from the catalogue
and registered when the package is imported, where pandas is installed."""

from __future__ import annotations

import importlib.util
import inspect

from ._functions import FUNCTIONS

__all__ = ["register", "Accessor"]


class Accessor:
    """The seriesfilters functions as methods of a pandas Series or DataFrame: each takes the
    parameters and keywords of the function of the same name, the data being the series."""

    def __init__(self, data):
        self._data = data

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(FUNCTIONS))


def _method(function):
    def method(self, *arguments, **keywords):
        return function(self._data, *arguments, **keywords)

    method.__name__ = method.__qualname__ = function.__name__
    signature = inspect.signature(function)
    parameters = list(signature.parameters.values())
    method.__signature__ = signature.replace(
        parameters=[inspect.Parameter("self", inspect.Parameter.POSITIONAL_ONLY)] + parameters[1:])
    method.__doc__ = (f"``seriesfilters.{function.__name__}`` on this Series or DataFrame; "
                      f"see its docstring.\n\n{function.__doc__}")
    return method


for _name, _function in FUNCTIONS.items():
    setattr(Accessor, _name, _method(_function))

_registered = False


def register() -> None:
    """Registers ``sf`` on pandas Series and DataFrames, once, where pandas is installed."""
    global _registered
    if _registered or importlib.util.find_spec("pandas") is None:
        return
    import pandas as pd

    pd.api.extensions.register_series_accessor("sf")(Accessor)
    pd.api.extensions.register_dataframe_accessor("sf")(Accessor)
    _registered = True
