//! Every function that the C headers declare is declared by this crate, and the other way
//! round, so a function added to a header and not to the generator fails here.

use std::collections::BTreeSet;
use std::path::PathBuf;

fn include_dir() -> Option<PathBuf> {
    let manifest = PathBuf::from(env!("CARGO_MANIFEST_DIR"));
    [
        manifest.join("vendor/include"),
        manifest.join("../../include"),
    ]
    .into_iter()
    .find(|dir| dir.is_dir())
}

/// The names that follow `SERIESFILTERS_CALL` in the headers' `SERIESFILTERS_API` declarations.
fn declared(dir: &PathBuf) -> BTreeSet<String> {
    let mut names = BTreeSet::new();
    for entry in std::fs::read_dir(dir).expect("the headers' directory") {
        let path = entry.expect("an entry").path();
        if path.extension().map_or(true, |ext| ext != "h") {
            continue;
        }
        let text = std::fs::read_to_string(&path).expect("a header");
        let text: String = text.split_whitespace().collect::<Vec<_>>().join(" ");
        for declaration in text.split("SERIESFILTERS_API ").skip(1) {
            let head = declaration.split('(').next().unwrap_or("");
            if let Some(after) = head.split("SERIESFILTERS_CALL ").nth(1) {
                if !after.trim().is_empty() && !after.contains(';') {
                    names.insert(after.trim().to_owned());
                }
            }
        }
    }
    names
}

#[test]
fn every_header_function_is_declared() {
    let dir = match include_dir() {
        Some(dir) => dir,
        None => {
            eprintln!("skipped: the C headers (vendor/include or ../../include) are not here");
            return;
        }
    };
    let headers = declared(&dir);
    let crate_names: BTreeSet<String> = seriesfilters_sys::FUNCTION_NAMES
        .iter()
        .map(|name| name.to_string())
        .collect();
    assert!(
        headers.len() > 50,
        "only {} functions found in {}",
        headers.len(),
        dir.display()
    );
    let missing: Vec<_> = headers.difference(&crate_names).collect();
    let extra: Vec<_> = crate_names.difference(&headers).collect();
    assert!(
        missing.is_empty(),
        "declared by the headers, not by the crate: {missing:?}"
    );
    assert!(
        extra.is_empty(),
        "declared by the crate, not by the headers: {extra:?}"
    );
}

#[test]
fn the_linked_library_is_the_headers_version() {
    // SAFETY: takes nothing and returns a number.
    let version = unsafe { seriesfilters_sys::SeriesFiltersVersion() };
    let expected = seriesfilters_sys::SERIESFILTERS_VERSION_MAJOR * 10000
        + seriesfilters_sys::SERIESFILTERS_VERSION_MINOR * 100
        + seriesfilters_sys::SERIESFILTERS_VERSION_PATCH;
    assert_eq!(version, expected);
}
