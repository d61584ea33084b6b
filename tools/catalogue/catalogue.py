"""The catalogue of the exports (src/catalogue.json), validated and expanded: every name of every
filter and parameter in every naming convention, the C declarations of every function made for
each filter, the listing order, the frozen ordinals (src/ordinals.lock) and the integer constants
of the public headers. The emitters (emit_*.py) write every derived file from this one model."""

from __future__ import annotations

import json
import re
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CATALOGUE_FILE = ROOT / "src" / "catalogue.json"
LOCK_FILE = ROOT / "src" / "ordinals.lock"
INCLUDE_DIR = ROOT / "include"

UNWRITTEN = ("none", "first", "all-when-scale-zero")
TYPES = {"int32": "int32_t", "float32": "float"}
MOST_PARAMETERS = 4
NUMBER_WORDS = ("zero one two three four five six seven eight nine ten eleven twelve thirteen "
                "fourteen fifteen sixteen seventeen eighteen nineteen twenty").split()


class CatalogueError(ValueError):
    """A fault in src/catalogue.json or src/ordinals.lock, with the entry it is in."""


def words_of(name: str) -> list[str]:
    """SuperSmoother -> [super, smoother]; hpPeriod -> [hp, period]; ManySkipNaN keeps NaN whole."""
    return [word.lower() for word in re.findall(r"NaN|[A-Z]?[a-z0-9]+|[A-Z]+(?![a-z])", name)]


def snake_case(name: str) -> str:
    return "_".join(words_of(name))


def kebab_case(name: str) -> str:
    return "-".join(words_of(name))


def camel_case(name: str) -> str:
    words = words_of(name)
    return words[0] + "".join(word.capitalize() for word in words[1:])


def pascal_case(name: str) -> str:
    return "".join(word.capitalize() for word in words_of(name))


def count_word(count: int) -> str:
    """A count as prose writes it: eight, 21."""
    return NUMBER_WORDS[count] if count < len(NUMBER_WORDS) else str(count)


def number_text(value: int | float) -> str:
    """A catalogue number as every language writes it: 48, 0.8 (the JSON's shortest form)."""
    return repr(value)


def range_text(bounds) -> str:
    """A domain or sensible range in words, for docs tables: from 1, 0 to 1, up to 5, any."""
    low, high = bounds
    if high is None:
        return "any" if low is None else f"from {number_text(low)}"
    if low is None:
        return f"up to {number_text(high)}"
    return f"{number_text(low)} to {number_text(high)}"


class Named:
    """A name in every naming convention, from the catalogue's own (SuperSmoother, hpPeriod)."""

    name: str

    @property
    def snake(self) -> str:
        return snake_case(self.name)

    @property
    def kebab(self) -> str:
        return kebab_case(self.name)

    @property
    def camel(self) -> str:
        return camel_case(self.name)

    @property
    def pascal(self) -> str:
        return pascal_case(self.name)


@dataclass(frozen=True)
class Parameter(Named):
    name: str  # as the catalogue and the C headers write it: hpPeriod
    type: str  # int32 or float32
    typical: int | float
    domain: tuple[int | float | None, int | float | None]
    sensible: tuple[int | float | None, int | float | None]
    summary: str

    @property
    def c_type(self) -> str:
        return TYPES[self.type]

    @property
    def is_period(self) -> bool:
        return self.type == "int32"

    @property
    def plural(self) -> str:
        """The name of an array with one value per series or symbol: hpPeriods, gammas."""
        return self.name + "s"


@dataclass(frozen=True)
class Filter(Named):
    name: str  # the export's C name: SuperSmoother
    ordinal: int  # its frozen number in the Windows export table; an ABI field only
    summary: str
    unwritten: str
    linear: bool
    stage: str  # the header of src/filters/ that defines <name>Pipeline
    parameters: tuple[Parameter, ...]

    @property
    def first_written(self) -> int:
        return 1 if self.unwritten == "first" else 0


@dataclass(frozen=True)
class CFunction:
    """One C function of the library: its name, its return type and its (type, name) arguments,
    the header that declares it and whether it has a pointer typedef (<name>Fn)."""

    name: str
    returns: str
    arguments: tuple[tuple[str, str], ...]
    header: str
    family: str
    typedef: str | None = None

    def declaration(self) -> str:
        arguments = ", ".join(f"{type_} {name}" for type_, name in self.arguments) or "void"
        return f"SERIESFILTERS_API {self.returns} SERIESFILTERS_CALL {self.name}({arguments});"

    def pointer_type(self) -> str:
        arguments = ", ".join(type_ for type_, _ in self.arguments)
        return f"typedef {self.returns}(SERIESFILTERS_CALL* {self.typedef})({arguments});"


# The functions the companion library has for every filter: (family, header, typedef?, maker).
def _own(filter_: Filter) -> list[tuple[str, str]]:
    return [(p.c_type, p.name) for p in filter_.parameters]


