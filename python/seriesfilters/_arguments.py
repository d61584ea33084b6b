"""Checking arguments: every refusal is a TypeError or ValueError that names the argument, raised
before the library is called."""

from __future__ import annotations

import numbers

import numpy as np

INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1

__all__ = ["period", "factor", "bar", "parameter", "workers", "nan_policy", "flag", "is_grid",
           "parameter_values", "real_array", "INT32_MAX", "POLICIES"]

# What a NaN element does, by the name the ``nan`` keyword takes: True where it is a gap.
POLICIES = {"skip": True, "propagate": False}


def period(value, name: str) -> int:
    """A length in bars: an integer (not a bool, not 10.0) of 32 bits."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    value = int(value)
    if not INT32_MIN <= value <= INT32_MAX:
        raise ValueError(f"{name} must fit in 32 bits, got {value}")
    return value


def factor(value, name: str) -> float:
    """A factor: a real number (not a bool) that a double holds; the library rounds it to
    float32."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a real number, not {type(value).__name__}")
    try:
        return float(value)
    except OverflowError:
        raise ValueError(f"{name} is too large for a float: {value}") from None


def bar(value) -> float:
    """One bar of a stream: a real number, not a bool."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError(f"x must be a real number, not {type(value).__name__}")
    try:
        return float(value)
    except OverflowError:
        raise ValueError(f"x is too large for a float: {value}") from None


def parameter(kind: type, value, name: str):
    return period(value, name) if kind is int else factor(value, name)


def workers(value) -> int:
    if value is None:
        return 1
    if isinstance(value, bool) or not isinstance(value, numbers.Integral) or value < 1:
        raise ValueError(f"workers must be a positive integer, got {value!r}")
    return min(int(value), INT32_MAX)  # no more threads are started than there are series


def nan_policy(value) -> bool:
    """The ``nan`` keyword: True for "skip" (a NaN element is a gap), False for "propagate"."""
    if not isinstance(value, str):
        raise TypeError(f"nan must be 'skip' or 'propagate', not {type(value).__name__}")
    if value not in POLICIES:
        raise ValueError(f"nan must be 'skip' or 'propagate', not {value!r}")
    return POLICIES[value]


def flag(value, name: str) -> bool:
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{name} must be True or False, not {type(value).__name__}")
    return bool(value)


def is_grid(value) -> bool:
    """Whether a parameter is a list of values (a grid) rather than one value."""
    if isinstance(value, (list, tuple, range)):
        return True
    if isinstance(value, np.ndarray):
        return value.ndim >= 1
    module = type(value).__module__
    return (module.startswith(("pandas", "polars", "pyarrow")) and hasattr(value, "__len__")
            and not isinstance(value, (str, bytes)))


def parameter_values(described, values):
    """The parameters as (name, checked values, is a grid), in the export's order."""
    checked = []
    for described_parameter, value in zip(described.parameters, values):
        name = described_parameter.name
        grid = is_grid(value)
        if grid:
            if isinstance(value, np.ndarray) and value.ndim != 1:
                raise ValueError(f"{name}: a grid of values must be one-dimensional")
            items = value.tolist() if hasattr(value, "tolist") else list(value)
            if not items:
                raise ValueError(f"{name}: a grid of values must not be empty")
        else:
            items = [value]
        checked.append((name, [parameter(described_parameter.type, item, name) for item in items],
                        grid))
    return checked


def real_array(values, name: str = "series") -> np.ndarray:
    """values as a numpy array of a real dtype (not bool), not yet rounded to float32. A list or
    object array holding None, strings or other objects is refused."""
    try:
        array = np.asarray(values)
    except (TypeError, ValueError) as error:
        raise TypeError(f"{name} must be numeric: {error}") from error
    if array.dtype == object:
        missing = sum(1 for item in array.flat if item is None)
        if missing:
            raise TypeError(f"{name} holds None ({missing} of {array.size} elements); use "
                            "float('nan') for a missing value")
        try:
            array = array.astype(np.float64)
        except (TypeError, ValueError, OverflowError) as error:
            raise TypeError(f"{name} must be numeric: {error}") from error
    if array.dtype.kind not in "fiu":
        raise TypeError(f"{name} must be real numbers, not {array.dtype}")
    return array

