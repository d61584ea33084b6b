"""The Python package's files made from the catalogue: the catalogue in Python's names
(seriesfilters/_catalogue_data.py), the headers' constants (seriesfilters/_constants.py), the type
stubs (__init__.pyi, stream.pyi, dask.pyi) and the tables of docs/python.md."""

from __future__ import annotations

import json
import re

from catalogue import Catalogue, Filter, Parameter, number_text, range_text
from outputs import Block, Generated, generated_note

PACKAGE = "python/seriesfilters"
LINE = 100
PYTHON_TYPES = {"int32": "int", "float32": "float"}


# ---- Facts in Python's terms ----

def python_text(catalogue: Catalogue, text: str) -> str:
    """A catalogue sentence in Python's names: the exports and the parameters whose Python name
    differs from the C one in snake_case (HighPass -> high_pass, hpPeriod -> hp_period)."""
    names = {f.name: f.snake for f in catalogue.filters}
    names.update({p.name: p.snake for p in catalogue.parameter_names() if p.name != p.snake})
    pattern = r"\b(" + "|".join(map(re.escape, sorted(names, key=len, reverse=True))) + r")\b"
    return re.sub(pattern, lambda match: names[match.group(1)], text)


def typed(parameter: Parameter, value):
    """A catalogue number as a value of the parameter's Python type (None where unbounded)."""
    if value is None:
        return None
    return int(value) if parameter.is_period else float(value)


def python_type(parameter: Parameter) -> str:
    return PYTHON_TYPES[parameter.type]


# ---- Python source ----

def literal(value) -> str:
    """A Python literal: numbers as the catalogue writes them, tuples, None, bool, and str in
    double quotes (JSON's escapes are Python's)."""
    if isinstance(value, tuple):
        return "(" + ", ".join(literal(v) for v in value) + ("," if len(value) == 1 else "") + ")"
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False)
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return number_text(value)
    return repr(value)


def string_lines(text: str, indent: str, head: str, tail: str) -> list[str]:
    """head, the literal of text, then tail, split into adjacent literals between words where too
    long."""
    line = f"{indent}{head}{literal(text)}{tail}"
    if len(line) <= LINE:
        return [line]
    width = LINE - len(indent) - len(head) - 3  # the quotes, and a tail or a space
    pieces, piece = [], ""
    for word in re.split(r"(?<= )", text):
        if piece and len(piece) + len(word) > width:
            pieces.append(piece)
            piece = ""
        piece += word
    pieces.append(piece)
    lines = [f"{indent}{head}{literal(pieces[0])}"]
    lines += [f"{indent}{' ' * len(head)}{literal(p)}" for p in pieces[1:]]
    lines[-1] += tail
    return lines


def catalogue_data(catalogue: Catalogue) -> Generated:
    lines = [generated_note("#"),
             '"""The catalogue of the library\'s exports in Python\'s names, in the order of every',
             "listing (by name). seriesfilters._catalogue makes its Filter and Parameter entries "
             "from it.",
             "",
             "Each filter: its Python name, the export's C name, its frozen ordinal (an ABI field "
             "only), its",
             "summary, the output elements it may leave unwritten, whether it is linear, and its "
             "parameters",
             "in the order of the export's arguments: Python name, C name, type, typical value, "
             "domain and",
             'sensible range ((low, high), None where unbounded) and summary."""',
             "",
             "FILTERS = ("]
    for f in catalogue.filters:
        lines.append(f"    {{\"name\": {literal(f.snake)}, \"export\": {literal(f.name)}, "
                     f"\"ordinal\": {f.ordinal},")
        lines += string_lines(python_text(catalogue, f.summary), "     ", '"summary": ', ",")
        lines.append(f"     \"unwritten\": {literal(f.unwritten)}, \"linear\": {f.linear!r},")
        lines.append("     \"parameters\": (")
        for p in f.parameters:
            domain = tuple(typed(p, v) for v in p.domain)
            lines.append(f"         {{\"name\": {literal(p.snake)}, \"c_name\": {literal(p.name)}, "
                         f"\"type\": {python_type(p)}, \"typical\": "
                         f"{literal(typed(p, p.typical))},")
            lines.append(f"          \"domain\": {literal(domain)}, "
                         f"\"sensible\": {literal(p.sensible)},")
            lines += string_lines(python_text(catalogue, p.summary), "          ",
                                  '"summary": ', "},")
        lines.append("     )},")
    lines.append(")")
    lines.append("")
    lines.append("# The linear filters, whose gain and delay a frequency response describes.")
    linear = "LINEAR = " + literal(tuple(f.snake for f in catalogue.linear))
    if len(linear) > LINE:
        linear = "LINEAR = (\n" + "".join(f"    {literal(f.snake)},\n" for f in catalogue.linear) + ")"
    lines.append(linear)
    return Generated(f"{PACKAGE}/_catalogue_data.py", "\n".join(lines) + "\n")


