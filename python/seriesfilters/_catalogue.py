"""The catalogue of the library's exports as Filter and Parameter entries, in listing order (by
name), from the generated _catalogue_data: for each filter its C name, its Python name, its
parameters with their types and typical values, and the elements it may leave unwritten.
Everything that names a filter in this package is made from it."""

from __future__ import annotations

from dataclasses import dataclass

from . import _catalogue_data

__all__ = ["Filter", "Parameter", "FILTERS", "LINEAR"]


@dataclass(frozen=True)
class Parameter:
    """One parameter of a filter, in the order of the export's argument list.

    name: the Python name (``hp_period``); c_name: the library's (``hpPeriod``); type: ``int``
    (a length in bars, a C int32_t) or ``float`` (a factor, a C float); typical: the value that
    examples and benchmarks use; sensible: the range (low, high) outside which a tool warns, None
    where unbounded; summary: one sentence; domain: the range (low, high), inclusive, None where
    unbounded, where the filter is defined: every call refuses a value outside it."""

    name: str
    c_name: str
    type: type
    typical: int | float
    sensible: tuple[int | float | None, int | float | None]
    summary: str
    domain: tuple[int | float | None, int | float | None] = (None, None)


@dataclass(frozen=True)
class Filter:
    """One export of the library.

    name: the Python function's name (``super_smoother``); export: the C function's and the
    stream class's name (``SuperSmoother``); ordinal: its frozen number in the library's export
    table; summary: one sentence; parameters: its Parameter entries; unwritten: the output
    elements it may leave unwritten, ``"none"``, ``"first"`` (element 0) or
    ``"all-when-scale-zero"`` (the whole output of an oscillator whose scale is zero); linear:
    whether it is a linear filter (whose gain and delay a frequency response describes)."""

    name: str
    export: str
    ordinal: int
    summary: str
    parameters: tuple[Parameter, ...]
    unwritten: str
    linear: bool

    @property
    def typical(self) -> tuple:
        """The typical parameter values, in order."""
        return tuple(parameter.typical for parameter in self.parameters)

    @property
    def first_written(self) -> int:
        """The first element the filter writes: 1 where it leaves element 0 unwritten, else 0
        (an oscillator whose scale is zero writes none)."""
        return 1 if self.unwritten == "first" else 0


FILTERS: tuple[Filter, ...] = tuple(
    Filter(parameters=tuple(Parameter(**p) for p in entry["parameters"]),
           **{key: value for key, value in entry.items() if key != "parameters"})
    for entry in _catalogue_data.FILTERS)

# The linear filters, in listing order.
LINEAR: tuple[Filter, ...] = tuple(f for f in FILTERS if f.name in _catalogue_data.LINEAR)