def _arrays(filter_: Filter) -> list[tuple[str, str]]:
    return [(f"const {p.c_type}*", p.plural) for p in filter_.parameters]


SERIES = [("const float*", "input")]
DOUBLE_SERIES = [("const double*", "input")]
SERIES_END = [("int32_t", "count"), ("float*", "output")]
MANY_START = [("int32_t", "seriesCount"), ("const float* const*", "inputs"),
              ("const int32_t*", "counts")]
MANY_END = [("float* const*", "outputs")]
RESPONSE_END = [("int32_t", "count"), ("const double*", "periods"), ("double*", "gains"),
                ("double*", "phases"), ("double*", "delays")]

FAMILIES = (
    # family, suffix, header, typedef suffix or None, returns, arguments
    ("export", "", "seriesfilters.h", "Fn", "void", lambda f: SERIES + _own(f) + SERIES_END),
    ("stream", "StreamInit", "seriesfilters_stream.h", None, "int32_t",
     lambda f: [("SeriesFilterStream*", "stream")] + _own(f)),
    ("many", "Many", "seriesfilters_many.h", "ManyFn", "void",
     lambda f: MANY_START + _arrays(f) + MANY_END),
    ("many", "ManySkipNaN", "seriesfilters_many.h", None, "void",
     lambda f: MANY_START + _arrays(f) + MANY_END),
    ("bank", "BankBytes", "seriesfilters_bank.h", None, "int64_t",
     lambda f: [("int32_t", "symbols")]),
    ("bank", "BankInit", "seriesfilters_bank.h", None, "int32_t",
     lambda f: [("SeriesFilterBank*", "bank"), ("int32_t", "symbols")] + _arrays(f)),
    ("analysis", "SkipNaN", "seriesfilters_analysis.h", "SkipNaNFn", "void",
     lambda f: SERIES + _own(f) + SERIES_END),
    ("analysis", "FromDouble", "seriesfilters_analysis.h", "FromDoubleFn", "void",
     lambda f: DOUBLE_SERIES + _own(f) + SERIES_END),
    ("analysis", "SkipNaNFromDouble", "seriesfilters_analysis.h", "SkipNaNFromDoubleFn", "void",
     lambda f: DOUBLE_SERIES + _own(f) + SERIES_END),
    ("analysis", "SettlingBars", "seriesfilters_analysis.h", "SettlingBarsFn", "int32_t",
     lambda f: _own(f) + [("double", "tolerance")]),
    ("analysis", "Response", "seriesfilters_analysis.h", "ResponseFn", "int32_t",
     lambda f: _own(f) + RESPONSE_END),
)

# The headers whose functions are not made per filter: their declarations are hand-written and
# every SERIESFILTERS_API function in them belongs to the companion library.
COMPANION_HEADERS = ("seriesfilters_stream.h", "seriesfilters_many.h", "seriesfilters_bank.h",
                     "seriesfilters_analysis.h", "seriesfilters_ext.h")


CONSTANT_PREFIX = "SERIESFILTERS_"


@dataclass(frozen=True)
class Constant:
    name: str  # SERIESFILTERS_SAVED_DAMAGED
    value: int
    note: str  # the comment beside it, if any
    header: str

    @property
    def short_name(self) -> str:
        """Without the SERIESFILTERS_ prefix: SAVED_DAMAGED."""
        return self.name[len(CONSTANT_PREFIX):]


@dataclass
class Catalogue:
    about: list[str]
    filters: list[Filter]  # in listing order (by name)
    constants: list[Constant] = field(default_factory=list)
    shared_functions: list[str] = field(default_factory=list)  # hand-declared companion functions

    @property
    def by_ordinal(self) -> list[Filter]:
        return sorted(self.filters, key=lambda f: f.ordinal)

    @property
    def linear(self) -> list[Filter]:
        return [f for f in self.filters if f.linear]

    @property
    def count_word(self) -> str:
        return count_word(len(self.filters))

    def functions(self, filter_: Filter) -> list[CFunction]:
        return [CFunction(filter_.name + suffix, returns, tuple(make(filter_)), header, family,
                          filter_.name + typedef if typedef else None)
                for family, suffix, header, typedef, returns, make in FAMILIES]

    def companion_functions(self) -> list[CFunction]:
        return [function for filter_ in self.filters for function in self.functions(filter_)
                if function.family != "export"]

    def export_names(self) -> list[str]:
        """What the library that hosts load exports, in listing order."""
        return [f.name for f in self.filters]

    def companion_names(self) -> list[str]:
        """What the companion library exports: the functions made per filter and the shared ones."""
        return sorted([function.name for function in self.companion_functions()]
                      + self.shared_functions)

    def parameter_names(self) -> list[Parameter]:
        """Every parameter name once, in listing order of first use: a name means one thing."""
        seen: dict[str, Parameter] = {}
        for filter_ in self.filters:
            for parameter in filter_.parameters:
                seen.setdefault(parameter.name, parameter)
        return list(seen.values())

    @property
    def nan_policies(self) -> dict[str, Constant]:
        """The NaN policies by name (propagate, skip), from the SERIESFILTERS_NAN_* constants."""
        prefix = CONSTANT_PREFIX + "NAN_"
        return {c.name[len(prefix):].lower(): c for c in self.constants
                if c.name.startswith(prefix)}

    def constant(self, name: str) -> int:
        for constant in self.constants:
            if constant.name == name:
                return constant.value
        raise KeyError(name)


