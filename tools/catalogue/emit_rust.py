"""The Rust crates' files made from the catalogue: the raw declarations of seriesfilters-sys
(every C function, the per-filter ones from the model and the shared ones read from the headers,
and the headers' integer constants), the safe crate's per-filter functions, streams, banks,
many-series calls, settling and response, and both crates' versions."""

from __future__ import annotations

import re

from catalogue import INCLUDE_DIR, COMPANION_HEADERS, Catalogue, Filter, Parameter, number_text, snake_case
from outputs import Block, Generated, generated_note

SYS_FILE = "rust/seriesfilters-sys/src/generated.rs"
SAFE_FILE = "rust/seriesfilters/src/generated.rs"

SCALARS = {"int32_t": "i32", "int64_t": "i64", "uint8_t": "u8", "float": "f32", "double": "f64",
           "char": "c_char", "void": "c_void", "SeriesFilterStream": "SeriesFilterStream",
           "SeriesFilterBank": "SeriesFilterBank"}

CLOSES = "[100.0, 101.0, 103.0, 102.0, 105.0, 104.0, 108.0, 107.0]"


def rust_type(c_type: str) -> str:
    """A C type of the headers as Rust writes it: const float* const* -> *const *const f32."""
    tokens = c_type.replace("*", " * ").split()
    base_const = tokens[0] == "const"
    if base_const:
        tokens = tokens[1:]
    result = SCALARS[tokens[0]]
    const = base_const
    rest = tokens[1:]
    k = 0
    while k < len(rest):
        assert rest[k] == "*", c_type
        next_const = k + 1 < len(rest) and rest[k + 1] == "const"
        result = f"*{'const' if const else 'mut'} {result}"
        const = next_const
        k += 2 if next_const else 1
    return result


def returns(c_type: str) -> str:
    return "" if c_type == "void" else f" -> {rust_type(c_type)}"


DECLARATION = re.compile(r"SERIESFILTERS_API\s+(.+?)\s*SERIESFILTERS_CALL\s+(\w+)\s*\((.*?)\)\s*;")


def shared_declarations(catalogue: Catalogue) -> list[tuple[str, str, list[tuple[str, str]], str]]:
    """The hand-declared companion functions, read from the headers: (name, return type,
    arguments, header), by name. The model names them; their types are parsed here."""
    found = {}
    for header in COMPANION_HEADERS:
        text = re.sub(r"\s+", " ", (INCLUDE_DIR / header).read_text())
        for match in DECLARATION.finditer(text):
            result, name, arguments = match.groups()
            if name not in catalogue.shared_functions:
                continue
            parsed = []
            for argument in arguments.split(","):
                argument = argument.strip()
                if argument in ("void", ""):
                    continue
                argument_match = re.fullmatch(r"(.+?)\s*\b(\w+)", argument)
                parsed.append((argument_match.group(1).strip(), argument_match.group(2)))
            found[name] = (name, result.strip(), parsed, header)
    missing = set(catalogue.shared_functions) - set(found)
    if missing:
        raise SystemExit(f"emit_rust: no declaration parsed for {', '.join(sorted(missing))}")
    return [found[name] for name in sorted(found)]


def extern_function(name: str, result: str, arguments, doc: str) -> str:
    items = ", ".join(f"{snake_case(argument)}: {rust_type(type_)}" for type_, argument in arguments)
    return f"    /// {doc}\n    pub fn {name}({items}){returns(result)};"


