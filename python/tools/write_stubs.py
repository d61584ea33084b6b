#!/usr/bin/env python3
"""Writes the package's type stubs (__init__.pyi, stream.pyi, dask.pyi) from the catalogue, at
build time. Needs only the standard library: it reads the package's _catalogue.py and the
catalogue file by path, without importing the package (which needs numpy).

Usage: write_stubs.py <staged _catalogue.py> <its catalogue.json> <output directory>
"""

import importlib.util
import sys
from pathlib import Path

HEADER = "# Generated from the catalogue by python/tools/write_stubs.py: do not edit.\n"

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


def load_catalogue(module_file: Path, catalogue_file: Path):
    module_spec = importlib.util.spec_from_file_location("_catalogue", module_file)
    module = importlib.util.module_from_spec(module_spec)
    sys.modules["_catalogue"] = module  # dataclasses look their module up
    module_spec.loader.exec_module(module)
    return module._read(catalogue_file)


def scalar(parameter) -> str:
    return parameter.type.__name__


def grid(parameter) -> str:
    kind = parameter.type.__name__
    return f"{kind} | Sequence[{kind}]"


def function_stubs(described) -> str:
    name = described.name
    scalars = ", ".join(f"{p.name}: {scalar(p)}" for p in described.parameters)
    grids = ", ".join(f"{p.name}: {grid(p)}" for p in described.parameters)
    lines = []
    for series, one, many in KINDS:
        out = ("out: NDArray[np.float32] | None = None" if series in ("Numbers", "ArrayLike")
               else "out: None = None")
        if one == many:
            lines.append(f"@overload\ndef {name}(series: {series}, {grids}, {KEYWORDS}, "
                         f"{out}) -> {one}: ...")
        else:
            lines.append(f"@overload\ndef {name}(series: {series}, {scalars}, {KEYWORDS}, "
                         f"{out}) -> {one}: ...")
            lines.append(f"@overload\ndef {name}(series: {series}, {grids}, {KEYWORDS}, "
                         f"{out}) -> {one} | {many}: ...")
    return "\n".join(lines)


PACKAGE = '''{header}from collections.abc import Sequence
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

STREAM = '''{header}import ctypes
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

DASK = '''{header}from typing import Any

import pandas as pd

def filter_long(frame: pd.DataFrame, function_name: str, parameters: tuple[int | float, ...], *,
                symbol: str = "symbol", time: str | None = "time", value: str = "value",
                nan: str = "skip", workers: int | None = None) -> pd.Series: ...

{functions}
'''


def main():
    module_file, catalogue_file, output = map(Path, sys.argv[1:4])
    filters = load_catalogue(module_file, catalogue_file)
    output.mkdir(parents=True, exist_ok=True)
    stubs = {
        "__init__.pyi": PACKAGE.format(
            header=HEADER, functions="\n\n".join(function_stubs(d) for d in filters)),
        "stream.pyi": STREAM.format(header=HEADER, classes="\n\n".join(
            f"class {d.export}(Stream):\n    def __init__(self, "
            + ", ".join(f"{p.name}: {scalar(p)}" for p in d.parameters)
            + ", *, nan: NanPolicy = \"skip\") -> None: ...\n\n"
            + f"class {d.export}Bank(Bank):\n    stream_class: ClassVar[type[{d.export}]]\n"
            + "    def __init__(self, "
            + ", ".join(f"{p.name}: {scalar(p)} | ArrayLike | pd.Series" for p in d.parameters)
            + ", *, symbols: Sequence[Hashable] | None = None, nan: NanPolicy = \"skip\") "
            "-> None: ...\n"
            + f"    def stream(self, symbol: Hashable) -> {d.export}: ..."
            for d in filters)),
        "dask.pyi": DASK.format(header=HEADER, functions="\n".join(
            f"def {d.name}(data: Any, "
            + ", ".join(f"{p.name}: {scalar(p)}" for p in d.parameters)
            + ", *, symbol: str = \"symbol\", time: str | None = \"time\", value: str = "
            "\"value\", partitioned: bool = False, column: str | None = None, nan: str = "
            "\"skip\", workers: int | None = None) -> Any: ..." for d in filters)),
    }
    for name, text in stubs.items():
        target = output / name
        if not target.exists() or target.read_text() != text:
            target.write_text(text)


if __name__ == "__main__":
    main()