def _fail(where: str, message: str) -> CatalogueError:
    return CatalogueError(f"src/catalogue.json: {where}: {message}")


def _range(value, where: str, numeric_type) -> tuple:
    if (not isinstance(value, list) or len(value) != 2
            or not all(v is None or isinstance(v, (int, float)) and not isinstance(v, bool)
                       for v in value)):
        raise _fail(where, "a range is [low, high], each a number or null")
    low, high = value
    if low is not None and high is not None and low > high:
        raise _fail(where, "its low end is above its high end")
    if numeric_type is int and any(isinstance(v, float) for v in value if v is not None):
        raise _fail(where, "a period's bounds are whole numbers")
    return (low, high)


def _within(value, bounds) -> bool:
    low, high = bounds
    return (low is None or value >= low) and (high is None or value <= high)


def _parameter(entry: dict, where: str) -> Parameter:
    name = entry.get("name")
    if not isinstance(name, str) or not re.fullmatch(r"[a-z][A-Za-z0-9]*", name):
        raise _fail(where, f"parameter {name!r} is not a camelCase name")
    where = f"{where}.{name}"
    type_ = entry.get("type")
    if type_ not in TYPES:
        raise _fail(where, f"type is int32 or float32, not {type_!r}")
    numeric = int if type_ == "int32" else float
    typical = entry.get("typical")
    if isinstance(typical, bool) or not isinstance(typical, (int, float)) or (
            numeric is int and not isinstance(typical, int)):
        raise _fail(where, f"typical {typical!r} is not a {type_}")
    domain = _range(entry.get("domain"), f"{where}.domain", numeric)
    sensible = _range(entry.get("sensible"), f"{where}.sensible", numeric)
    if not _within(typical, sensible) or not _within(typical, domain):
        raise _fail(where, f"typical {typical} lies outside its sensible range or its domain")
    for end, bound in zip(("low", "high"), sensible):
        if bound is not None and not _within(bound, domain):
            raise _fail(where, f"the sensible range's {end} end lies outside the domain")
    summary = entry.get("summary")
    if not isinstance(summary, str) or not summary.endswith("."):
        raise _fail(where, "summary is one sentence ending with a full stop")
    unknown = set(entry) - {"name", "type", "typical", "domain", "sensible", "summary"}
    if unknown:
        raise _fail(where, f"unknown fields {sorted(unknown)}")
    return Parameter(name, type_, typical, domain, sensible, summary)


def _filter(entry: dict, position: int) -> Filter:
    name = entry.get("name")
    if not isinstance(name, str) or not re.fullmatch(r"[A-Z][A-Za-z0-9]*", name):
        raise _fail(f"filters[{position}]", f"{name!r} is not a CamelCase name")
    ordinal = entry.get("ordinal")
    if isinstance(ordinal, bool) or not isinstance(ordinal, int) or ordinal < 1:
        raise _fail(name, f"ordinal {ordinal!r} is not a whole number from 1")
    unwritten = entry.get("unwritten")
    if unwritten not in UNWRITTEN:
        raise _fail(name, f"unwritten is one of {', '.join(UNWRITTEN)}, not {unwritten!r}")
    linear = entry.get("linear")
    if not isinstance(linear, bool):
        raise _fail(name, "linear is true or false")
    stage = entry.get("stage")
    if not isinstance(stage, str) or not (ROOT / "src" / "filters" / stage).is_file():
        raise _fail(name, f"stage {stage!r} is not a header in src/filters/")
    summary = entry.get("summary")
    if not isinstance(summary, str) or not summary.endswith("."):
        raise _fail(name, "summary is one sentence ending with a full stop")
    parameters = entry.get("parameters")
    if not isinstance(parameters, list) or not 1 <= len(parameters) <= MOST_PARAMETERS:
        raise _fail(name, f"takes 1 to {MOST_PARAMETERS} parameters")
    parameters = tuple(_parameter(p, name) for p in parameters)
    if len({p.name for p in parameters}) != len(parameters):
        raise _fail(name, "names a parameter twice")
    unknown = set(entry) - {"ordinal", "name", "summary", "unwritten", "linear", "stage",
                            "parameters"}
    if unknown:
        raise _fail(name, f"unknown fields {sorted(unknown)}")
    return Filter(name, ordinal, summary, unwritten, linear, stage, parameters)