def sys_file(catalogue: Catalogue) -> Generated:
    lines = [generated_note("//"),
             "// The raw C API: the headers' integer constants and every function of the two",
             "// libraries, per filter in listing order, then the shared ones by name.", "",
             "use std::os::raw::c_char;", ""]
    for constant in catalogue.constants:
        doc = constant.note[0].upper() + constant.note[1:] + "." if constant.note else \
            f"`{constant.name}` of {constant.header}."
        lines += [f"/// {doc}", f"pub const {constant.name}: i32 = {constant.value};"]
    version = ".".join(str(catalogue.constant(f"SERIESFILTERS_VERSION_{part}"))
                       for part in ("MAJOR", "MINOR", "PATCH"))
    words = catalogue.constant("SERIESFILTERS_STREAM_BYTES") // 4
    lines += ["/// The version of the headers these declarations come from.",
              f'pub const SERIESFILTERS_VERSION_STRING: &str = "{version}";', "",
              "/// A stream's state: a plain block of bytes, aligned like `u32`, that holds no",
              "/// pointers (include/seriesfilters_stream.h).",
              "#[repr(C)]", "#[derive(Clone, Copy, Debug, PartialEq, Eq)]",
              "pub struct SeriesFilterStream {", "    /// The state's words.",
              f"    pub words: [u32; {words}],", "}", "",
              "impl SeriesFilterStream {",
              "    /// All bytes zero: no stream until an initialiser fills it.",
              f"    pub const ZEROED: Self = SeriesFilterStream {{ words: [0; {words}] }};", "}", "",
              "/// A bank's memory, owned by the caller: only pointers to it are declared.",
              "#[repr(C)]", "pub struct SeriesFilterBank {",
              "    _private: [u8; 0],",
              "    _not_send_sync_or_unpin: core::marker::PhantomData<(*mut u8, core::marker::PhantomPinned)>,",
              "}", ""]
    lines.append('extern "C" {')
    for filter_ in catalogue.filters:
        lines.append(f"    // {filter_.name}")
        for function in catalogue.functions(filter_):
            doc = {"export": f"{filter_.summary} (include/{function.header})"}.get(
                function.family, f"See include/{function.header}.")
            lines.append(extern_function(function.name, function.returns, function.arguments, doc))
    lines.append("    // Shared by every filter")
    for name, result, arguments, header in shared_declarations(catalogue):
        lines.append(extern_function(name, result, arguments, f"See include/{header}."))
    lines += ["}", "", "/// Every function declared above, by name: the headers' functions.",
              "pub const FUNCTION_NAMES: &[&str] = &["]
    names = [f.name for filter_ in catalogue.filters for f in catalogue.functions(filter_)]
    names += [name for name, *_ in shared_declarations(catalogue)]
    lines += [f'    "{name}",' for name in names]
    lines += ["];", ""]
    lines.append("/// Pointer types for binding the per-filter functions at run time.")
    lines.append("pub mod pointers {")
    for filter_ in catalogue.filters:
        for function in catalogue.functions(filter_):
            if function.typedef:
                items = ", ".join(rust_type(type_) for type_, _ in function.arguments)
                lines += [f"    /// A pointer to `{function.name}`.",
                          f'    pub type {function.typedef} = unsafe extern "C" fn({items})'
                          f"{returns(function.returns)};"]
    lines += ["}", ""]
    return Generated(SYS_FILE, "\n".join(lines))


# ---- The safe crate ----

def rust_number(value, is_period: bool) -> str:
    if is_period:
        return str(value)
    text = number_text(float(value))
    return text


def bound(value, is_period: bool) -> str:
    return "None" if value is None else f"Some({rust_number(value, is_period)})"


def argument_type(p: Parameter) -> str:
    return "impl Into<i64>" if p.is_period else "impl Into<f64>"


def slice_type(p: Parameter) -> str:
    return "&[i32]" if p.is_period else "&[f32]"


def plural(p: Parameter) -> str:
    return snake_case(p.plural)


def typical(p: Parameter) -> str:
    return rust_number(p.typical, p.is_period)


def domain_text(p: Parameter) -> str:
    low, high = p.domain
    if low is not None and high is not None:
        return f"from {number_text(low)} to {number_text(high)}"
    if low is not None:
        return f"from {number_text(low)}"
    if high is not None:
        return f"up to {number_text(high)}"
    return "any value"


UNWRITTEN = {"none": "None", "first": "First", "all-when-scale-zero": "AllWhenScaleZero"}
UNWRITTEN_DOC = {
    "none": "Every element is written; with gaps skipped, the NaN elements are NaN.",
    "first": ("Element 0 is NaN (the filter never writes it; with gaps skipped, the first element "
              "that is not NaN), and so are the gaps."),
    "all-when-scale-zero": ("Every element is NaN when the scale (the root mean square of the "
                            "first 100 intermediate values) is zero, and so are the gaps."),
}


def doc(lines: list[str], indent: str = "") -> list[str]:
    return [f"{indent}///{' ' + line if line else ''}" for line in lines]


def example(body: list[str]) -> list[str]:
    return ["", "```", *body, "# Ok::<(), seriesfilters::Error>(())", "```"]


def parameter_docs(f: Filter) -> list[str]:
    return [f"- `{p.snake}`: {p.summary} Domain: {domain_text(p)}." for p in f.parameters]


def checker(f: Filter) -> list[str]:
    """A private function that checks the filter's parameters against their domains."""
    arguments = ", ".join(f"{p.snake}: {'i64' if p.is_period else 'f64'}" for p in f.parameters)
    types = ", ".join(p.c_type.replace("int32_t", "i32").replace("float", "f32") for p in f.parameters)
    lines = [f"fn {f.snake}_parameters(function: &'static str, {arguments}) -> Result<({types},), Error> {{",
             "    Ok(("]
    for p in f.parameters:
        kind = "period" if p.is_period else "factor"
        lines.append(f'        check::{kind}(function, "{p.snake}", {p.snake}, '
                     f"{bound(p.domain[0], p.is_period)}, {bound(p.domain[1], p.is_period)})?,")
    lines += ["    ))", "}", ""]
    return lines


def slices_checker(f: Filter) -> list[str]:
    arguments = ", ".join(f"{plural(p)}: {slice_type(p)}" for p in f.parameters)
    lines = [f"fn {f.snake}_slices(function: &'static str, count: usize, {arguments}) -> Result<(), Error> {{"]
    for p in f.parameters:
        kind = "periods" if p.is_period else "factors"
        lines += [f'    check::length("{plural(p)}", count, {plural(p)}.len())?;',
                  f'    check::{kind}(function, "{plural(p)}", {plural(p)}, '
                  f"{bound(p.domain[0], p.is_period)}, {bound(p.domain[1], p.is_period)})?;"]
    lines += ["    Ok(())", "}", ""]
    return lines


