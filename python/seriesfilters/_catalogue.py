"""The catalogue of the library's exports, read from ``catalogue.json`` (the build copies the
project's catalogue next to this module): for each filter its C name, its Python name, its
parameters with their types and typical values, and the elements it may leave unwritten.
Everything that names a filter in this package is made from it. Needs only the standard library,
so that the build can write the type stubs from it before numpy is installed."""

from __future__ import annotations

import json
import re
from dataclasses import dataclass
from pathlib import Path

CATALOGUE_FILE = Path(__file__).resolve().parent / "catalogue.json"

__all__ = ["Filter", "Parameter", "FILTERS", "snake_case"]


def snake_case(name: str) -> str:
    """SuperSmoother -> super_smoother, hpPeriod -> hp_period."""
    return re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()


@dataclass(frozen=True)
class Parameter:
    """One parameter of a filter, in the order of the export's argument list.

    name: the Python name (``hp_period``); c_name: the library's (``hpPeriod``); type: ``int``
    (a length in bars, a C int32_t) or ``float`` (a factor, a C float); typical: the value that
    examples and benchmarks use; sensible: the range (low, high) outside which a tool warns, None
    where unbounded; domain: the range (low, high), inclusive, where the filter is defined, None
    where unbounded; summary: one sentence."""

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


def _python_text(text: str, names: dict[str, str]) -> str:
    """A catalogue sentence in Python's names: exports and parameters in snake_case."""
    if not names:
        return text
    pattern = r"\b(" + "|".join(map(re.escape, sorted(names, key=len, reverse=True))) + r")\b"
    return re.sub(pattern, lambda match: names[match.group(1)], text)


def _read(path: Path = CATALOGUE_FILE) -> tuple[Filter, ...]:
    with open(path, encoding="utf-8") as file:
        entries = json.load(file)["filters"]
    names = {entry["name"]: snake_case(entry["name"]) for entry in entries}
    for entry in entries:
        names.update({p["name"]: snake_case(p["name"]) for p in entry["parameters"]
                      if p["name"] != snake_case(p["name"])})
    filters = []
    for entry in entries:
        parameters = tuple(
            Parameter(name=snake_case(p["name"]), c_name=p["name"],
                      type=int if p["type"] == "int32" else float,
                      typical=int(p["typical"]) if p["type"] == "int32" else float(p["typical"]),
                      sensible=tuple(p["sensible"]), summary=_python_text(p["summary"], names),
                      domain=tuple(p["domain"]))
            for p in entry["parameters"])
        filters.append(Filter(name=snake_case(entry["name"]), export=entry["name"],
                              ordinal=entry["ordinal"], summary=_python_text(entry["summary"],
                                                                             names),
                              parameters=parameters, unwritten=entry["unwritten"],
                              linear=bool(entry["linear"])))
    return tuple(filters)


FILTERS: tuple[Filter, ...] = _read()