def read_lock(path: Path = LOCK_FILE) -> dict[int, str]:
    """The released (ordinal, name) pairs."""
    pairs: dict[int, str] = {}
    if not path.exists():
        return pairs
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        match = re.fullmatch(r"(\d+)\s+([A-Z][A-Za-z0-9]*)", line)
        if not match:
            raise CatalogueError(f"src/ordinals.lock:{number}: not '<ordinal> <Name>'")
        pairs[int(match.group(1))] = match.group(2)
    return pairs


def lock_text(catalogue: Catalogue) -> str:
    lines = ["# The frozen ordinals of the exports: hosts may bind by ordinal, so a line here never",
             "# changes or goes. tools/catalogue/expand.py adds the line of a new export, which",
             "# takes the next number; it refuses a catalogue that moves or drops one."]
    lines += [f"{f.ordinal} {f.name}" for f in catalogue.by_ordinal]
    return "\n".join(lines) + "\n"


def check_ordinals(filters: list[Filter], lock: dict[int, str]) -> None:
    by_ordinal = {}
    for filter_ in filters:
        if filter_.ordinal in by_ordinal:
            raise _fail(filter_.name, f"ordinal {filter_.ordinal} is {by_ordinal[filter_.ordinal]}'s")
        by_ordinal[filter_.ordinal] = filter_.name
    names = [f.name for f in filters]
    if len(set(names)) != len(names):
        raise CatalogueError("src/catalogue.json: an export is named twice")
    for ordinal, name in sorted(lock.items()):
        if by_ordinal.get(ordinal) != name:
            now = by_ordinal.get(ordinal, "nothing")
            raise CatalogueError(
                f"src/ordinals.lock: ordinal {ordinal} was released as {name}, the catalogue gives "
                f"it to {now}; a released ordinal never changes")
    if sorted(by_ordinal) != list(range(1, len(filters) + 1)):
        raise CatalogueError("src/catalogue.json: the ordinals run 1, 2, 3, ... with no gap")
    released = max(lock, default=0)
    new = sorted(o for o in by_ordinal if o not in lock)
    if new != list(range(released + 1, released + 1 + len(new))):
        raise CatalogueError(
            f"src/catalogue.json: new exports take the ordinals after {released} in turn, "
            f"not {new}")


HEADER_CONSTANT = re.compile(
    r"^#define\s+(SERIESFILTERS_[A-Z0-9_]+)\s+\(?(-?\d+)\)?\s*(?:/\*\s*(.*?)\s*\*/)?\s*$")
HEADER_FUNCTION = re.compile(r"SERIESFILTERS_API\b[^;(]*?\bSERIESFILTERS_CALL\s+(\w+)\s*\(")


def read_headers(include_dir: Path = INCLUDE_DIR) -> tuple[list[Constant], dict[str, list[str]]]:
    """The integer constants of the public headers, and the functions each header declares."""
    constants, functions = [], {}
    for header in sorted(include_dir.glob("*.h")):
        text = header.read_text()
        for line in text.splitlines():
            match = HEADER_CONSTANT.match(line)
            if match:
                constants.append(Constant(match.group(1), int(match.group(2)),
                                          match.group(3) or "", header.name))
        functions[header.name] = HEADER_FUNCTION.findall(re.sub(r"\s+", " ", text))
    return constants, functions


def load(path: Path = CATALOGUE_FILE, lock_path: Path = LOCK_FILE) -> Catalogue:
    try:
        data = json.loads(path.read_text())
    except json.JSONDecodeError as error:
        raise CatalogueError(f"src/catalogue.json: {error}") from None
    entries = data.get("filters")
    if not isinstance(entries, list) or not entries:
        raise CatalogueError("src/catalogue.json lists no exports")
    filters = [_filter(entry, k) for k, entry in enumerate(entries)]
    check_ordinals(filters, read_lock(lock_path))
    types: dict[str, str] = {}
    for filter_ in filters:
        for parameter in filter_.parameters:
            if types.setdefault(parameter.name, parameter.type) != parameter.type:
                raise _fail(filter_.name, f"parameter {parameter.name} is {parameter.type} here "
                                          f"but {types[parameter.name]} elsewhere")
    filters.sort(key=lambda f: f.name)  # the listing order: by name, everywhere
    catalogue = Catalogue(data.get("about", []), filters)
    catalogue.constants, declared = read_headers()
    made = {function.name for function in catalogue.companion_functions()}
    exports = set(catalogue.export_names())
    catalogue.shared_functions = sorted(
        {name for header in COMPANION_HEADERS for name in declared.get(header, [])}
        - made - exports)
    return catalogue
