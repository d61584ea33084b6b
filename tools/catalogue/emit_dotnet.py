"""The C# binding's sources made from the catalogue (dotnet/SeriesFilters/Generated/): the imports,
methods, stream and bank classes of every filter, with their XML documentation and the checks of
their parameters' domains, and the integer constants of the public headers; the list of the linear
filters in docs/dotnet.md and the table of the C# methods and classes in the README.

The per-filter sources are filled from the string.Template files in templates/dotnet/:
<File>.g.cs.tmpl is the file, whose ${EXPORTS} line takes <File>.export.tmpl once per filter, in
listing order; a ${RESPONSE} line there takes <File>.response.tmpl for a linear filter and nothing
for the others.
A line that is only a placeholder takes the value's lines (none, when it is empty); a doc comment
line (///) with a placeholder in it is wrapped at 100 columns after its values are put in."""

from __future__ import annotations

import re
import textwrap
from pathlib import Path
from string import Template

from catalogue import Catalogue, Filter, Parameter, number_text
from outputs import Block, Generated, generated_note

LINE = 100
TEMPLATES = Path(__file__).resolve().parent / "templates" / "dotnet"
GENERATED = "dotnet/SeriesFilters/Generated"
FILES = ("Banks", "Filters", "NativeMethods", "Streams")

CSHARP_TYPES = {"int32": "int", "float32": "float"}

# The identifiers that C# reserves, which a parameter's name takes with an @ in front.
CSHARP_KEYWORDS = set("""
    abstract as base bool break byte case catch char checked class const continue decimal default
    delegate do double else enum event explicit extern false finally fixed float for foreach goto
    if implicit in int interface internal is lock long namespace new null object operator out
    override params private protected public readonly ref return sbyte sealed short sizeof
    stackalloc static string struct switch this throw true try typeof uint ulong unchecked unsafe
    ushort using virtual void volatile while""".split())
# The names that the generated code uses itself, beside the parameters (and their plurals).
RESERVED_PARAMETERS = set("""
    input output count rounded stream status error nan first response tolerance bars
    cyclePeriods symbol symbols bank bytes other present values""".split())
# The members of the stream and bank base classes, which a parameter's property must not hide.
RESERVED_PROPERTIES = set("""
    Bars Update Peek UpdateMany Clone State Parameters ToString NanPolicy Reset Save Restore
    Initialise Description Symbols GetStream SetStream Dispose Open Enter Leave NewStream Adopt
    WithPolicy""".split())

# What each kind of unwritten elements means for the returning form, the into-array form and
# the stream, and the member of the enum Unwritten (Filters.cs) for it.
UNWRITTEN = {
    "none": ("Every element is written.",
             "Every element of the series' length is written.",
             "Every bar has a value.",
             "None"),
    "first": ("Element 0 is not written: it is NaN (0x7FC00000) in the returned array.",
              "Element 0 is not written: it keeps what the array held (in place: the first bar).",
              "Bar 0 has no value: NaN (0x7FC00000).",
              "First"),
    "all-when-scale-zero": (
        "The scale is the root mean square of the first 100 intermediate values (of all of them "
        "in a shorter series). When it is zero (a constant series, for one) nothing is written "
        "and every element is NaN (0x7FC00000).",
        "The scale is the root mean square of the first 100 intermediate values (of all of them "
        "in a shorter series). When it is zero nothing is written, and the array keeps what it "
        "held.",
        "On the bars so far: bar k &lt; 99 is scaled by the intermediate values of bars 0 to k, "
        "every later bar by those of bars 0 to 99, so that the first 99 values may differ from a "
        "whole-series call on a longer history. NaN (0x7FC00000) while the scale is zero.",
        "AllWhenScaleZero"),
}

INT32 = (-2**31, 2**31 - 1)


def fail(filter_: Filter, message: str) -> SystemExit:
    return SystemExit(f"src/catalogue.json: {filter_.name}: {message}")