def call_values(f: Filter) -> str:
    return ", ".join(f"{p.snake}.into()" for p in f.parameters)


def tuple_pattern(f: Filter) -> str:
    return "(" + ", ".join(p.snake for p in f.parameters) + ",)"


def series_functions(f: Filter) -> list[str]:
    s, name = f.snake, f.name
    own = ", ".join(f"{p.snake}: {argument_type(p)}" for p in f.parameters)
    values = ", ".join(p.snake for p in f.parameters)
    example_values = ", ".join(typical(p) for p in f.parameters)
    lines = doc([f"{name}: {f.summary}", "",
                 "Runs on `series` with NaN elements as gaps and returns a new series of its "
                 f"length. {UNWRITTEN_DOC[f.unwritten]}", "", *parameter_docs(f), "",
                 "# Errors", "", "A parameter outside its domain (periods outside 32 bits, "
                 "factors NaN or not finite as `f32`), or a series of 2^31 elements or more.",
                 *example([f"let closes = {CLOSES};",
                           f"let values = seriesfilters::{s}(&closes, {example_values})?;",
                           "assert_eq!(values.len(), closes.len());"])])
    lines += [f"pub fn {s}(series: &[f32], {own}) -> Result<Vec<f32>, Error> {{",
              f"    {s}_with(series, {values}, NanPolicy::Skip)", "}", ""]
    lines += doc([f"{name} with the [`NanPolicy`] given: as [`{s}`], which skips gaps.",
                  *example([f"use seriesfilters::{{{s}_with, NanPolicy}};", "",
                            "let series = [1.0, 2.0, 3.0, f32::NAN, 5.0, 6.0];",
                            f"let values = {s}_with(&series, {example_values}, NanPolicy::Propagate)?;",
                            "assert!(values[5].is_nan()); // the NaN entered the recursion"])])
    lines += [f"pub fn {s}_with(series: &[f32], {own}, nan: NanPolicy) -> Result<Vec<f32>, Error> {{",
              "    let mut output = series::zeroed(series.len());",
              f"    {s}_into(series, {values}, nan, &mut output)?;",
              "    Ok(output)", "}", ""]
    lines += doc([f"{name} into `output`, which must be as long as `series`: as [`{s}_with`], "
                  "without allocating.",
                  *example([f"use seriesfilters::{{{s}_into, NanPolicy}};", "",
                            f"let closes = {CLOSES};",
                            "let mut values = [0.0; 8];",
                            f"{s}_into(&closes, {example_values}, NanPolicy::Skip, &mut values)?;",
                            f"assert!({s}_into(&closes, {example_values}, NanPolicy::Skip, &mut [0.0; 3]).is_err());"])])
    lines += [f"pub fn {s}_into(series: &[f32], {own}, nan: NanPolicy, output: &mut [f32]) -> Result<(), Error> {{",
              f'    let {tuple_pattern(f)} = {s}_parameters("{s}", {call_values(f)})?;',
              '    check::length("output", series.len(), output.len())?;',
              '    let count = check::count("series", series.len())?;',
              f"    let unwritten = Unwritten::{UNWRITTEN[f.unwritten]};",
              "    series::prepare(unwritten, nan, output);",
              "    let function = match nan {",
              f"        NanPolicy::Skip => sys::{name}SkipNaN,",
              f"        NanPolicy::Propagate => sys::{name},", "    };",
              "    // SAFETY: both slices hold `count` elements (checked above) and do not overlap; the",
              "    // call reads series[0..count] and writes output[0..count] only.",
              f"    unsafe {{ function(series.as_ptr(), {values}, count, output.as_mut_ptr()) }};",
              "    Ok(())", "}", ""]
    return lines


def many_function(f: Filter) -> list[str]:
    s, name = f.snake, f.name
    slices = ", ".join(f"{plural(p)}: {slice_type(p)}" for p in f.parameters)
    names = ", ".join(plural(p) for p in f.parameters)
    example_slices = ", ".join(f"&[{typical(p)}, {typical(p)}]" for p in f.parameters)
    lines = doc([f"{name} on many series at once, side by side in the vector lanes, with the bits "
                 f"of [`{s}_with`] on each: series `i` with element `i` of each parameter's slice "
                 "(one value per series). The series need not share a length.",
                 "", "# Errors", "", "A parameter's slice of another length than `series`, or "
                 "an element of it outside the domain.",
                 *example([f"use seriesfilters::{{{s}_many, {s}, NanPolicy}};", "",
                           "let a = [100.0, 101.0, 103.0, 102.0, 105.0];",
                           "let b = [10.0, 11.0, 12.0];",
                           f"let both = {s}_many(&[&a[..], &b[..]], {example_slices}, NanPolicy::Skip)?;",
                           f"assert_eq!(both[1].len(), 3);"])])
    lines += [f"pub fn {s}_many<S: AsRef<[f32]>>(series: &[S], {slices}, nan: NanPolicy) -> Result<Vec<Vec<f32>>, Error> {{",
              f'    {s}_slices("{s}_many", series.len(), {names})?;',
              f"    let unwritten = Unwritten::{UNWRITTEN[f.unwritten]};",
              "    let mut lanes = Lanes::new(series, unwritten, nan)?;",
              "    let outputs = lanes.output_pointers();",
              "    let function = match nan {",
              f"        NanPolicy::Skip => sys::{name}ManySkipNaN,",
              f"        NanPolicy::Propagate => sys::{name}Many,", "    };",
              "    // SAFETY: every array holds one element per series (checked above); inputs[i] and",
              "    // outputs[i] hold counts[i] elements, the outputs are distinct fresh vectors, and the",
              "    // call touches nothing else.",
              "    unsafe {",
              "        function(lanes.counts.len() as i32, lanes.inputs.as_ptr(), lanes.counts.as_ptr(),",
              "                 " + "".join(f"{n}.as_ptr(), " for n in names.split(", ")) + "outputs.as_ptr())",
              "    };",
              "    Ok(lanes.outputs)", "}", ""]
    return lines