def constants(catalogue: Catalogue) -> Generated:
    """The headers' integer #defines, without their prefix, and the NaN policies by name."""
    lines = [generated_note("#", "the #defines of include/*.h"),
             '"""The integer constants of the library\'s public headers (their #define '
             "SERIESFILTERS_<NAME>),",
             'named without the prefix, by header."""']
    header = None
    for constant in catalogue.constants:
        if constant.header != header:
            header = constant.header
            lines += ["", f"# {header}"]
        line = f"{constant.short_name} = {constant.value}"
        if constant.note:
            line += f"  # {constant.note}"
        lines.append(line)
    policies = [(name, c.short_name) for name, c in catalogue.nan_policies.items()]
    lines += ["", "# The NaN policies by the name of the keyword nan=, as the library numbers them.",
              "NAN_POLICIES = {" + ", ".join(f"{literal(name)}: {value}" for name, value in policies)
              + "}"]
    return Generated(f"{PACKAGE}/_constants.py", "\n".join(lines) + "\n")


# ---- The type stubs ----

# The input kinds and what each gives back: (annotation of series, result with scalar
# parameters, result with a grid). numpy arrays and lists come first, so that their results are
# typed even where pandas or pyarrow are untyped (their classes are then Any); any other array-like
# last.
KINDS = [
    ("Numbers", "NDArray[np.float32]", "NDArray[np.float32]"),
    ("pl.DataFrame", "pl.DataFrame", "pl.DataFrame"),
    ("pl.Series", "pl.Series", "pl.DataFrame"),
    ("pd.DataFrame", "pd.DataFrame", "pd.DataFrame"),
    ("pd.Series", "pd.Series", "pd.DataFrame"),
    ("pa.Table", "pa.Table", "pa.Table"),
    ("pa.RecordBatch", "pa.RecordBatch", "pa.RecordBatch"),
    ("pa.ChunkedArray", "pa.ChunkedArray", "pa.Table"),
    ("pa.Array", "pa.Array", "pa.Table"),
    ("ArrayLike", "NDArray[np.float32]", "NDArray[np.float32]"),
]
KEYWORDS = ("*, nan: NanPolicy = \"skip\", hide_unsettled: bool = False, "
            "workers: int | None = None")


def scalars(f: Filter, suffix: str = "") -> str:
    return ", ".join(f"{p.snake}: {python_type(p)}{suffix}" for p in f.parameters)


def grids(f: Filter) -> str:
    return ", ".join(f"{p.snake}: {python_type(p)} | Sequence[{python_type(p)}]"
                     for p in f.parameters)


def function_stubs(f: Filter) -> str:
    lines = []
    for series, one, many in KINDS:
        out = ("out: NDArray[np.float32] | None = None" if series in ("Numbers", "ArrayLike")
               else "out: None = None")
        if one == many:
            lines.append(f"@overload\ndef {f.snake}(series: {series}, {grids(f)}, {KEYWORDS}, "
                         f"{out}) -> {one}: ...")
        else:
            lines.append(f"@overload\ndef {f.snake}(series: {series}, {scalars(f)}, {KEYWORDS}, "
                         f"{out}) -> {one}: ...")
            lines.append(f"@overload\ndef {f.snake}(series: {series}, {grids(f)}, {KEYWORDS}, "
                         f"{out}) -> {one} | {many}: ...")
    return "\n".join(lines)


