"""The tables of docs/c.md made from the catalogue."""

from __future__ import annotations

from catalogue import Catalogue
from outputs import Block

WRITTEN = {"none": "all", "first": "1 to `count`−1",
           "all-when-scale-zero": "all, or none when the scale (an RMS) is zero"}


def c_exports_table(catalogue: Catalogue) -> Block:
    rows = ["| Export | Arguments (typical values) | What it computes | Elements written |",
            "|---|---|---|---|"]
    for f in catalogue.filters:
        arguments = ", ".join(["input"] + [f"{p.name} ({p.typical!r})" for p in f.parameters]
                              + ["count", "output"])
        summary = f.summary.replace("|", "\\|")
        rows.append(f"| `{f.name}` | {arguments} | {summary} | {WRITTEN[f.unwritten]} |")
    return Block("docs/c.md", "c-exports-table", "\n".join(rows) + "\n")


def linear_filters(catalogue: Catalogue, path: str) -> Block:
    names = [f"`{f.name}`" for f in catalogue.linear]
    listing = ", ".join(names[:-1]) + " and " + names[-1] if len(names) > 1 else names[0]
    return Block(path, "linear-filters", f"The linear filters: {listing}.\n")


def analysis_header_lists(catalogue: Catalogue) -> Block:
    linear = ", ".join(f.name for f in catalogue.linear)
    other = ", ".join(f.name for f in catalogue.filters if not f.linear)
    text = f" *     Linear: {linear}.\n *     Not linear: {other}.\n"
    return Block("include/seriesfilters_analysis.h", "analysis-linear-filters", text)


def outputs(catalogue: Catalogue):
    yield analysis_header_lists(catalogue)
    yield c_exports_table(catalogue)
    yield linear_filters(catalogue, "docs/c.md")
