//! Compiles the library's C++ sources with the flags of its CMake build and links them
//! statically, or, with the `system` feature, links the installed companion library found by
//! pkg-config.

use std::env;
use std::path::{Path, PathBuf};

fn main() {
    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-env-changed=SERIESFILTERS_SOURCE_DIR");
    if env::var_os("CARGO_FEATURE_SYSTEM").is_some() {
        link_system();
    } else {
        build_bundled();
    }
}

#[cfg(feature = "system")]
fn link_system() {
    // The companion library's package requires the exports' one, so both are linked.
    if let Err(error) = pkg_config::Config::new()
        .atleast_version(env!("CARGO_PKG_VERSION"))
        .probe("seriesfilters_ext")
    {
        panic!("the `system` feature needs seriesfilters_ext through pkg-config: {error}");
    }
}

#[cfg(not(feature = "system"))]
fn link_system() {}

/// Where the library's `src/` and `include/` are: `vendor/` in a packaged crate (copied there
/// by rust/tools/package.py), the repository itself when built from a checkout.
fn source_root() -> PathBuf {
    if let Some(dir) = env::var_os("SERIESFILTERS_SOURCE_DIR") {
        return PathBuf::from(dir);
    }
    let manifest = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("run by cargo"));
    let vendored = manifest.join("vendor");
    if vendored.join("include").is_dir() {
        vendored
    } else {
        manifest.join("../..")
    }
}

fn sources(dir: &Path, keep: impl Fn(&str) -> bool) -> Vec<PathBuf> {
    let mut files: Vec<PathBuf> = std::fs::read_dir(dir)
        .unwrap_or_else(|error| panic!("cannot list {}: {error}", dir.display()))
        .map(|entry| entry.expect("a directory entry").path())
        .filter(|path| {
            let name = path.file_name().and_then(|n| n.to_str()).unwrap_or("");
            name.ends_with(".cpp") && keep(name)
        })
        .collect();
    files.sort();
    files
}

/// A C++20 compiler with the numeric flags of cmake/NumericFlags.cmake: no contraction into
/// fused multiply-adds, no fast-math, SSE2 arithmetic on 32-bit x86, and no exceptions; always
/// optimised as the Release build is, whatever the cargo profile.
fn compiler(root: &Path) -> cc::Build {
    let mut build = cc::Build::new();
    build
        .cpp(true)
        .std("c++20")
        .opt_level(3)
        .define("NDEBUG", None)
        .include(root.join("src"))
        .include(root.join("src/generated"))
        .include(root.join("include"))
        .warnings(true)
        .extra_warnings(true)
        .flag("-Wpedantic")
        // GCC's notes on how vector arguments were passed before GCC 4.6, which concern no
        // caller here: every such function is internal to one build.
        .flag_if_supported("-Wno-psabi")
        .flag("-ffp-contract=off")
        .flag("-fno-fast-math")
        .flag("-fno-math-errno")
        .flag("-fno-exceptions")
        .flag("-fvisibility=hidden")
        .flag("-fvisibility-inlines-hidden")
        .pic(true);
    let arch = env::var("CARGO_CFG_TARGET_ARCH").unwrap_or_default();
    if arch == "x86" {
        build.flag("-msse2").flag("-mfpmath=sse");
    }
    build
}

fn build_bundled() {
    let root = source_root();
    for dir in ["src", "include"] {
        println!("cargo:rerun-if-changed={}", root.join(dir).display());
    }
    let arch = env::var("CARGO_CFG_TARGET_ARCH").unwrap_or_default();
    let x86 = arch == "x86" || arch == "x86_64";
    let ext = root.join("src/ext");
    let wide = |name: &str| name.contains("_avx2") || name.contains("_avx512");

    let mut library = compiler(&root);
    library
        .files(sources(&root.join("src/core"), |_| true))
        .files(sources(&root.join("src/filters"), |_| true))
        .file(root.join("src/exports.cpp"))
        .files(sources(&ext, |name| !x86 || !wide(name)));
    // The AVX2 and AVX-512 kernels, each compiled for its own instructions (never FMA); the
    // library runs the widest the processor has, chosen at run time.
    if x86 {
        let kernels: [(&str, &[&str]); 2] = [
            ("_avx2", &["-mavx2"]),
            ("_avx512", &["-mavx512f", "-mavx512vl"]),
        ];
        for (suffix, flags) in kernels {
            let mut kernel = compiler(&root);
            kernel.files(sources(&ext, |name| name.contains(suffix)));
            for flag in flags {
                kernel.flag(flag);
            }
            for object in kernel.compile_intermediates() {
                library.object(object);
            }
        }
    }
    library.compile("seriesfilters");
    println!("cargo:include={}", root.join("include").display());
}