def xml(text: str) -> str:
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def doc_lines(prefix: str, text: str) -> str:
    """Text (already XML) as doc comment lines that begin with prefix, within LINE columns; words
    are never broken. Empty text gives no line."""
    width = LINE - len(prefix)
    lines, line = [], ""
    for word in text.split():
        if not line:
            line = word
        elif len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line += " " + word
    if line:
        lines.append(line)
    return "".join(f"{prefix}{line}\n" for line in lines)


def doc_element(indent: str, tag: str, attributes: str, text: str) -> str:
    """<tag>text</tag> as doc comment lines, on one line where it fits."""
    element = f"<{tag}{attributes}>{text}</{tag}>"
    one_line = f"{indent}/// {element}"
    return one_line + "\n" if len(one_line) <= LINE else doc_lines(f"{indent}/// ", element)


def alternatives(phrases: list[str]) -> str:
    """a, b, or c."""
    if len(phrases) <= 2:
        return " or ".join(phrases)
    return ", ".join(phrases[:-1]) + ", or " + phrases[-1]


def literal(filter_: Filter, parameter: Parameter, bound) -> str:
    """A domain bound as a C# literal of the parameter's type; null where unbounded."""
    if bound is None:
        return "null"
    if parameter.is_period:
        if not INT32[0] <= bound <= INT32[1]:
            raise fail(filter_, f"the domain of {parameter.name} has a bound that is not an "
                                f"int32: {bound}")
        return str(bound)
    return number_text(bound) + "f"


def refused(parameter: Parameter) -> str:
    """What the checks refuse, as doc text: "below 1", "NaN or outside 0 to 1"; "" for nothing."""
    low, high = (None if b is None else number_text(b) for b in parameter.domain)
    if low is not None and high is not None:
        range_ = f"outside {low} to {high}"
    elif low is not None:
        range_ = f"below {low}"
    elif high is not None:
        range_ = f"above {high}"
    else:
        range_ = ""
    if parameter.is_period:
        return range_
    if low is not None and high is not None:
        return f"NaN or {range_}"
    return f"NaN, infinite or {range_}" if range_ else "NaN or infinite"


def identifier(name: str) -> str:
    return "@" + name if name in CSHARP_KEYWORDS else name


