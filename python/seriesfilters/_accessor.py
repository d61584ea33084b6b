"""The pandas accessor ``sf``: ``frame.sf.super_smoother(20)`` is
``seriesfilters.super_smoother(frame, 20)``, for a Series or a DataFrame. Made from the catalogue
and registered when the package is imported, or when pandas is, whichever comes later."""

from __future__ import annotations

import importlib.abc
import importlib.util
import inspect
import sys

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


def _register_now() -> None:
    global _registered
    if _registered:
        return
    import pandas as pd

    pd.api.extensions.register_series_accessor("sf")(Accessor)
    pd.api.extensions.register_dataframe_accessor("sf")(Accessor)
    _registered = True


class _WhenPandasIsImported(importlib.abc.MetaPathFinder):
    """Registers the accessor as soon as pandas has been imported, so that importing this
    package does not import pandas (a third of a second) for those who never use it."""

    def find_spec(self, name, path=None, target=None):
        if name != "pandas":
            return None
        sys.meta_path.remove(self)
        found = importlib.util.find_spec(name)
        if found is not None and found.loader is not None:
            execute = found.loader.exec_module

            def execute_then_register(module):
                execute(module)
                _register_now()

            found.loader.exec_module = execute_then_register
        return found


def register() -> None:
    """Registers ``sf`` on pandas Series and DataFrames: now if pandas is imported, else once it
    is (where it is installed)."""
    if "pandas" in sys.modules:
        _register_now()
    elif importlib.util.find_spec("pandas") is not None:
        sys.meta_path.insert(0, _WhenPandasIsImported())