PACKAGE_STUB = '''{header}
from collections.abc import Sequence
from dataclasses import dataclass
from typing import Any, Literal, TypeAlias, overload

import numpy as np
import pandas as pd
import polars as pl
import pyarrow as pa
from numpy.typing import ArrayLike, NDArray

from . import dask as dask
from . import stream as stream

Numbers: TypeAlias = NDArray[Any] | Sequence[float] | Sequence[Sequence[float]]
NanPolicy: TypeAlias = Literal["skip", "propagate"]

__version__: str

@dataclass(frozen=True)
class Parameter:
    name: str
    c_name: str
    type: type
    typical: int | float
    sensible: tuple[int | float | None, int | float | None]
    summary: str
    domain: tuple[int | float | None, int | float | None] = (None, None)

@dataclass(frozen=True)
class Filter:
    name: str
    export: str
    ordinal: int
    summary: str
    parameters: tuple[Parameter, ...]
    unwritten: str
    linear: bool
    @property
    def typical(self) -> tuple[int | float, ...]: ...
    @property
    def first_written(self) -> int: ...

def filters() -> tuple[Filter, ...]: ...
def library_path() -> str: ...
def compiled() -> bool: ...
def settling_bars(name: str | Filter, *parameters: int | float, tolerance: float = 0.01) -> int: ...
def response(name: str | Filter, *parameters: int | float,
             periods: ArrayLike | None = None) -> pd.DataFrame: ...

{functions}
'''

STREAM_STUB = '''{header}
import ctypes
from collections.abc import Hashable, Sequence
from typing import Any, ClassVar, Literal, TypeAlias, TypeVar, overload

import numpy as np
import pandas as pd
from numpy.typing import ArrayLike, NDArray

from . import Filter

STATE_BYTES: int
SAVED_BYTES: int
BANK_ALIGNMENT: int
NanPolicy: TypeAlias = Literal["skip", "propagate"]
# numpy arrays and lists first, so that their results are typed where pandas is untyped.
Numbers: TypeAlias = NDArray[Any] | Sequence[float]

_S = TypeVar("_S", bound="Stream")
_B = TypeVar("_B", bound="Bank")

class SeriesFilterStream(ctypes.Structure): ...

class UnknownSymbol(KeyError, ValueError): ...

class Stream:
    filter: ClassVar[Filter]
    def update(self, x: float) -> float: ...
    def peek(self, x: float) -> float: ...
    def update_many(self, series: ArrayLike | Any) -> NDArray[np.float32] | Any: ...
    def reset(self) -> None: ...
    @property
    def bars(self) -> int: ...
    @property
    def parameters(self) -> dict[str, int | float]: ...
    @property
    def nan(self) -> NanPolicy: ...
    def copy(self: _S) -> _S: ...

class Bank:
    filter: ClassVar[Filter]
    stream_class: ClassVar[type[Stream]]
    @overload
    def update(self, bars: Numbers, present: ArrayLike | None = None, *,
               out: NDArray[np.float32] | None = None) -> NDArray[np.float32]: ...
    @overload
    def update(self, bars: pd.Series, present: ArrayLike | pd.Series | None = None, *,
               out: None = None) -> pd.Series: ...
    @overload
    def update(self, bars: ArrayLike, present: ArrayLike | None = None, *,
               out: NDArray[np.float32] | None = None) -> NDArray[np.float32]: ...
    @overload
    def peek(self, bars: Numbers, present: ArrayLike | None = None, *,
               out: NDArray[np.float32] | None = None) -> NDArray[np.float32]: ...
    @overload
    def peek(self, bars: pd.Series, present: ArrayLike | pd.Series | None = None, *,
               out: None = None) -> pd.Series: ...
    @overload
    def peek(self, bars: ArrayLike, present: ArrayLike | None = None, *,
               out: NDArray[np.float32] | None = None) -> NDArray[np.float32]: ...
    def reset(self, symbol: Hashable | None = None) -> None: ...
    def bars(self, symbol: Hashable) -> int: ...
    def stream(self, symbol: Hashable) -> Stream: ...
    def set_stream(self, symbol: Hashable, stream: Stream) -> None: ...
    @property
    def symbols(self) -> tuple[Hashable, ...]: ...
    @property
    def parameters(self) -> dict[str, NDArray[Any]]: ...
    @property
    def nan(self) -> NanPolicy: ...
    def copy(self: _B) -> _B: ...
    def __len__(self) -> int: ...

def classes() -> dict[str, type[Stream]]: ...
def banks() -> dict[str, type[Bank]]: ...
def library_path() -> str: ...

{classes}
'''

