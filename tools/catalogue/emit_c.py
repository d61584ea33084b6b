"""The C and C++ files made from the catalogue: the export list in C++, the CMake lists of the
exported names, the frozen ordinals, the per-filter declaration blocks of the public headers, the
stages' includes and the README's table of filters."""

from __future__ import annotations

import json

from catalogue import Catalogue, Filter, lock_text, number_text, range_text
from outputs import Block, Generated, generated_note

LINE = 100
UNWRITTEN_CPP = {"none": "kNone", "first": "kFirst", "all-when-scale-zero": "kAllWhenScaleZero"}
UNWRITTEN_TEXT = {"none": "none", "first": "element 0",
                  "all-when-scale-zero": "all, when the scale is zero"}


def c_string(text: str) -> str:
    return json.dumps(text)  # JSON's escapes are C's for this text: \" \\ and ASCII


def bound(value, sign: str) -> str:
    return f"{sign}kUnbounded" if value is None else number_text(value)


def wrapped(head: str, items: list[str], tail: str, indent: str = "    ") -> str:
    """head(items...)tail on one line if it fits, else the items packed on the lines below."""
    one_line = head + ", ".join(items) + tail
    if len(one_line) <= LINE:
        return one_line
    lines, line = [head.rstrip()], indent
    for k, item in enumerate(items):
        piece = item + (", " if k + 1 < len(items) else tail)
        if len(line) + len(piece.rstrip()) > LINE and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += piece
    lines.append(line.rstrip())
    return "\n".join(lines)


def declaration(function) -> str:
    items = [f"{type_} {name}" for type_, name in function.arguments]
    return wrapped(f"SERIESFILTERS_API {function.returns} SERIESFILTERS_CALL {function.name}(",
                   items, ");")


def pointer_type(function) -> str:
    return wrapped(f"typedef {function.returns}(SERIESFILTERS_CALL* {function.typedef})(",
                   [type_ for type_, _ in function.arguments], ");")


def function_of(catalogue: Catalogue, filter_: Filter, suffix: str):
    return next(f for f in catalogue.functions(filter_) if f.name == filter_.name + suffix)


def c_block(lines: list[str]) -> str:
    return "/* clang-format off */\n" + "\n".join(lines) + "\n/* clang-format on */\n"


def unwritten_note(filter_: Filter, array: str) -> str:
    return {"none": "",
            "first": f"; {array}[0] is never written",
            "all-when-scale-zero": "; a lane whose scale is zero leaves its output untouched"}[
        filter_.unwritten]


def header_blocks(catalogue: Catalogue) -> list[Block]:
    filters = catalogue.filters
    exports = [pointer_type(function_of(catalogue, f, "")) for f in filters]
    streams = [declaration(function_of(catalogue, f, "StreamInit")) for f in filters]
    many = []
    for f in filters:
        many.append(f"/* {f.name} on every series{unwritten_note(f, 'outputs[i]')}. */")
        many.append(declaration(function_of(catalogue, f, "Many")))
    many_skip = [declaration(function_of(catalogue, f, "ManySkipNaN")) for f in filters]
    many_types = [pointer_type(function_of(catalogue, f, "Many")) for f in filters]
    banks = []
    for f in filters:
        banks.append(declaration(function_of(catalogue, f, "BankBytes")))
        banks.append(declaration(function_of(catalogue, f, "BankInit")))
    analysis = []
    for f in filters:
        for suffix in ("SkipNaN", "FromDouble", "SkipNaNFromDouble", "SettlingBars", "Response"):
            function = function_of(catalogue, f, suffix)
            analysis += [declaration(function), pointer_type(function)]
        analysis.append("")
    return [
        Block("include/seriesfilters.h", "export-pointer-types", c_block(exports)),
        Block("include/seriesfilters_stream.h", "stream-initialisers", c_block(streams)),
        Block("include/seriesfilters_many.h", "many", c_block(many)),
        Block("include/seriesfilters_many.h", "many-skip-nan", c_block(many_skip)),
        Block("include/seriesfilters_many.h", "many-pointer-types", c_block(many_types)),
        Block("include/seriesfilters_bank.h", "bank-initialisers", c_block(banks)),
        Block("include/seriesfilters_analysis.h", "analysis", c_block(analysis[:-1])),
        Block("src/filters/filters.h", "stages",
              "".join(f'#include "filters/{stage}"\n'
                      for stage in sorted({f.stage for f in filters}))),
    ]