def values(filter_: Filter) -> dict[str, str]:
    """The values of a filter's placeholders in the templates."""
    new, into, stream, kind = UNWRITTEN[filter_.unwritten]
    declared, passed, types, properties, plurals = [], [], [], [], []
    parameter_docs = plural_docs = property_docs = bank_properties = ""
    assignments, bank_fields, bank_assignments, adoptions, checks, plural_checks = \
        [], [], [], [], [], []
    described, refusals, plural_refusals = [], [], []
    for p in filter_.parameters:
        if p.name in RESERVED_PARAMETERS or p.plural in RESERVED_PARAMETERS:
            raise fail(filter_, f"the C# binding cannot take a parameter named '{p.name}'")
        property_ = p.pascal
        if property_ in RESERVED_PROPERTIES or property_ + "s" in RESERVED_PROPERTIES:
            raise fail(filter_, f"parameter {p.name} would hide a stream's or bank's member "
                                f"{property_}")
        type_ = CSHARP_TYPES[p.type]
        name, plural = identifier(p.name), identifier(p.plural)
        summary = xml(p.summary)
        if not re.search("[Tt]ypically", summary):
            summary += f" Typical value: {number_text(p.typical)}."
        declared.append(f"{type_} {name}")
        passed.append(name)
        types.append(type_)
        properties.append(property_)
        plurals.append(plural)
        parameter_docs += doc_element("        ", "param", f' name="{p.name}"', summary)
        property_docs += ("\n" + doc_element("        ", "summary", "", summary)
                          + f"        public {type_} {property_} {{ get; private set; }}\n")
        assignments.append(f"            {property_} = {name};")
        plural_docs += doc_element("        ", "param", f' name="{p.plural}"',
                                   f"One value per symbol. {summary}")
        bank_fields.append(f"        private readonly {type_}[] {plural};")
        bank_assignments.append(f"            this.{plural} = ({type_}[]){plural}.Clone();")
        bank_properties += (
            "\n" + doc_element("        ", "summary", "", f"Each symbol's {p.name}. {summary}")
            + f"        public IReadOnlyList<{type_}> {property_}s\n"
            f"        {{\n            get {{ return new ReadOnlyCollection<{type_}>({plural}); }}\n"
            "        }\n")
        low, high = (literal(filter_, p, bound) for bound in p.domain)
        checks.append(f'            Domain.Check("{p.name}", {name}, {low}, {high});')
        plural_checks.append(f'            Domain.Check("{p.plural}", {plural}, {low}, {high});')
        what = refused(p)
        if what:
            refusals.append(f'<paramref name="{p.name}"/> is {what}')
            plural_refusals.append(f'an element of <paramref name="{p.plural}"/> is {what}')
        adoptions.append(f"            {plural}[symbol] = stream.{property_};")
        described.append(f'"{", " if described else ""}{p.name}=" + Text({property_})')

    def exception(phrases: list[str]) -> str:
        if not phrases:
            return ""
        text = alternatives(phrases)
        return (f'<exception cref="ArgumentOutOfRangeException">{text[0].upper()}{text[1:]}.'
                "</exception>")

    arguments = ", ".join(passed)
    filled = [f"Filled(Checked(symbols, {arguments}), {passed[0]})"]
    filled += [f"Filled(symbols, {name})" for name in passed[1:]]
    return {
        "NAME": filter_.name,
        "PARAMETERS": ", ".join(declared),
        "ARGUMENTS": arguments,
        "CREF": ", ".join(types),
        "SUMMARY": xml(filter_.summary),
        "PARAMETER_DOCS": parameter_docs,
        "UNWRITTEN_NEW": new,
        "UNWRITTEN_INTO": into,
        "UNWRITTEN_STREAM": stream,
        "UNWRITTEN_KIND": kind,
        "PROPERTIES": property_docs,
        "ASSIGNMENTS": "\n".join(assignments),
        "DESCRIPTION": " + ".join(described),
        "PROPERTY_ARGUMENTS": ", ".join(properties),
        "IMPORT_ARRAYS": ", ".join(f"ref {t} {n}" for t, n in zip(types, plurals)),
        "PLURAL_PARAMETERS": ", ".join(f"{t}[] {n}" for t, n in zip(types, plurals)),
        "PLURAL_NAMES": ", ".join(plurals),
        "PLURAL_STRINGS": ", ".join(f'"{p.plural}"' for p in filter_.parameters),
        "FIRST_PLURAL_STRING": f'"{filter_.parameters[0].plural}"',
        "PLURAL_PARAMETER_DOCS": plural_docs,
        "BANK_FIELDS": "\n".join(bank_fields),
        "BANK_ASSIGNMENTS": "\n".join(bank_assignments),
        "BANK_PROPERTIES": bank_properties,
        "INIT_ARRAYS": ", ".join(f"ref {n}[0]" for n in plurals),
        "FILLED_ARRAYS": ",\n                   ".join(filled),
        "SYMBOL_ARGUMENTS": ", ".join(f"{n}[symbol]" for n in plurals),
        "ADOPTIONS": "\n".join(adoptions),
        "CHECKS": "\n".join(checks),
        "PLURAL_CHECKS": "\n".join(plural_checks),
        "DOMAIN_EXCEPTION": exception(refusals),
        "PLURAL_DOMAIN_EXCEPTION": exception(plural_refusals),
    }


PLACEHOLDER_LINE = re.compile(r"^ *\$\{(\w+)\}\n?$")
DOC_LINE = re.compile(r"^( *)/// (.*\$\{\w+\}.*)\n?$")


