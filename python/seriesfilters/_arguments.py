"""Checking arguments: every refusal is a TypeError or ValueError that names the argument, raised
before the library is called."""

from __future__ import annotations

import numbers

import numpy as np

INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1
# The smallest magnitude that rounds to infinity in float32: halfway between the largest float32
# and 2**128, where a tie rounds to 2**128 (the even neighbour). Every factor lies below it.
FLOAT32_LIMIT = (2.0 - 2.0**-24) * 2.0**127

__all__ = ["period", "factor", "bar", "parameter", "checked", "checked_array", "workers",
           "nan_policy", "flag", "is_grid", "parameter_values", "real_array", "counted",
           "INT32_MAX", "FLOAT32_LIMIT", "POLICIES"]

# What a NaN element does, by the name the ``nan`` keyword takes: True where it is a gap.
POLICIES = {"skip": True, "propagate": False}


def counted(count: int, noun: str, plural: str | None = None) -> str:
    """'1 row', '2 rows': a count and its noun, for messages."""
    return f"{count} {noun if count == 1 else plural or noun + 's'}"


def period(value, name: str) -> int:
    """A length in bars: an integer (not a bool, not 10.0) of 32 bits."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    value = int(value)
    if not INT32_MIN <= value <= INT32_MAX:
        raise ValueError(f"{name} must fit in 32 bits, got {value}")
    return value


def factor(value, name: str) -> float:
    """A factor: a real number (not a bool) that a double holds, not NaN, and finite once the
    library rounds it to float32."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a real number, not {type(value).__name__}")
    try:
        value = float(value)
    except OverflowError:
        raise ValueError(f"{name} is too large for a float: {value}") from None
    if value != value:
        raise ValueError(f"{name} must be a number, not NaN")
    if not -FLOAT32_LIMIT < value < FLOAT32_LIMIT:
        raise ValueError(f"{name} must be finite as a float32 (the library's type; at most "
                         f"3.4028235e+38 in magnitude), got {value!r}")
    return value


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


def _number(bound) -> str:
    return str(int(bound)) if float(bound).is_integer() else repr(bound)


def checked(owner: str, described_parameter, value, name: str | None = None):
    """A value of a filter's parameter, checked: its type, 32 bits for a period, a finite
    float32 for a factor, and the catalogue's domain. Errors begin with `owner` (the filter's
    name) and name the argument (`name`, by default the parameter's: "period[3]" for an
    element)."""
    name = described_parameter.name if name is None else name
    try:
        value = parameter(described_parameter.type, value, name)
    except (TypeError, ValueError) as error:
        raise type(error)(f"{owner}: {error}") from None
    low, high = described_parameter.domain
    if low is not None and value < low:
        raise ValueError(f"{owner}: {name} must be at least {_number(low)}, got {value!r}")
    if high is not None and value > high:
        raise ValueError(f"{owner}: {name} must be at most {_number(high)}, got {value!r}")
    return value


def checked_array(owner: str, described_parameter, array: np.ndarray) -> np.ndarray:
    """A 1-D array of one value per symbol, of a real dtype, every element checked as `checked`
    checks one: int64 for a period, float64 for a factor. The error names the first bad
    element's index."""
    name, kind = described_parameter.name, described_parameter.type
    low, high = described_parameter.domain
    if kind is int:
        low = INT32_MIN if low is None else max(low, INT32_MIN)
        high = INT32_MAX if high is None else min(high, INT32_MAX)
    else:
        low = -FLOAT32_LIMIT if low is None else low
        high = FLOAT32_LIMIT if high is None else high
    # float64 keeps every comparison with these bounds exact: they are doubles, and an integer
    # beyond one of them rounds to a double beyond it too.
    values = array.astype(np.float64)
    inside = (values >= low) & (values <= high) & (np.abs(values) < FLOAT32_LIMIT)
    if not inside.all():
        first = int(np.argmin(inside))  # its own check raises, saying why
        checked(owner, described_parameter, array[first].item(), f"{name}[{first}]")
    return array.astype(np.int64) if kind is int else values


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
    result = []
    for described_parameter, value in zip(described.parameters, values):
        name = described_parameter.name
        grid = is_grid(value)
        if grid:
            if isinstance(value, np.ndarray) and value.ndim != 1:
                raise ValueError(f"{name}: a grid of values must be one-dimensional")
            items = value.tolist() if hasattr(value, "tolist") else list(value)
            if not items:
                raise ValueError(f"{name}: a grid of values must not be empty")
            items = [checked(described.name, described_parameter, item, f"{name}[{k}]")
                     for k, item in enumerate(items)]
        else:
            items = [checked(described.name, described_parameter, value)]
        result.append((name, items, grid))
    return result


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
            raise TypeError(f"{name} holds None ({missing} of "
                            f"{counted(array.size, 'element')}); use float('nan') for a "
                            "missing value")
        try:
            array = array.astype(np.float64)
        except (TypeError, ValueError, OverflowError) as error:
            raise TypeError(f"{name} must be numeric: {error}") from error
    if array.dtype.kind not in "fiu":
        raise TypeError(f"{name} must be real numbers, not {array.dtype}")
    return array