DASK_STUB = '''{header}
from typing import Any

import pandas as pd

def filter_long(frame: pd.DataFrame, function_name: str, parameters: tuple[int | float, ...], *,
                symbol: str = "symbol", time: str | None = "time", value: str = "value",
                nan: str = "skip", workers: int | None = None) -> pd.Series: ...

{functions}
'''


def stream_classes(f: Filter) -> str:
    return (f"class {f.name}(Stream):\n"
            f"    def __init__(self, {scalars(f)}, *, nan: NanPolicy = \"skip\") -> None: ...\n\n"
            f"class {f.name}Bank(Bank):\n"
            f"    stream_class: ClassVar[type[{f.name}]]\n"
            f"    def __init__(self, {scalars(f, ' | ArrayLike | pd.Series')}, *, "
            "symbols: Sequence[Hashable] | None = None, nan: NanPolicy = \"skip\") -> None: ...\n"
            f"    def stream(self, symbol: Hashable) -> {f.name}: ...")


def dask_function(f: Filter) -> str:
    return (f"def {f.snake}(data: Any, {scalars(f)}, *, symbol: str = \"symbol\", "
            "time: str | None = \"time\", value: str = \"value\", partitioned: bool = False, "
            "column: str | None = None, nan: str = \"skip\", workers: int | None = None) "
            "-> Any: ...")


def stubs(catalogue: Catalogue) -> list[Generated]:
    header = generated_note("#")
    filters = catalogue.filters
    return [
        Generated(f"{PACKAGE}/__init__.pyi", PACKAGE_STUB.format(
            header=header, functions="\n\n".join(function_stubs(f) for f in filters))),
        Generated(f"{PACKAGE}/stream.pyi", STREAM_STUB.format(
            header=header, classes="\n\n".join(stream_classes(f) for f in filters))),
        Generated(f"{PACKAGE}/dask.pyi", DASK_STUB.format(
            header=header, functions="\n".join(dask_function(f) for f in filters))),
    ]


# ---- docs/python.md ----

def docs_blocks(catalogue: Catalogue) -> list[Block]:
    rows = ["| function | stream and bank classes | parameters (typical values) | linear | "
            "first element written |", "|---|---|---|---|---|"]
    for f in catalogue.filters:
        parameters = ", ".join(f"`{p.snake}` ({number_text(typed(p, p.typical))})"
                               for p in f.parameters)
        rows.append(f"| `{f.snake}` | `{f.name}`, `{f.name}Bank` | {parameters} | "
                    f"{'yes' if f.linear else 'no'} | {f.first_written} |")
    domains = ["| parameter | type | domain (refused outside) | sensible (a tool warns outside) |",
               "|---|---|---|---|"]
    for p in catalogue.parameter_names():
        kind = "int (bars)" if p.is_period else "float"
        domains.append(f"| `{p.snake}` | {kind} | {range_text(p.domain)} | "
                       f"{range_text(p.sensible)} |")
    return [Block("docs/python.md", "python-filters", "\n".join(rows) + "\n"),
            Block("docs/python.md", "python-domains", "\n".join(domains) + "\n")]


def outputs(catalogue: Catalogue):
    yield catalogue_data(catalogue)
    yield constants(catalogue)
    yield from stubs(catalogue)
    yield from docs_blocks(catalogue)