def fill(path: Path, mapping: dict[str, str]) -> str:
    """The template at path with its values, line by line (see the module's docstring)."""
    result = []
    for number, line in enumerate(path.read_text().splitlines(keepends=True), 1):
        try:
            whole, doc = PLACEHOLDER_LINE.match(line), DOC_LINE.match(line)
            if whole:
                value = mapping[whole.group(1)]
                result.append(value if value.endswith("\n") or not value else value + "\n")
            elif doc:
                indent, text = doc.groups()
                result.append(doc_lines(f"{indent}/// ", Template(text).substitute(mapping)))
            else:
                result.append(Template(line).substitute(mapping))
        except (KeyError, ValueError) as error:
            raise SystemExit(f"{path}:{number}: no value for the placeholder {error}") from None
    return "".join(result)


def source(catalogue: Catalogue, file: str) -> Generated:
    blocks = []
    for filter_ in catalogue.filters:
        mapping = values(filter_)
        response = TEMPLATES / f"{file}.response.tmpl"
        mapping["RESPONSE"] = fill(response, mapping) if filter_.linear and response.exists() \
            else ""
        blocks.append(fill(TEMPLATES / f"{file}.export.tmpl", mapping))
    text = (generated_note("//") + "\n"
            f"// The templates are tools/catalogue/templates/dotnet/{file}.*.tmpl.\n"
            + fill(TEMPLATES / f"{file}.g.cs.tmpl", {"EXPORTS": "".join(blocks)}))
    return Generated(f"{GENERATED}/{file}.g.cs", text)


def constant_name(name: str) -> str:
    """SERIESFILTERS_SAVED_WRONG_SIZE -> SavedWrongSize."""
    words = name.split("_")[1:]
    return "".join(word.capitalize() for word in words)


def constants(catalogue: Catalogue) -> Generated:
    lines = [generated_note("//"),
             "// The integer constants of the public headers (include/*.h): the sizes, statuses",
             "// and NaN policies that the imports pass and return.",
             "namespace SeriesFilters",
             "{",
             "    internal static partial class NativeMethods",
             "    {"]
    header = None
    for constant in catalogue.constants:
        if constant.header != header:
            if header is not None:
                lines.append("")
            header = constant.header
            lines.append(f"        // {header}")
        if constant.note:
            lines.append(doc_element("        ", "summary", "", xml(constant.note)).rstrip("\n"))
        type_ = "int" if INT32[0] <= constant.value <= INT32[1] else "long"
        lines.append(f"        internal const {type_} {constant_name(constant.name)} = "
                     f"{constant.value};")
    lines += ["    }", "}"]
    return Generated(f"{GENERATED}/Constants.g.cs", "\n".join(lines) + "\n")


def linear_list(catalogue: Catalogue) -> Block:
    names = [f.name for f in catalogue.linear]
    text = ", ".join(names[:-1]) + " and " + names[-1] if len(names) > 1 else "".join(names)
    return Block("docs/dotnet.md", "dotnet-linear-filters",
                 textwrap.fill(f"The linear filters, which have a `Response`: {text}.", LINE)
                 + "\n")


def readme_table(catalogue: Catalogue) -> Block:
    rows = ["| Whole series | One bar at a time | Many symbols, one bar each |", "|---|---|---|"]
    for f in catalogue.filters:
        names = ", ".join(p.name for p in f.parameters)
        plurals = ", ".join(p.plural for p in f.parameters)
        rows.append(f"| `Filters.{f.name}(input, {names})` | `{f.name}Stream({names})` | "
                     f"`{f.name}Bank({plurals})` |")
    return Block("README.md", "csharp-table", "\n".join(rows) + "\n")


def outputs(catalogue: Catalogue):
    for file in FILES:
        yield source(catalogue, file)
    yield constants(catalogue)
    yield linear_list(catalogue)
    yield readme_table(catalogue)
