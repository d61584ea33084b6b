#!/usr/bin/env python3
"""Packs the two crates, seriesfilters-sys with the library's sources vendored into it and
seriesfilters, into .crate files that build without this repository.

    python3 rust/tools/package.py --work <scratch directory> --out <directory for the .crate files>

The crates are copied into <work>/crates (a workspace of their own), the library's src/ and
include/ into seriesfilters-sys/vendor/ there, and the licence into each; `cargo package` then
packs them there (cargo 1.84 or later; rust/tools/fresh_build.sh builds what it packed). Standard library only."""

from __future__ import annotations

import argparse
import os
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CRATES = ("seriesfilters-sys", "seriesfilters")
# What the C++ build needs: the sources and headers of the library, not its catalogue or tools.
VENDORED = ("src/core", "src/filters", "src/ext", "src/generated", "include")
VENDORED_FILES = ("src/exports.cpp", "src/catalogue.h", "src/export_list_macros.h")
SKIPPED = shutil.ignore_patterns("target", "vendor", "*.cmake", "__pycache__")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--work", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--cargo", default=os.environ.get("CARGO", "cargo"))
    arguments = parser.parse_args()
    crates = arguments.work / "crates"
    shutil.rmtree(crates, ignore_errors=True)
    crates.mkdir(parents=True)
    shutil.copy2(ROOT / "rust" / "Cargo.toml", crates / "Cargo.toml")
    if (ROOT / "rust" / "Cargo.lock").exists():
        shutil.copy2(ROOT / "rust" / "Cargo.lock", crates / "Cargo.lock")
    for crate in CRATES:
        shutil.copytree(ROOT / "rust" / crate, crates / crate, ignore=SKIPPED)
        shutil.copy2(ROOT / "LICENSE", crates / crate / "LICENSE")
    vendor = crates / "seriesfilters-sys" / "vendor"
    for path in VENDORED:
        shutil.copytree(ROOT / path, vendor / path, ignore=shutil.ignore_patterns("*.cmake"))
    for path in VENDORED_FILES:
        (vendor / path).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(ROOT / path, vendor / path)
    shutil.copy2(ROOT / "LICENSE", vendor / "LICENSE")

    target = arguments.work / "target"
    environment = dict(os.environ, CARGO_TARGET_DIR=str(target))
    # Both at once (cargo 1.84 or later), so that the safe crate's dependency resolves to the
    # -sys crate packed beside it; unverified here: rust/tools/fresh_build.sh builds both.
    subprocess.run([arguments.cargo, "package", "--quiet", "--workspace", "--no-verify",
                    "--allow-dirty"], cwd=crates, env=environment, check=True)
    arguments.out.mkdir(parents=True, exist_ok=True)
    for packed in sorted((target / "package").glob("*.crate")):
        shutil.copy2(packed, arguments.out / packed.name)
        print(f"wrote {arguments.out / packed.name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
