#!/usr/bin/env bash
# The Rust crates' tests, as ctest runs them (rust/CMakeLists.txt). Exit 77: skipped, with the
# reason on the last line.
# Usage: ctest.sh <cargo> <target dir> test|clippy|fmt|msrv|bits <C table program>|fresh <crates dir> <README>
set -euo pipefail
cargo=$1 target=$2 what=$3
shift 3
here=$(cd "$(dirname "$0")/.." && pwd)
export CARGO_TARGET_DIR=$target
cd "$here"
msrv=$(sed -n 's/^rust-version = "\(.*\)"/\1/p' seriesfilters/Cargo.toml)
case $what in
  test) exec "$cargo" test --workspace --quiet ;;
  clippy)
    if ! "$cargo" clippy --version >/dev/null 2>&1; then
      echo "skipped: cargo clippy is not installed (rustup component add clippy)"; exit 77
    fi
    exec "$cargo" clippy --workspace --all-targets --quiet -- -D warnings ;;
  fmt)
    if ! "$cargo" fmt --version >/dev/null 2>&1; then
      echo "skipped: cargo fmt is not installed (rustup component add rustfmt)"; exit 77
    fi
    exec "$cargo" fmt --all --check ;;
  msrv)
    version=$("$cargo" --version | awk '{print $2}')
    if [ "${version%.*}" = "$msrv" ]; then
      echo "cargo $version is the declared minimum ($msrv): the other tests build with it"
      exec "$cargo" build --workspace --quiet
    fi
    if command -v rustup >/dev/null && rustup toolchain list | grep -q "^$msrv"; then
      CARGO_TARGET_DIR=$target-msrv exec rustup run "$msrv" cargo build --workspace --quiet
    fi
    # Debian 12's cargo (1.65, with rustc 1.63) reads no sparse index and no version 4 lock file:
    # it builds a copy of the workspace offline, from dependencies that this cargo resolves for the
    # declared minimum and vendors.
    old_cargo=/usr/bin/cargo
    if [ -x "$old_cargo" ] && /usr/bin/rustc --version | grep -q "^rustc $msrv\."; then
      work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
      mkdir "$work/rust"
      cp -r Cargo.toml seriesfilters seriesfilters-sys "$work/rust/"
      ln -s "$here/../src" "$work/src"; ln -s "$here/../include" "$work/include"
      cd "$work/rust"
      CARGO_RESOLVER_INCOMPATIBLE_RUST_VERSIONS=fallback "$cargo" generate-lockfile --quiet
      "$cargo" vendor --quiet vendored >/dev/null
      mkdir .cargo
      printf '[source.crates-io]\nreplace-with = "vendored"\n[source.vendored]\ndirectory = "vendored"\n' \
        >.cargo/config.toml
      sed -i 's/^version = 4$/version = 3/' Cargo.lock
      echo "building with $("$old_cargo" --version) and $(/usr/bin/rustc --version)"
      CARGO_HOME="$work/home" CARGO_TARGET_DIR="$work/target" \
        "$old_cargo" build --workspace --offline --quiet
      exit 0
    fi
    echo "skipped: no Rust $msrv toolchain here (rustup toolchain install $msrv, or Debian 12's cargo)"
    exit 77 ;;
  bits)
    # The table of bits of fixed cases, from this crate's build of the library and from the C
    # build's, line for line (the Rust program lists the filters by name, the C one by ordinal).
    work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
    "$1" | sort >"$work/c.txt"
    "$cargo" run --quiet --release -p seriesfilters-sys --example bit_table | sort >"$work/rust.txt"
    if [ ! -s "$work/c.txt" ]; then echo "the C table is empty"; exit 1; fi
    if cmp -s "$work/c.txt" "$work/rust.txt"; then
      echo "identical: $(wc -l <"$work/c.txt") lines"; exit 0
    fi
    echo "the tables differ:"; diff "$work/c.txt" "$work/rust.txt" | head -c 2000; exit 1 ;;
  fresh)
    # The packed crates in a new project, offline, as a newcomer builds them: each Rust snippet
    # of the README as its main.rs.
    crates=$1 readme=$2
    work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
    for crate in "$crates"/*.crate; do tar -xzf "$crate" -C "$work"; done
    sys=$(cd "$work"/seriesfilters-sys-*/ && pwd) safe=$(cd "$work"/seriesfilters-[0-9]*/ && pwd)
    mkdir -p "$work/newcomer/src"
    cat >"$work/newcomer/Cargo.toml" <<TOML
[package]
name = "newcomer"
version = "0.1.0"
edition = "2021"

[dependencies]
seriesfilters = { path = "$safe" }

[patch.crates-io]
seriesfilters-sys = { path = "$sys" }
TOML
    awk '/^```rust$/ {on = 1; n++; next} /^```$/ {on = 0} on {print > (dir "/snippet" n ".rs")}' \
      dir="$work" "$readme"
    ls "$work"/snippet*.rs >/dev/null 2>&1 || { echo "no Rust snippet in $readme"; exit 1; }
    for snippet in "$work"/snippet*.rs; do
      cp "$snippet" "$work/newcomer/src/main.rs"
      (cd "$work/newcomer" && CARGO_TARGET_DIR=$target-fresh "$cargo" run --quiet --offline) \
        || { echo "$(basename "$snippet") of $readme failed"; exit 1; }
    done
    echo "the packed crates build offline and run every snippet of $readme" ;;
  *) echo "unknown test $what"; exit 2 ;;
esac