def analysis_functions(f: Filter) -> list[str]:
    s, name = f.snake, f.name
    own = ", ".join(f"{p.snake}: {argument_type(p)}" for p in f.parameters)
    example_values = ", ".join(typical(p) for p in f.parameters)
    values = ", ".join(p.snake for p in f.parameters)
    lines = doc([f"The bars {name} takes to settle with these parameters, within `tolerance` (a "
                 "fraction: 0.01 is 1%) of where it settles, both after a step from 100 to 110 "
                 "and from the start of a series at 100 (the larger figure).",
                 "", "# Errors", "", "A parameter outside its domain, a tolerance outside (0, 1), "
                 "or [`Error::NoSettling`] where no figure says how fast it settles.",
                 *example([f"let bars = seriesfilters::{s}_settling_bars({example_values}, 0.01)?;",
                           "assert!(bars > 0);"])])
    lines += [f"pub fn {s}_settling_bars({own}, tolerance: f64) -> Result<u32, Error> {{",
              f'    let function = "{s}_settling_bars";',
              f"    let {tuple_pattern(f)} = {s}_parameters(function, {call_values(f)})?;",
              "    let tolerance = check::tolerance(tolerance)?;",
              "    // SAFETY: takes any values and touches no memory of the caller's.",
              f"    settling(function, unsafe {{ sys::{name}SettlingBars({values}, tolerance) }})",
              "}", ""]
    if f.linear:
        lines += doc([f"The frequency response of {name} at cycles of `periods` bars (each 2 or "
                      "more, or infinity for the trend), from the coefficients it runs with, in "
                      "double precision.",
                      "", "# Errors", "", "A parameter outside its domain, or a period below 2 "
                      "or NaN, naming it.",
                      *example([f"let response = seriesfilters::{s}_response({example_values}, &[10.0, 50.0])?;",
                                "assert_eq!(response.gains.len(), 2);"])])
        lines += [f"pub fn {s}_response({own}, periods: &[f64]) -> Result<Response, Error> {{",
                  f'    let {tuple_pattern(f)} = {s}_parameters("{s}_response", {call_values(f)})?;',
                  "    response(periods, |count, periods, gains, phases, delays| {",
                  "        // SAFETY: `response` passes `count` periods and three outputs of `count`",
                  "        // elements each; the call touches nothing else.",
                  f"        unsafe {{ sys::{name}Response({values}, count, periods, gains, phases, delays) }}",
                  "    })", "}", ""]
    return lines


