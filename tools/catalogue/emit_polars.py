"""The polars plugin's files made from the catalogue (polars/): one plugin function per filter in
Rust, the Python functions and the `sf` expression namespace that call them, the plugin's table
of filters for its tests and benchmark, and the crate's version."""

from __future__ import annotations

from catalogue import Catalogue, Filter, Parameter
from outputs import Block, Generated, generated_note

UNWRITTEN_RUST = {"none": "None", "first": "First", "all-when-scale-zero": "AllWhenScaleZero"}


def rust_argument(parameter: Parameter) -> str:
    reader = "float" if parameter.type == "float32" else "int"
    return f'arguments.{reader}("{parameter.snake}")?'


def rust_filter(filter_: Filter) -> list[str]:
    name = filter_.snake
    arguments = ", ".join(rust_argument(p) for p in filter_.parameters)
    return [
        f"/// {filter_.name}: {filter_.summary}",
        f"fn {name}_call(arguments: &Arguments, series: &[f32], output: &mut [f32]) -> PolarsResult<()> {{",
        f"    seriesfilters::{name}_into(series, {arguments}, arguments.nan, output)",
        "        .map_err(|error| arguments.library(error))",
        "}",
        "",
        f"fn {name}_field(fields: &[Field], kwargs: Kwargs) -> PolarsResult<Field> {{",
        f'    output_field("{name}", fields, &kwargs, {name}_call)',
        "}",
        "",
        f"#[polars_expr(output_type_func_with_kwargs = {name}_field)]",
        f"fn {name}(inputs: &[Series], kwargs: Kwargs) -> PolarsResult<Series> {{",
        f'    filtered("{name}", inputs, &kwargs, Unwritten::{UNWRITTEN_RUST[filter_.unwritten]}, {name}_call)',
        "}",
        "",
    ]


def rust_file(catalogue: Catalogue) -> Generated:
    lines = [generated_note("//"), "//! One plugin function per filter, with its output field.", "",
             "use polars::prelude::*;", "use pyo3_polars::derive::polars_expr;", "",
             "use crate::{filtered, output_field, Arguments, Kwargs, Unwritten};", ""]
    for filter_ in catalogue.filters:
        lines += rust_filter(filter_)
    return Generated("polars/src/generated.rs", "\n".join(lines).rstrip("\n") + "\n")


def python_type(parameter: Parameter) -> str:
    return "float" if parameter.type == "float32" else "int"


def python_doc(filter_: Filter, indent: str) -> list[str]:
    lines = [f'{indent}"""{filter_.name}: {filter_.summary}', "",
             f"{indent}Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)",
             f"{indent}makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.",
             "", f"{indent}Parameters:"]
    for parameter in filter_.parameters:
        lines.append(f"{indent}    {parameter.snake}: {parameter.summary}")
    lines.append(f'{indent}"""')
    return lines


def python_file(catalogue: Catalogue) -> Generated:
    lines = [generated_note("#"), '"""The filters as polars expressions: functions and the ``sf`` namespace."""',
             "", "from __future__ import annotations", "", "import polars as pl", "",
             "from ._plugin import IntoExpr, NanPolicy, call", "",
             f"__all__ = {[f.snake for f in catalogue.filters]!r}", "", ""]
    for filter_ in catalogue.filters:
        parameters = ", ".join(f"{p.snake}: {python_type(p)}" for p in filter_.parameters)
        passed = ", ".join(f"{p.snake}={p.snake}" for p in filter_.parameters)
        lines.append(f'def {filter_.snake}(expr: IntoExpr, {parameters}, *, nan: NanPolicy = "skip") -> pl.Expr:')
        lines += python_doc(filter_, "    ")
        lines += [f'    return call("{filter_.snake}", expr, nan, {passed})', "", ""]
    lines += ['@pl.api.register_expr_namespace("sf")', "class SeriesFiltersNamespace:",
              '    """The filters on an expression: ``pl.col("close").sf.super_smoother(20)``."""', "",
              "    def __init__(self, expr: pl.Expr) -> None:", "        self._expr = expr", ""]
    for filter_ in catalogue.filters:
        parameters = ", ".join(f"{p.snake}: {python_type(p)}" for p in filter_.parameters)
        passed = ", ".join(p.snake for p in filter_.parameters)
        lines.append(f'    def {filter_.snake}(self, {parameters}, *, nan: NanPolicy = "skip") -> pl.Expr:')
        lines += python_doc(filter_, "        ")
        lines += [f"        return {filter_.snake}(self._expr, {passed}, nan=nan)", ""]
    return Generated("polars/seriesfilters_polars/_functions.py", "\n".join(lines).rstrip("\n") + "\n")


def test_table(catalogue: Catalogue) -> Generated:
    """Per filter: its name, its C export's name, the elements it may leave unwritten and its
    parameters with their type, typical value and domain, for the tests and the benchmark."""
    lines = [generated_note("#"), '"""The filters, for the tests and the benchmark."""', "", "FILTERS = ["]
    for filter_ in catalogue.filters:
        parameters = ", ".join(f"({p.snake!r}, {python_type(p)!r}, {p.typical!r}, {tuple(p.domain)!r})"
                               for p in filter_.parameters)
        lines.append(f"    ({filter_.snake!r}, {filter_.name!r}, {filter_.unwritten!r}, [{parameters}]),")
    lines += ["]"]
    return Generated("polars/tests/filters.py", "\n".join(lines) + "\n")


def version(catalogue: Catalogue) -> Block:
    text = ".".join(str(catalogue.constant(f"SERIESFILTERS_VERSION_{part}"))
                    for part in ("MAJOR", "MINOR", "PATCH"))
    return Block("polars/Cargo.toml", "version", f'version = "{text}"\n')


def outputs(catalogue: Catalogue):
    yield rust_file(catalogue)
    yield python_file(catalogue)
    yield test_table(catalogue)
    yield version(catalogue)
