#!/usr/bin/env python3
"""Validates the catalogue of the exports (src/catalogue.json) and writes every file made from it.

    python3 tools/catalogue/expand.py          writes the files that differ
    python3 tools/catalogue/expand.py --check  writes nothing; fails, naming them, if any differs

Each emitter (emit_*.py beside this file) gives outputs: whole files (Generated) or the lines
between a file's two marker lines "BEGIN GENERATED <block>" and "END GENERATED <block>" (Block),
whatever the comment syntax around the markers. Standard library only, Python 3.9 or later."""

from __future__ import annotations

import argparse
import importlib
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import catalogue as model  # noqa: E402
from outputs import Generated  # noqa: E402

ROOT = model.ROOT


MARKER = re.compile(r"\b(BEGIN|END) GENERATED ([\w.-]+)")


def replace_blocks(path: str, text: str, blocks: dict[str, str]) -> str:
    """The text with the lines between each named block's markers replaced."""
    lines = text.splitlines(keepends=True)
    result, open_block, seen = [], None, set()
    for number, line in enumerate(lines, 1):
        match = MARKER.search(line)
        if open_block is None:
            result.append(line)
            if match:
                kind, name = match.groups()
                if kind != "BEGIN":
                    raise SystemExit(f"{path}:{number}: END GENERATED {name} without its BEGIN")
                if name not in blocks:
                    raise SystemExit(f"{path}:{number}: no emitter makes block {name}")
                if name in seen:
                    raise SystemExit(f"{path}:{number}: block {name} twice")
                open_block = name
                seen.add(name)
                body = blocks[name]
                result.append(body if body.endswith("\n") or not body else body + "\n")
        elif match and match.groups() == ("END", open_block):
            result.append(line)
            open_block = None
        elif match:
            raise SystemExit(f"{path}:{number}: {match.group(0)} inside block {open_block}")
    if open_block is not None:
        raise SystemExit(f"{path}: block {open_block} has no END GENERATED line")
    missing = set(blocks) - seen
    if missing:
        raise SystemExit(f"{path} lacks the marker lines of block(s) {', '.join(sorted(missing))}")
    return "".join(result)


def emitters() -> list:
    here = Path(__file__).resolve().parent
    return [importlib.import_module(path.stem) for path in sorted(here.glob("emit_*.py"))]


def expected_files(catalogue: model.Catalogue) -> dict[str, str]:
    """Every file the catalogue makes or edits, with the text it must have."""
    whole: dict[str, str] = {}
    blocks: dict[str, dict[str, str]] = {}
    for emitter in emitters():
        for output in emitter.outputs(catalogue):
            if isinstance(output, Generated):
                if output.path in whole:
                    raise SystemExit(f"{output.path} is made twice")
                whole[output.path] = output.text
            else:
                file_blocks = blocks.setdefault(output.path, {})
                if output.name in file_blocks:
                    raise SystemExit(f"{output.path}: block {output.name} is made twice")
                file_blocks[output.name] = output.text
    for path, file_blocks in blocks.items():
        if path in whole:
            raise SystemExit(f"{path} is both made whole and edited by blocks")
        whole[path] = replace_blocks(path, (ROOT / path).read_text(), file_blocks)
    return whole


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail if a file is not what the catalogue makes")
    arguments = parser.parse_args()
    try:
        catalogue = model.load()
    except model.CatalogueError as error:
        print(error, file=sys.stderr)
        return 1
    stale = []
    for path, text in sorted(expected_files(catalogue).items()):
        target = ROOT / path
        current = target.read_text() if target.exists() else None
        if current == text:
            continue
        stale.append(path)
        if not arguments.check:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text)
    if arguments.check and stale:
        print("not what src/catalogue.json makes (write them with python3 "
              "tools/catalogue/expand.py):\n  " + "\n  ".join(stale), file=sys.stderr)
        return 1
    for path in stale:
        print(f"wrote {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