def stream_type(f: Filter) -> list[str]:
    s, name = f.snake, f.name
    own = ", ".join(f"{p.snake}: {argument_type(p)}" for p in f.parameters)
    values = ", ".join(p.snake for p in f.parameters)
    self_values = ", ".join(f"self.{p.snake}" for p in f.parameters)
    example_values = ", ".join(typical(p) for p in f.parameters)
    t = f"{name}Stream"
    lines = doc([f"{name} one bar at a time: after bars `x[0..=k]`, [`update`]({t}::update) gives "
                 f"element `k` of [`{s}_with`] on them, bit for bit. Gaps are skipped by default.",
                 "", "A plain value of 256 bytes that holds no pointers: cloning it copies the "
                 "filter, to try what-if bars on the copy.",
                 *example([f"use seriesfilters::{{{s}, {t}}};", "",
                           f"let closes = {CLOSES};",
                           f"let mut stream = {t}::new({example_values})?;",
                           "let values: Vec<f32> = closes.iter().map(|&x| stream.update(x)).collect();",
                           f"let whole = {s}(&closes, {example_values})?;",
                           "// The latest bar's value is the last element of the call on the bars so far.",
                           "assert_eq!(values[7].to_bits(), whole[7].to_bits());",
                           "",
                           "let saved = stream.save()?;",
                           f"let mut again = {t}::new({example_values})?;",
                           "again.restore(&saved)?;",
                           "assert_eq!(again.peek(110.0).to_bits(), stream.peek(110.0).to_bits());",
                           "assert_eq!(again.bars(), 8);"])])
    lines += ["#[derive(Clone)]", f"pub struct {t} {{"]
    lines += [f"    {p.snake}: {'i32' if p.is_period else 'f32'}," for p in f.parameters]
    lines += ["    nan: NanPolicy,", "    state: StreamState,", "}", "",
              f"impl {t} {{"]
    lines += doc([f"A stream that has seen no bar, skipping gaps.", "", "# Errors", "",
                  "A parameter outside its domain, naming it."], "    ")
    lines += [f"    pub fn new({own}) -> Result<Self, Error> {{",
              f"        Self::with_nan({values}, NanPolicy::Skip)", "    }", ""]
    lines += doc(["A stream that has seen no bar, with the [`NanPolicy`] given.", "",
                  "# Errors", "", "A parameter outside its domain, naming it."], "    ")
    lines += [f"    pub fn with_nan({own}, nan: NanPolicy) -> Result<Self, Error> {{",
              f'        let {tuple_pattern(f)} = {s}_parameters("{t}", {call_values(f)})?;',
              f"        Ok({t} {{ {values}, nan, state: Self::initial({values}, nan)? }})",
              "    }", "",
              f"    fn initial({', '.join(f'{p.snake}: ' + ('i32' if p.is_period else 'f32') for p in f.parameters)}, nan: NanPolicy) -> Result<StreamState, Error> {{",
              "        // SAFETY: the pointer is to a live stream state, the only memory written.",
              f"        StreamState::new(|state| unsafe {{ sys::{name}StreamInit(state, {values}) }}, nan)",
              "    }", ""]
    lines += doc(["Commits bar `x` and returns its value (NaN where the filter leaves it "
                  "unwritten, and for a gap)."], "    ")
    lines += ["    #[inline]", "    pub fn update(&mut self, x: f32) -> f32 {", "        self.state.update(x)", "    }", ""]
    lines += doc(["The value that [`update`](Self::update) would give for `x` now, committing "
                  "nothing: for the bar still forming."], "    ")
    lines += ["    #[inline]", "    pub fn peek(&self, x: f32) -> f32 {", "        self.state.peek(x)", "    }", ""]
    lines += doc(["Commits `input` in order, writing each bar's value into `output`, which must "
                  "be as long: the same as [`update`](Self::update) on each bar in turn.", "",
                  "# Errors", "", "An `output` of another length than `input`."], "    ")
    lines += ["    pub fn update_many(&mut self, input: &[f32], output: &mut [f32]) -> Result<(), Error> {",
              "        self.state.update_many(input, output)", "    }", ""]
    lines += doc(["Makes this a stream that has seen no bar, with its parameters and NaN policy."], "    ")
    lines += ["    pub fn reset(&mut self) {",
              f"        if let Ok(state) = Self::initial({self_values}, self.nan) {{",
              "            self.state = state;", "        }", "    }", ""]
    lines += doc(["The bars committed so far (gaps skipped not counted)."], "    ")
    lines += ["    pub fn bars(&self) -> u64 {", "        self.state.bars()", "    }", ""]
    lines += doc(["What a NaN bar does in this stream."], "    ")
    lines += ["    pub fn nan_policy(&self) -> NanPolicy {", "        self.state.nan_policy()", "    }", ""]
    for p in f.parameters:
        lines += doc([f"The `{p.snake}` it was made with."], "    ")
        lines += [f"    pub fn {p.snake}(&self) -> {'i32' if p.is_period else 'f32'} {{",
                  f"        self.{p.snake}", "    }", ""]
    lines += doc(["The saved form of the stream: bytes that [`restore`](Self::restore) takes "
                  "back, in this or another process of the same library version and platform.",
                  "", "# Errors", "", "Only if the library refuses its own state."], "    ")
    lines += ["    pub fn save(&self) -> Result<Vec<u8>, Error> {", "        self.state.save()", "    }", ""]
    lines += doc(["Gives this stream the state saved in `bytes`, which must be of this filter, "
                  "its parameters and its NaN policy.", "", "# Errors", "",
                  "[`Error::Saved`] for bytes that are damaged, of the wrong size, or of another "
                  "version, platform, filter, parameters or policy; the stream is left as it was."],
                 "    ")
    lines += ["    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {",
              "        self.state.restore(bytes)", "    }", "}", ""]
    return lines