def export_list(catalogue: Catalogue) -> Generated:
    macro = []
    for f in catalogue.by_ordinal:
        parameters = "".join(f", ({p.c_type}, {p.name})" for p in f.parameters)
        macro.append(f"  X({f.ordinal}, {f.name}{parameters})")
    names = [f"  X({p.c_type}, {p.name})" for p in catalogue.parameter_names()]
    entries = []
    for f in catalogue.by_ordinal:
        described = []
        for p in f.parameters:
            kind = "kPeriod" if p.is_period else "kFactor"
            described.append(
                f'         {{"{p.name}", "{p.kebab}", ParameterKind::{kind}, '
                f"{number_text(p.typical)}, {bound(p.domain[0], '-')}, "
                f"{bound(p.domain[1], '')},\n          {bound(p.sensible[0], '-')}, "
                f"{bound(p.sensible[1], '')},\n          {c_string(p.summary)}}},")
        entries.append(
            f'    {{{f.ordinal}, "{f.name}", "{f.kebab}",\n     {c_string(f.summary)},\n'
            f"     Unwritten::{UNWRITTEN_CPP[f.unwritten]}, {'true' if f.linear else 'false'}, "
            f"{len(f.parameters)},\n     {{\n" + "\n".join(described) + "\n     }},")
    listing = ", ".join(str(f.ordinal) for f in catalogue.filters)
    continued = " \\\n"
    macro_text, names_text, entries_text = continued.join(macro), continued.join(names), "\n".join(entries)
    text = f"""{generated_note("//")}
// clang-format off
// The export list in C++, for the code that every export needs (the C boundary, the companion
// library's functions, the tests, the tools). src/export_list_macros.h documents its use.
#pragma once

#include "export_list_macros.h"

// X(ordinal, Name, (Type, name)...) for every export, by ordinal: the ordinals run 1, 2, 3, ...
// with no gap, so a table made from this list is indexed by ordinal - 1.
#define SERIESFILTERS_EXPORTS(X) \\
{macro_text}

// X(Type, name) for every parameter name of the exports, once.
#define SERIESFILTERS_PARAMETER_NAMES(X) \\
{names_text}

namespace seriesfilters::catalogue {{

// By ordinal: kFilters[ordinal - 1].
inline constexpr Filter kFilters[] = {{
{entries_text}
}};

inline constexpr int kFilterCount = sizeof kFilters / sizeof kFilters[0];

// The ordinals in the order every listing shows the exports: by name.
inline constexpr int32_t kListingOrder[] = {{{listing}}};

// The export with that ordinal (from 1 to kFilterCount).
constexpr const Filter& FilterOf(int32_t ordinal) {{ return kFilters[ordinal - 1]; }}

}}  // namespace seriesfilters::catalogue
"""
    return Generated("src/generated/export_list.h", text)


def cmake_lists(catalogue: Catalogue) -> Generated:
    def cmake_list(items) -> str:
        return ";".join(str(item) for item in items)

    lines = [generated_note("#"),
             "# The catalogue for CMake code: the exports by name, the companion library's",
             "# functions, and each export's ordinal, parameters, C types, typical values and",
             "# unwritten elements.",
             f'set(SERIESFILTERS_EXPORT_NAMES "{cmake_list(catalogue.export_names())}")',
             f'set(SERIESFILTERS_COMPANION_NAMES "{cmake_list(catalogue.companion_names())}")',
             "# The companion library's functions made for every export, by family, and those",
             "# that serve all of them.",
             f'set(SERIESFILTERS_SHARED_FUNCTIONS "{cmake_list(catalogue.shared_functions)}")']
    for family in ("stream", "many", "bank", "analysis"):
        names = [function.name for function in catalogue.companion_functions()
                 if function.family == family]
        lines.append(f'set(SERIESFILTERS_{family.upper()}_FUNCTIONS "{cmake_list(names)}")')
    for f in catalogue.filters:
        lines += [f"set(SERIESFILTERS_{f.name}_ORDINAL {f.ordinal})",
                  f'set(SERIESFILTERS_{f.name}_PARAMETERS "{cmake_list(p.name for p in f.parameters)}")',
                  f'set(SERIESFILTERS_{f.name}_TYPES "{cmake_list(p.c_type for p in f.parameters)}")',
                  f'set(SERIESFILTERS_{f.name}_TYPICAL "{cmake_list(number_text(p.typical) for p in f.parameters)}")',
                  f"set(SERIESFILTERS_{f.name}_UNWRITTEN {f.unwritten})"]
    return Generated("src/generated/catalogue.cmake", "\n".join(lines) + "\n")


def readme_table(catalogue: Catalogue) -> Block:
    rows = ["| Filter | Parameters (typical value; domain) | What it computes | Left unwritten |",
            "|---|---|---|---|"]
    for f in catalogue.filters:
        parameters = ", ".join(f"`{p.name}` ({number_text(p.typical)}; {range_text(p.domain)})"
                               for p in f.parameters)
        summary = f.summary.replace("|", "\\|")
        rows.append(f"| `{f.name}` | {parameters} | {summary} | {UNWRITTEN_TEXT[f.unwritten]} |")
    return Block("README.md", "filters-table", "\n".join(rows) + "\n")


def outputs(catalogue: Catalogue):
    yield export_list(catalogue)
    yield cmake_lists(catalogue)
    yield Generated("src/ordinals.lock", lock_text(catalogue))
    yield readme_table(catalogue)
    yield from header_blocks(catalogue)
