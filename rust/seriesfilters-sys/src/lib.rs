//! Raw bindings to seriesfilters: the C exports and the companion library's streams,
//! many-series calls, banks, gap-skipping, settling and response functions, as the headers in
//! `include/` declare them. The safe API is the `seriesfilters` crate.
//!
//! The library is built from its bundled C++ sources (C++20, no fused multiply-adds, the
//! kernels for AVX2 and AVX-512 chosen at run time) and linked statically; the `system`
//! feature links an installed library found by pkg-config instead.
//!
//! Nothing is checked here: every function takes its arguments as the C headers describe.
//!
//! ```
//! use seriesfilters_sys as sys;
//!
//! let input = [100.0f32, 101.0, 103.0, 102.0, 105.0];
//! let mut output = [0.0f32; 5];
//! // SAFETY: both arrays hold the 5 elements passed.
//! unsafe { sys::SuperSmoother(input.as_ptr(), 20, 5, output.as_mut_ptr()) };
//! assert_eq!(output[0], 100.0); // the first two elements are copies
//! ```
#![allow(non_snake_case, non_camel_case_types)]

#[rustfmt::skip]
#[allow(clippy::all)]
mod generated;
pub use generated::*;
