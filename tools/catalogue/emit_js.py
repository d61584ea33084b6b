"""The JavaScript package's files made from the catalogue: the filters with their JavaScript names
(js/src/generated/catalogue.mjs), the headers' constants (js/src/generated/constants.mjs), the
declarations of each filter that the package build puts into its .d.ts files
(js/src/generated/filters.d.ts) and the package README's table of filters."""

from __future__ import annotations

import json
from decimal import Decimal

from catalogue import Catalogue, Filter, Parameter
from outputs import Block, Generated, generated_note

LINE = 100  # js/.prettierrc.json's printWidth
UNWRITTEN = {
    "none": "Every element is written.",
    "first": "Element 0 is left unwritten: NaN in a new result, as it was in `out`.",
    "all-when-scale-zero":
        "When the scale (an RMS) is zero, as for a series of zeros, nothing is written: every "
        "element is NaN in a new result, or as it was in `out`.",
}


# ---- JavaScript values, as prettier prints them ----

def js_number(value) -> str:
    """A number as JavaScript's String(number) writes it: 20, 0.8, 1 (for 1.0), 0.00001."""
    if value is None:
        return "null"
    if isinstance(value, float):
        if value.is_integer() and abs(value) < 1e21:
            return str(int(value))
        text = repr(value)
        if "e" in text and 1e-7 <= abs(value) < 1e21:
            return format(Decimal(text), "f")
        return text.replace("e+", "e").replace("e-0", "e-")
    return str(value)


def js_string(text: str) -> str:
    """Double quotes unless single ones need fewer escapes, as prettier chooses."""
    if text.count('"') > text.count("'"):
        return "'" + json.dumps(text)[1:-1].replace('\\"', '"').replace("'", "\\'") + "'"
    return json.dumps(text)


def js_value(value, indent: str, head: str, tail: str) -> list[str]:
    """The lines of `head value tail` at `indent`, as prettier prints them: objects always broken
    (prettier keeps them so), arrays of scalars on one line where it fits, and a property's value
    that does not fit on the line below its key."""
    if isinstance(value, dict):
        lines = [f"{indent}{head}{{"]
        for key, item in value.items():
            lines += js_value(item, indent + "  ", f"{key}: ", ",")
        return lines + [f"{indent}}}{tail}"]
    if isinstance(value, (list, tuple)):
        if all(not isinstance(item, (dict, list, tuple)) for item in value):
            one_line = f"{indent}{head}[{', '.join(js_scalar(item) for item in value)}]{tail}"
            if len(one_line) <= LINE:
                return [one_line]
        lines = [f"{indent}{head}["]
        for item in value:
            lines += js_value(item, indent + "  ", "", ",")
        return lines + [f"{indent}]{tail}"]
    one_line = f"{indent}{head}{js_scalar(value)}{tail}"
    if len(one_line) > LINE and head.endswith(": "):  # a long string goes below its key
        return [f"{indent}{head.rstrip()}", f"{indent}  {js_scalar(value)}{tail}"]
    return [one_line]


def js_scalar(value) -> str:
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, str):
        return js_string(value)
    return js_number(value)


# ---- The filters with their JavaScript names ----

def kind_of(p: Parameter) -> str:
    return "period" if p.is_period else "factor"


def stream_name(f: Filter) -> str:
    return f"{f.name}Stream"


def bank_name(f: Filter) -> str:
    return f"{f.name}Bank"


def filter_info(f: Filter) -> dict:
    """The filter as the package's `filters` describes it."""
    return {
        "ordinal": f.ordinal,
        "name": f.name,
        "jsName": f.camel,
        "streamName": stream_name(f),
        "bankName": bank_name(f),
        "summary": f.summary,
        "unwritten": f.unwritten,
        "linear": f.linear,
        "parameters": [p.name for p in f.parameters],
        "kinds": [kind_of(p) for p in f.parameters],
        "parameterInfo": [{"name": p.name, "kind": kind_of(p), "type": p.type,
                           "typical": p.typical, "domain": list(p.domain),
                           "sensible": list(p.sensible), "summary": p.summary}
                          for p in f.parameters],
    }