def bank_type(f: Filter) -> list[str]:
    s, name = f.snake, f.name
    t, stream = f"{name}Bank", f"{name}Stream"
    slices = ", ".join(f"{plural(p)}: {slice_type(p)}" for p in f.parameters)
    names = ", ".join(plural(p) for p in f.parameters)
    first = plural(f.parameters[0])
    example_slices = ", ".join(f"&[{typical(p)}; 3]" for p in f.parameters)
    lines = doc([f"The {name} streams of many symbols, moved on by one tick in one call, side by "
                 "side in the vector lanes: symbol `s` gives, bit for bit, what a "
                 f"[`{stream}`] gives on the bars of the ticks it was present in. Gaps are "
                 "skipped by default.",
                 *example([f"use seriesfilters::{t};", "",
                           f"let mut bank = {t}::new({example_slices})?;",
                           "let values = bank.update(&[100.0, 50.0, 10.0], None)?;",
                           "assert_eq!(values.len(), 3);",
                           "let later = bank.update(&[101.0, 0.0, 11.0], Some(&[true, false, true]))?;",
                           "assert!(later[1].is_nan()); // symbol 1 was absent",
                           "assert_eq!(bank.bars(1)?, 1);",
                           "assert!(bank.update(&[1.0], None).is_err()); // one bar per symbol"])])
    lines += ["#[derive(Clone)]", f"pub struct {t} {{"]
    lines += [f"    {plural(p)}: Vec<{'i32' if p.is_period else 'f32'}>," for p in f.parameters]
    lines += ["    memory: BankMemory,", "}", "", f"impl {t} {{"]
    lines += doc(["A bank of one symbol per element of the parameters' slices (which must be as "
                  "long as each other), none of which has seen a bar; gaps are skipped.", "",
                  "# Errors", "", "Empty or unequal slices, or an element outside its domain, "
                  "naming it."], "    ")
    lines += [f"    pub fn new({slices}) -> Result<Self, Error> {{",
              f"        Self::with_nan({names}, NanPolicy::Skip)", "    }", ""]
    lines += doc(["A bank with the [`NanPolicy`] given.", "", "# Errors", "", "As [`new`](Self::new)."], "    ")
    lines += [f"    pub fn with_nan({slices}, nan: NanPolicy) -> Result<Self, Error> {{",
              f'        {s}_slices("{t}", {first}.len(), {names})?;',
              "        let memory = BankMemory::new(",
              f"            {first}.len(),",
              "            // SAFETY: takes any count and touches no memory.",
              f"            |symbols| unsafe {{ sys::{name}BankBytes(symbols) }},",
              "            // SAFETY: the memory holds the bytes BankBytes gave, aligned as the library",
              "            // needs, and every parameter slice one element per symbol.",
              f"            |bank, symbols| unsafe {{ sys::{name}BankInit(bank, symbols, "
              + ", ".join(f"{n}.as_ptr()" for n in names.split(", ")) + ") },",
              "            nan,", "        )?;",
              f"        Ok({t} {{ " + ", ".join(f"{n}: {n}.to_vec()" for n in names.split(", "))
              + ", memory })", "    }", ""]
    lines += doc(["The number of symbols."], "    ")
    lines += ["    pub fn symbols(&self) -> usize {", "        self.memory.symbols()", "    }", ""]
    lines += doc(["One tick: `bars[s]` is symbol `s`'s bar; `present` (`None`: all present) "
                  "marks the symbols that have one, the others keeping their state. Returns each "
                  "symbol's value, NaN where none is stored (absent, a gap, or unwritten).", "",
                  "# Errors", "", "`bars` or `present` not one element per symbol."], "    ")
    lines += ["    pub fn update(&mut self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {",
              "        let mut values = vec![f32::NAN; self.symbols()];",
              "        self.memory.update(bars, present, &mut values)?;",
              "        Ok(values)", "    }", ""]
    lines += doc(["[`update`](Self::update) into `values` (one per symbol), without allocating; "
                  "returns the number of values stored.", "", "# Errors", "",
                  "A slice that is not one element per symbol."], "    ")
    lines += ["    pub fn update_into(&mut self, bars: &[f32], present: Option<&[bool]>, values: &mut [f32]) -> Result<usize, Error> {",
              "        self.memory.update(bars, present, values)", "    }", ""]
    lines += doc(["What [`update`](Self::update) would give for the tick, committing nothing.", "",
                  "# Errors", "", "As [`update`](Self::update)."], "    ")
    lines += ["    pub fn peek(&self, bars: &[f32], present: Option<&[bool]>) -> Result<Vec<f32>, Error> {",
              "        let mut values = vec![f32::NAN; self.symbols()];",
              "        self.memory.peek(bars, present, &mut values)?;",
              "        Ok(values)", "    }", ""]
    lines += doc(["Makes symbol `symbol` a filter that has seen no bar, with its parameters.", "",
                  "# Errors", "", "A symbol outside the bank."], "    ")
    lines += ["    pub fn reset(&mut self, symbol: usize) -> Result<(), Error> {",
              "        self.memory.reset(symbol)", "    }", ""]
    lines += doc(["The bars symbol `symbol` has seen.", "", "# Errors", "", "A symbol outside the bank."], "    ")
    lines += ["    pub fn bars(&self, symbol: usize) -> Result<u64, Error> {",
              "        self.memory.bars(symbol)", "    }", ""]
    lines += doc(["What a NaN bar does in this bank."], "    ")
    lines += ["    pub fn nan_policy(&self) -> NanPolicy {", "        self.memory.nan_policy()", "    }", ""]
    lines += doc(["Symbol `symbol` as a stream of its own: the same parameters, state and NaN "
                  "policy, going on as the symbol would.", "", "# Errors", "",
                  "A symbol outside the bank."], "    ")
    lines += [f"    pub fn stream(&self, symbol: usize) -> Result<{stream}, Error> {{",
              "        let state = StreamState::from_raw(self.memory.get_stream(symbol)?);",
              f"        Ok({stream} {{ " + ", ".join(f"{p.snake}: self.{plural(p)}[symbol]" for p in f.parameters)
              + ", nan: self.nan_policy(), state })", "    }", ""]
    lines += doc(["Gives symbol `symbol` the stream's state and parameters (the bank keeps its own "
                  "NaN policy).", "", "# Errors", "", "A symbol outside the bank."], "    ")
    lines += [f"    pub fn set_stream(&mut self, symbol: usize, stream: &{stream}) -> Result<(), Error> {{",
              "        self.memory.set_stream(symbol, stream.state.raw())?;"]
    lines += [f"        self.{plural(p)}[symbol] = stream.{p.snake};" for p in f.parameters]
    lines += ["        Ok(())", "    }", ""]
    lines += doc(["The saved form of the bank, which [`restore`](Self::restore) takes back.", "",
                  "# Errors", "", "Only if the library refuses its own bank."], "    ")
    lines += ["    pub fn save(&self) -> Result<Vec<u8>, Error> {", "        self.memory.save()", "    }", ""]
    lines += doc(["Gives the bank the state saved in `bytes`, which must be of this filter, "
                  "number of symbols, parameters and NaN policy.", "", "# Errors", "",
                  "[`Error::Saved`] for bytes it refuses; the bank is left as it was."], "    ")
    lines += ["    pub fn restore(&mut self, bytes: &[u8]) -> Result<(), Error> {",
              "        self.memory.restore(bytes)", "    }", "}", ""]
    return lines


