"""The catalogue's facts as the shell tests read them."""

from __future__ import annotations

from catalogue import Catalogue, number_text
from outputs import Generated, generated_note


def cli_parameters(catalogue: Catalogue) -> Generated:
    """One line per parameter: <Filter> <position> <name> <type> <domain low> <domain high>
    <sensible low> <sensible high> <the filter's typical values, joined by commas>, with "-" for
    an unbounded end."""
    lines = [generated_note("#"),
             "# <Filter> <position> <name> <type> <domain low> <domain high> <sensible low>",
             "# <sensible high> <typical values>: one line per parameter, '-' where unbounded."]
    for f in catalogue.filters:
        typicals = ",".join(number_text(p.typical) for p in f.parameters)
        for position, p in enumerate(f.parameters):
            bounds = " ".join("-" if bound is None else number_text(bound)
                              for bound in (*p.domain, *p.sensible))
            lines.append(f"{f.name} {position} {p.name} {p.type} {bounds} {typicals}")
    return Generated("tests/cli/catalogue_parameters.txt", "\n".join(lines) + "\n")


def outputs(catalogue: Catalogue):
    yield cli_parameters(catalogue)