def catalogue_module(catalogue: Catalogue) -> Generated:
    lines = [generated_note("//"),
             "// Every filter with its names here (the function's, jsName, and the stream and bank",
             "// classes'), its parameters in the order the calls take them, and their kinds, typical",
             "// values, domains and sensible ranges: in listing order, by name.",
             *js_value([filter_info(f) for f in catalogue.filters], "", "export const filters = ",
                       ";"),
             "",
             "// The function names of the linear filters, those a frequency response describes.",
             *js_value([f.camel for f in catalogue.linear], "", "export const linear = ", ";")]
    return Generated("js/src/generated/catalogue.mjs", "\n".join(lines) + "\n")


def constants_module(catalogue: Catalogue) -> Generated:
    prefix = "SERIESFILTERS_"
    lines = [generated_note("//"),
             "// The integer constants of the library's public headers, named without their",
             f"// {prefix} prefix, by header."]
    header = None
    for constant in catalogue.constants:
        if constant.header != header:
            header = constant.header
            lines += ["", f"// include/{header}"]
        note = f" // {constant.note}" if constant.note else ""
        lines.append(f"export const {constant.short_name} = {constant.value};{note}")
    policies = {name: c.value for name, c in catalogue.nan_policies.items()}
    lines += ["", f"// The NaN policies by name, as the library numbers them ({prefix}NAN_*)."]
    lines += js_value(policies, "", "export const NAN_POLICIES = ", ";")
    return Generated("js/src/generated/constants.mjs", "\n".join(lines) + "\n")


# ---- The declarations ----

def comment(lines: list[str], indent: str = "") -> str:
    """A doc comment: no "*/" inside, each line prefixed."""
    escaped = [line.replace("*/", "*\\/") for line in lines]
    body = "\n".join(f"{indent} *" + (f" {line}" if line else "") for line in escaped)
    return f"{indent}/**\n{body}\n{indent} */\n"


def describe_parameter(p: Parameter) -> str:
    """A parameter's summary, with its typical value where the summary does not give one."""
    return p.summary if "typical" in p.summary.lower() else \
        f"{p.summary} Typically {js_number(p.typical)}."


def range_text(bounds) -> str:
    low, high = bounds
    if high is None:
        return f"at least {js_number(low)}"
    if low is None:
        return f"at most {js_number(high)}"
    return f"from {js_number(low)} to {js_number(high)}"


def parameter_doc(p: Parameter) -> str:
    if p.is_period:
        kind = f"An integer of 32 bits, {range_text(p.domain)} (RangeError otherwise)."
    else:
        kind = (f"A number, rounded to float32, {range_text(p.domain)} (RangeError otherwise, "
                "and for NaN or a value past float32's range).")
    return f"@param {p.name} {describe_parameter(p)} {kind}"


def union(names) -> str:
    return " | ".join(json.dumps(name) for name in names)


def filter_declarations(f: Filter) -> str:
    signature = ", ".join(f"{p.name}: number" for p in f.parameters)
    per_symbol = ", ".join(f"{p.name}: PerSymbol" for p in f.parameters)
    by_name = "; ".join(f"{p.name}: PerSymbol" for p in f.parameters)
    stream, bank = stream_name(f), bank_name(f)
    return (
        "\n"
        + comment([
            f.summary,
            "",
            "Returns the filtered series as a new Float32Array, or writes it into `out`. "
            + UNWRITTEN[f.unwritten],
            'With nan: "skip" (the default), NaN elements are gaps: each other element is the '
            "filter's on the series without them, and the gaps are NaN (in `out`, as they were). "
            'nan: "propagate" lets a NaN enter the recursion, as the C export does.',
            "A series of another type or a parameter that is not a number is a TypeError.",
            "@param series The series, element 0 the earliest.",
            *[parameter_doc(p) for p in f.parameters],
            "@param out A Float32Array of the series' length to write into instead.",
            "@param options nan: what a NaN element does; out: as the argument.",
        ])
        + f"export function {f.camel}(series: Series, {signature}, out?: Float32Array, "
          "options?: SeriesOptions): Float32Array;\n"
        + f"export function {f.camel}(series: Series, {signature}, options: SeriesOptions): "
          "Float32Array;\n"
        + comment([f.summary, "",
                   f"One bar at a time: the value for bar k is element k of {f.camel}() on bars "
                   "0 to k."])
        + f"export class {stream} extends Stream {{\n"
        + comment([*[parameter_doc(p) for p in f.parameters],
                   '@param options nan: "skip" (the default) or "propagate".'], "  ")
        + f"  constructor({signature}, options?: StreamOptions);\n"
        + f'  readonly name: "{stream}";\n}}\n'
        + comment([f.summary, "",
                   f"A {stream} for each of many symbols, moved on by one bar each per update()."])
        + f"export class {bank} extends Bank {{\n"
        + comment([
            "@param symbols The number of symbols, from 1.",
            *[f"{parameter_doc(p)} One number for every symbol, or one per symbol."
              for p in f.parameters],
            '@param options nan: "skip" (the default: a NaN bar is an absent symbol) or '
            '"propagate".',
        ], "  ")
        + f"  constructor(symbols: number, {per_symbol}, options?: StreamOptions);\n"
        + comment(["The parameters by name, each one number or one per symbol, and the options."],
                  "  ")
        + f"  constructor(symbols: number, parameters: {{ {by_name} }} & StreamOptions);\n"
        + f'  readonly name: "{bank}";\n'
        + f"  getStream(symbol: number): {stream};\n"
        + f"  setStream(symbol: number, stream: {stream}): this;\n}}\n"
    )