def safe_file(catalogue: Catalogue) -> Generated:
    lines = [generated_note("//"),
             "// Every filter's functions, stream and bank, in listing order.", "",
             "use seriesfilters_sys as sys;", "",
             "use crate::bank::BankMemory;",
             "use crate::series::{self, Unwritten};",
             "use crate::stream::StreamState;",
             "use crate::{check, response, settling, Error, Lanes, NanPolicy, Response};", ""]
    lines += ["/// The filters' names, in the order every listing shows them, as the C exports "
              "name them.", "pub const FILTER_NAMES: &[&str] = &["]
    lines += [f'    "{f.name}",' for f in catalogue.filters]
    lines += ["];", ""]
    for f in catalogue.filters:
        lines += [f"// ---- {f.name} ----", ""]
        lines += checker(f) + slices_checker(f)
        lines += series_functions(f) + many_function(f) + analysis_functions(f)
        lines += stream_type(f) + bank_type(f)
    return Generated(SAFE_FILE, "\n".join(lines))


def versions(catalogue: Catalogue) -> list[Block]:
    version = ".".join(str(catalogue.constant(f"SERIESFILTERS_VERSION_{part}"))
                       for part in ("MAJOR", "MINOR", "PATCH"))
    return [
        Block("rust/seriesfilters-sys/Cargo.toml", "version", f'version = "{version}"\n'),
        Block("rust/seriesfilters/Cargo.toml", "version", f'version = "{version}"\n'),
        Block("rust/seriesfilters/Cargo.toml", "sys-dependency",
              f'seriesfilters-sys = {{ path = "../seriesfilters-sys", version = "={version}" }}\n'),
    ]


def bit_table_block(catalogue: Catalogue) -> Block:
    """The filters of the -sys crate's bit table program, each export with its parameters."""
    # The C table takes each parameter name's typical value from the first export, by ordinal,
    # that has it (TypicalOfName in tests/support/export_calls.h); the same here, so that the
    # two tables agree should two exports give one name different typical values.
    typical_of = {}
    for f in catalogue.by_ordinal:
        for p in f.parameters:
            typical_of.setdefault(p.name, p.typical)
    lines = []
    for f in catalogue.filters:
        names = ", ".join(f'"{p.name}"' for p in f.parameters)
        values = ", ".join(f"Value::{'Period' if p.is_period else 'Factor'}"
                           f"({rust_number(typical_of[p.name], p.is_period)})" for p in f.parameters)
        arguments = ", ".join(f"{'period' if p.is_period else 'factor'}(v, {k})"
                              for k, p in enumerate(f.parameters))
        lines += ["        Filter {", f'            name: "{f.name}",',
                  f"            parameters: &[{names}],",
                  f"            typical: vec![{values}],",
                  "            // SAFETY: y is as long as x, whose length is passed.",
                  f"            call: |x, v, y| unsafe {{ sys::{f.name}(x.as_ptr(), {arguments}, "
                  "x.len() as i32, y.as_mut_ptr()) },",
                  "        },"]
    return Block("rust/seriesfilters-sys/examples/bit_table.rs", "bit-table-filters",
                 "\n".join(lines) + "\n")


