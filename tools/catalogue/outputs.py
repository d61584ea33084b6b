"""What an emitter gives: a whole file (Generated) or a block of lines inside one (Block)."""

from __future__ import annotations

from dataclasses import dataclass


@dataclass(frozen=True)
class Generated:
    """A file written whole; the emitter puts its own "generated" line at its top."""

    path: str  # from the project's root
    text: str


@dataclass(frozen=True)
class Block:
    """The lines between the markers of block `name` in the file at `path`."""

    path: str
    name: str
    text: str


def generated_note(comment: str, source: str = "src/catalogue.json") -> str:
    """The first line of a generated file, in the comment syntax of its language."""
    return f"{comment} Generated from {source} by tools/catalogue/expand.py: do not edit."