def declarations(catalogue: Catalogue) -> Generated:
    filters = catalogue.filters
    text = (
        "/** The filters' names in the library. */\n"
        f"export type FilterName = {union(f.name for f in filters)};\n"
        "/** The whole-series functions' names here. */\n"
        f"export type FunctionName = {union(f.camel for f in filters)};\n"
        "/** The stream classes' names here. */\n"
        f"export type StreamName = {union(stream_name(f) for f in filters)};\n"
        "/** The bank classes' names here. */\n"
        f"export type BankName = {union(bank_name(f) for f in filters)};\n"
    )
    text += "".join(filter_declarations(f) for f in filters)

    def names(f: Filter) -> str:
        return union([f.camel, f.name])

    def signature(f: Filter) -> str:
        return ", ".join(f"{p.name}: number" for p in f.parameters)

    text += "\n" + comment([
        "The bars the filter takes to settle: after a step of the level, and from the start of a",
        "constant series, the bars until every later value lies within `tolerance` (a fraction,",
        "default 0.01) of where it settles. Infinity where it never settles (unstable or NaN",
        "parameters). A tolerance outside (0, 1) is a RangeError.",
    ])
    text += "".join(f"export function settlingBars(name: {names(f)}, {signature(f)}, "
                    "options?: SettlingOptions): number;\n" for f in filters)
    linear = catalogue.linear
    text += "\n" + comment([
        "The gain, phase (radians) and group delay (bars) of a linear filter at cycles of the given",
        "periods in bars (Infinity: the trend, where the delay is the lag), from the coefficients",
        f"it runs with. Linear: {', '.join(f.camel for f in linear)}; the others are a RangeError.",
    ])
    text += "".join(f"export function response(name: {names(f)}, {signature(f)}, "
                    "periods: Series): FrequencyResponse;\n" for f in linear)
    note = ("// The declarations of every filter, which js/tools/build_package.mjs puts at the\n"
            "// marker of js/src/index.d.ts.\n")
    return Generated("js/src/generated/filters.d.ts", f"{generated_note('//')}\n{note}{text}")


# ---- The package README's table ----

def readme_table(catalogue: Catalogue) -> Block:
    rows = ["| Function, stream and bank class | What it computes | Parameters |",
            "| --- | --- | --- |"]
    for f in catalogue.filters:
        listed = ", ".join(p.name for p in f.parameters)
        parameters = "<br>".join(
            f"`{p.name}` ({'integer' if p.is_period else 'number'}, {range_text(p.domain)}): "
            + describe_parameter(p) for p in f.parameters)
        rows.append(
            f"| `{f.camel}(series, {listed}, out?, options?)`<br>`new {stream_name(f)}({listed}, "
            f"options?)`<br>`new {bank_name(f)}(symbols, {listed}, options?)` | "
            f"{f.summary} {UNWRITTEN[f.unwritten]} | {parameters} |")
    return Block("js/README.md", "js-filters-table", "\n".join(rows) + "\n")


def outputs(catalogue: Catalogue):
    yield catalogue_module(catalogue)
    yield constants_module(catalogue)
    yield declarations(catalogue)
    yield readme_table(catalogue)