def test_cases(catalogue: Catalogue) -> Generated:
    """The safe crate's tests' table of filters: each through the safe API with any parameters,
    and with its typical ones through the raw export, its stream, its bank and many series."""
    lines = [generated_note("//"), "// Every filter, in listing order, for the tests.", "",
             "use seriesfilters::*;", "use seriesfilters::sys;", "",
             "/// A parameter: its name, whether it is a period, and its domain.",
             "pub struct Parameter {", "    pub name: &'static str,", "    pub is_period: bool,",
             "    pub low: Option<f64>,", "    pub high: Option<f64>,", "}", "",
             "/// One filter: every form of it, the parameters given as f64 or typical.",
             "pub struct Case {", "    pub name: &'static str,",
             "    pub parameters: &'static [Parameter],", "    pub typical: &'static [f64],",
             "    pub safe: fn(&[f32], &[f64], NanPolicy) -> Result<Vec<f32>, Error>,",
             "    pub into: fn(&[f32], NanPolicy, &mut [f32]) -> Result<(), Error>,",
             "    pub raw: fn(&[f32], NanPolicy, &mut [f32]),",
             "    pub stream: fn(&[f32], NanPolicy, usize) -> Result<Vec<f32>, Error>,",
             "    pub bank: fn(&[Vec<f32>], &[Vec<bool>], NanPolicy) -> Result<Vec<Vec<f32>>, Error>,",
             "    pub many: fn(&[Vec<f32>], NanPolicy) -> Result<Vec<Vec<f32>>, Error>,",
             "    pub settling: fn(&[f64]) -> Result<u32, Error>,",
             "    pub raw_settling: fn() -> i32,", "}", "",
             "#[rustfmt::skip]", "pub fn cases() -> Vec<Case> {", "    vec!["]
    for f in catalogue.filters:
        s = f.snake
        params = "".join(
            f'Parameter {{ name: "{p.snake}", is_period: {"true" if p.is_period else "false"}, '
            f"low: {bound(p.domain[0] if p.domain[0] is None else float(p.domain[0]), False)}, "
            f"high: {bound(p.domain[1] if p.domain[1] is None else float(p.domain[1]), False)} }}, "
            for p in f.parameters)
        given = ", ".join(f"v[{k}] as i64" if p.is_period else f"v[{k}]"
                          for k, p in enumerate(f.parameters))
        typ = ", ".join(typical(p) for p in f.parameters)
        slices = ", ".join(f"&vec![{typical(p)}; n]" for p in f.parameters)
        lines += ["        Case {", f'            name: "{f.name}",',
                  f"            parameters: &[{params}],",
                  "            typical: &[" + ", ".join(rust_number(float(p.typical), False) for p in f.parameters) + "],",
                  f"            safe: |x, v, nan| {s}_with(x, {given}, nan),",
                  f"            into: |x, nan, y| {s}_into(x, {typ}, nan, y),",
                  "            // SAFETY: y is as long as x.",
                  "            raw: |x, nan, y| unsafe { match nan {",
                  f"                NanPolicy::Skip => sys::{f.name}SkipNaN(x.as_ptr(), {typ}, x.len() as i32, y.as_mut_ptr()),",
                  f"                _ => sys::{f.name}(x.as_ptr(), {typ}, x.len() as i32, y.as_mut_ptr()),",
                  "            } },",
                  "            stream: |x, nan, saved_at| {",
                  f"                let mut stream = {f.name}Stream::with_nan({typ}, nan)?;",
                  "                let mut values = Vec::new();",
                  "                for (i, &bar) in x.iter().enumerate() {",
                  "                    if i == saved_at {",
                  "                        let saved = stream.save()?;",
                  f"                        stream = {f.name}Stream::with_nan({typ}, nan)?;",
                  "                        stream.restore(&saved)?;",
                  "                    }",
                  "                    let peeked = stream.peek(bar);",
                  "                    let value = stream.update(bar);",
                  "                    assert_eq!(peeked.to_bits(), value.to_bits(), \"peek and update differ\");",
                  "                    values.push(value);",
                  "                }",
                  "                Ok(values)",
                  "            },",
                  "            bank: |ticks, present, nan| {",
                  "                let n = ticks[0].len();",
                  f"                let mut bank = {f.name}Bank::with_nan({slices}, nan)?;",
                  "                ticks.iter().zip(present).map(|(bars, present)| bank.update(bars, Some(present))).collect()",
                  "            },",
                  "            many: |series, nan| {",
                  "                let n = series.len();",
                  f"                {s}_many(series, {slices}, nan)",
                  "            },",
                  f"            settling: |v| {s}_settling_bars({given}, 0.01),",
                  "            // SAFETY: takes numbers only.",
                  f"            raw_settling: || unsafe {{ sys::{f.name}SettlingBars({typ}, 0.01) }},",
                  "        },"]
    lines += ["    ]", "}", ""]
    return Generated("rust/seriesfilters/tests/support/filters.rs", "\n".join(lines))


def outputs(catalogue: Catalogue):
    yield test_cases(catalogue)
    yield sys_file(catalogue)
    yield bit_table_block(catalogue)
    yield safe_file(catalogue)
    yield from versions(catalogue)
