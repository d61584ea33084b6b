"""The plugin's library, the check of the polars it is loaded into, and the one call that every
filter function makes."""

from __future__ import annotations

import numbers
import re
from importlib import metadata
from pathlib import Path
from typing import Any, Literal, Union

import polars as pl
from polars.plugins import register_plugin_function

IntoExpr = Union[pl.Expr, str, pl.Series]
NanPolicy = Literal["skip", "propagate"]

_LIBRARY = Path(__file__).parent


def _version(text: str) -> tuple[int, ...]:
    return tuple(int(part) for part in re.findall(r"\d+", text)[:3])


def _supported() -> list[tuple[str, str]]:
    """The polars requirement of this package's metadata, as (operator, version) pairs."""
    for requirement in metadata.requires("seriesfilters-polars") or []:
        match = re.match(r"polars\s*([^;]*)", requirement)
        if match and not requirement.startswith("polars-"):
            return re.findall(r"(>=|<=|==|<|>)\s*([\d.]+)", match.group(1))
    return []


def check_polars() -> None:
    """Refuse to load into a polars whose engine the plugin was not built for: a mismatch
    would be undefined behaviour at the first call, not an error."""
    found = _version(pl.__version__)
    tests = {">=": lambda a, b: a >= b, "<=": lambda a, b: a <= b, "==": lambda a, b: a == b,
             "<": lambda a, b: a < b, ">": lambda a, b: a > b}
    pairs = _supported()
    if not all(tests[op](found, _version(bound)) for op, bound in pairs):
        wanted = ",".join(op + bound for op, bound in pairs)
        raise ImportError(
            f"seriesfilters_polars {metadata.version('seriesfilters-polars')} is built for "
            f"polars {wanted}, and this is polars {pl.__version__}: install a polars in that "
            f"range (pip install 'polars{wanted}') or the seriesfilters-polars built for yours")


def _plain(value: Any) -> Any:
    """A keyword argument as pickle carries it to the plugin: numpy's numbers as Python's, any
    other object as a tuple of its type's name, which the plugin names in its refusal."""
    if value is None or isinstance(value, (bool, str, int, float)):
        return value
    if isinstance(value, numbers.Integral):
        return int(value)
    if isinstance(value, numbers.Real):
        return float(value)
    return (type(value).__name__,)


def call(function: str, expr: IntoExpr, nan: Any, **parameters: Any) -> pl.Expr:
    """The plugin's function on `expr`. Not elementwise: each series (or group, under
    ``.over()`` and ``group_by``) is filtered whole, from its own first row."""
    kwargs = {name: _plain(value) for name, value in parameters.items()}
    kwargs["nan"] = _plain(nan)
    return register_plugin_function(plugin_path=_LIBRARY, function_name=function, args=expr,
                                    kwargs=kwargs, is_elementwise=False)
