// The package's code: the compiled library's functions made into JavaScript functions, stream
// classes and bank classes, one of each per entry of the catalogue, and the catalogue's analysis
// functions (settlingBars, response). tools/build_package.mjs puts this file into each build (ES
// module, CommonJS, script tag) and calls createSeriesFilters once with the module and the
// catalogue embedded beside it. Every value comes from the compiled library: this code checks
// arguments, copies series into the module's memory and back, and keeps each stream's and each
// bank's state in the module's memory.
//
// Written in ES2020, so that no bundler has to rewrite it for an older target.
function createSeriesFilters(moduleBase64, entries, version) {
  "use strict";

  const PAGE = 65536;
  const STATE_BYTES = 256; // a stream's state: SERIESFILTERS_STREAM_BYTES
  const SAVED_BYTES = 308; // a saved stream: SERIESFILTERS_SAVED_STREAM_BYTES
  const ALIGNMENT = 64; // of a bank, and of every region this code takes
  const WRITTEN = 1;
  const UNWRITTEN = 0;
  const BAD_STATE = -1;
  const BANK_BUSY = -9; // a bank call while another is in progress on the same bank
  const RESTORED = 0;
  const SAVED_WRONG_SIZE = -2;
  const SAVED_OTHER_FILTER = -6;
  const SAVED_OTHER_PARAMETERS = -7;
  // The statuses of <Name>SettlingBars where no figure says how fast the filter settles.
  const NEVER_SETTLES = -9;
  const STOPS_SHORT = -10;
  const HARDLY_MOVES = -11;
  // The NaN policies by name, as the library numbers them; "skip" is the package's default.
  const POLICIES = Object.freeze({ propagate: 0, skip: 1 });
  const POLICY_NAMES = ["propagate", "skip"];
  const DEFAULT_POLICY = "skip";
  const SKIP = POLICIES.skip;
  // The longest series of a whole-series call: input and output, 2 GiB in all, fit the 4 GiB
  // that a 32-bit WebAssembly memory can hold.
  const MAX_LENGTH = 2 ** 28;
  // updateMany feeds the module this many bars at a time (a stream takes a history in chunks of
  // any size, with the same bits), so that a long history does not grow the memory for good.
  const CHUNK = 1 << 20;

  const api = {};
  let library = null; // the module's exports, once it is instantiated
  let loadError = null;
  let memory = null;
  let u8 = null; // views of the memory, made again whenever it grows
  let i32 = null;
  let f32 = null;
  let f64 = null;
  let valueAddress = 0; // where the module stores a stream's value
  let valueIndex = 0; // the same as an index of f32
  let probeAddress = 0; // a state block for working out why a saved state was refused
  let streamUpdate = null;
  let streamPeek = null;

  // ---- Arguments ----

  function describe(value) {
    if (value === null || value === undefined) return String(value);
    if (Array.isArray(value)) return "an array";
    const type =
      typeof value === "object"
        ? (value.constructor && value.constructor.name) || "object"
        : typeof value;
    return `${/^[aeiouAEIOU]/.test(type) ? "an" : "a"} ${type}`;
  }

  // Typed arrays are told by their tag, which holds for those of another realm (a frame, a vm
  // context) too.
  const tagOf = (value) => Object.prototype.toString.call(value).slice(8, -1);
  const isFloat32Array = (value) => ArrayBuffer.isView(value) && tagOf(value) === "Float32Array";
  const isFloat64Array = (value) => ArrayBuffer.isView(value) && tagOf(value) === "Float64Array";
  const isTypedArray = (value) => ArrayBuffer.isView(value) && tagOf(value) !== "DataView";
  // An options object: a plain object, not an array, typed array or other value.
  const isOptions = (value) =>
    value !== null &&
    typeof value === "object" &&
    !Array.isArray(value) &&
    !ArrayBuffer.isView(value) &&
    tagOf(value) === "Object";

  function checkSeries(caller, series, what = "series") {
    if (isFloat32Array(series) || isFloat64Array(series)) return series;
    if (!Array.isArray(series)) {
      throw new TypeError(
        `${caller}: ${what} must be a Float32Array, a Float64Array or an array of numbers, ` +
          `not ${describe(series)}`,
      );
    }
    for (let i = 0; i < series.length; ++i) {
      if (typeof series[i] !== "number") {
        throw new TypeError(
          `${caller}: ${what}[${i}] must be a number, not ${describe(series[i])}`,
        );
      }
    }
    return series;
  }

  // "1 element", "2 elements": a count and its noun.
  const counted = (n, noun) => `${n} ${noun}${n === 1 ? "" : "s"}`;

  // The range a domain [low, high] (null: unbounded) allows, in words.
  function rangeText([low, high]) {
    if (high === null) return `at least ${low}`;
    if (low === null) return `at most ${high}`;
    return `from ${low} to ${high}`;
  }

  // A period must be an integer of 32 bits and a factor a number finite as a float32, and each
  // must lie in its parameter's domain from the catalogue; a factor is checked as the float32 the
  // library receives.
  function checkValue(caller, filter, i, value, what) {
    if (typeof value !== "number") {
      throw new TypeError(`${caller}: ${what} must be a number, not ${describe(value)}`);
    }
    const info = filter.parameterInfo[i];
    let given = value;
    if (info.kind === "period") {
      if (!(Number.isInteger(value) && (value | 0) === value)) {
        throw new RangeError(`${caller}: ${what} must be an integer of 32 bits, not ${value}`);
      }
    } else {
      given = Math.fround(value);
      if (!Number.isFinite(given)) {
        throw new RangeError(
          `${caller}: ${what} must be a number that is finite as a float32 (up to about ` +
            `3.4e38 in size), not ${value}`,
        );
      }
    }
    const [low, high] = info.domain;
    if ((low !== null && given < low) || (high !== null && given > high)) {
      throw new RangeError(`${caller}: ${what} must be ${rangeText(info.domain)}, got ${value}`);
    }
  }

  // The parameters of `filter` from `values`, in the catalogue's order, checked.
  function checkParameters(caller, filter, values) {
    const names = filter.parameters;
    if (values.length < names.length) {
      throw new TypeError(`${caller}: expected ${names.join(", ")}, got ${values.length} of them`);
    }
    const checked = new Array(names.length);
    for (let i = 0; i < names.length; ++i) {
      checkValue(caller, filter, i, values[i], names[i]);
      checked[i] = values[i];
    }
    return checked;
  }

  // The options object `options` (undefined for none), with no key outside `accepted`.
  function checkOptions(caller, options, accepted) {
    if (options === undefined) return {};
    if (!isOptions(options)) {
      throw new TypeError(
        `${caller}: the options must be an object (${accepted.join(", ")}), not ${describe(options)}`,
      );
    }
    for (const key of Object.keys(options)) {
      if (!accepted.includes(key)) {
        throw new TypeError(
          `${caller}: unknown option ${key}; the options are ${accepted.join(", ")}`,
        );
      }
    }
    return options;
  }

  // The library's number for the policy that options.nan names.
  function policyOf(caller, options) {
    const name = options.nan === undefined ? DEFAULT_POLICY : options.nan;
    if (typeof name === "string" && Object.prototype.hasOwnProperty.call(POLICIES, name)) {
      return POLICIES[name];
    }
    const Type = typeof name === "string" ? RangeError : TypeError;
    const given = typeof name === "string" ? JSON.stringify(name) : describe(name);
    throw new Type(`${caller}: nan must be "skip" or "propagate", not ${given}`);
  }

  // `out` checked: a Float32Array of `length` elements, or undefined for a new result.
  function checkOutput(caller, out, length, what = `the series ${counted(length, "element")}`) {
    if (out === undefined) return undefined;
    if (!isFloat32Array(out)) {
      throw new TypeError(`${caller}: out must be a Float32Array, not ${describe(out)}`);
    }
    if (out.length !== length) {
      throw new RangeError(`${caller}: out has ${counted(out.length, "element")}, ${what}`);
    }
    return out;
  }

  function checkLength(caller, length) {
    if (length > MAX_LENGTH) {
      throw new RangeError(
        `${caller}: the series has ${counted(length, "element")}; a whole-series call takes at most ` +
          `${MAX_LENGTH} (2^28). A stream's updateMany takes a history of any length.`,
      );
    }
  }

  function need(caller) {
    if (library) return library;
    if (loadError) {
      throw new Error(
        `${caller}: the WebAssembly module could not be loaded: ${loadError.message}`,
      );
    }
    throw new Error(`${caller}: the WebAssembly module is still loading; await ready() first`);
  }

  // The bytes of any typed array, DataView or ArrayBuffer, whatever its offset in its buffer.
  function bytesOf(value) {
    if (tagOf(value) === "ArrayBuffer" || tagOf(value) === "SharedArrayBuffer")
      return new Uint8Array(value);
    if (ArrayBuffer.isView(value))
      return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    return null;
  }

  // ---- The module's memory ----
  //
  // The library never allocates, so every byte past the module's own belongs to this code:
  // regions (pages of stream states, banks) from the front, and after them a scratch tail up to
  // the end of the memory, into which each call copies its series. A region is taken from the
  // first free one that fits, or from the front of the tail; the tail grows at the end. Nothing
  // ever moves, and the memory never shrinks (WebAssembly cannot).

  let tailStart = 0; // the end of the regions: the scratch starts here
  const freeRegions = []; // [start, bytes] in address order, apart, none ending at tailStart
  const freeStates = [];
  let liveStreams = 0;
  let liveBanks = 0;

  function refreshViews() {
    u8 = new Uint8Array(memory.buffer);
    i32 = new Int32Array(memory.buffer);
    f32 = new Float32Array(memory.buffer);
    f64 = new Float64Array(memory.buffer);
  }

  function grow(caller, bytes, what) {
    const pages = Math.ceil(bytes / PAGE);
    try {
      memory.grow(pages);
    } catch (error) {
      throw new RangeError(
        `${caller}: ${what} needs ${pages * PAGE} bytes more of WebAssembly memory (it has ` +
          `${memory.buffer.byteLength}), which the engine refuses: ${error.message}`,
      );
    }
    refreshViews();
  }

  const roundUp = (bytes) => Math.ceil(bytes / ALIGNMENT) * ALIGNMENT;

  // The address of `bytes` bytes of scratch, aligned to 64, valid until the next call.
  function scratch(caller, bytes, what) {
    const free = memory.buffer.byteLength - tailStart;
    if (free < bytes) grow(caller, bytes - free, what);
    return tailStart;
  }

  // A region of `bytes` bytes (rounded up to 64), zeroed, aligned to 64.
  function takeRegion(caller, bytes, what) {
    const size = roundUp(bytes);
    for (let i = 0; i < freeRegions.length; ++i) {
      const region = freeRegions[i];
      if (region[1] < size) continue;
      const start = region[0];
      if (region[1] === size) freeRegions.splice(i, 1);
      else {
        region[0] += size;
        region[1] -= size;
      }
      return start;
    }
    scratch(caller, size, what);
    const start = tailStart;
    tailStart += size;
    u8.fill(0, start, start + size); // the scratch's last contents
    return start;
  }

  function giveRegionBack(start, bytes) {
    const size = roundUp(bytes);
    u8.fill(0, start, start + size);
    let i = 0;
    while (i < freeRegions.length && freeRegions[i][0] < start) ++i;
    freeRegions.splice(i, 0, [start, size]);
    const next = freeRegions[i + 1];
    if (next && start + size === next[0]) {
      freeRegions[i][1] += next[1];
      freeRegions.splice(i + 1, 1);
    }
    const previous = freeRegions[i - 1];
    if (previous && previous[0] + previous[1] === start) {
      previous[1] += freeRegions[i][1];
      freeRegions.splice(i, 1);
    }
    const last = freeRegions[freeRegions.length - 1];
    if (last[0] + last[1] === tailStart) {
      tailStart = last[0];
      freeRegions.pop();
    }
  }

  function takeState(caller) {
    if (freeStates.length === 0) {
      const page = takeRegion(caller, PAGE, "a new stream");
      for (let address = page + PAGE - STATE_BYTES; address >= page; address -= STATE_BYTES) {
        freeStates.push(address);
      }
    }
    return freeStates.pop();
  }

  function giveStateBack(address) {
    u8.fill(0, address, address + STATE_BYTES);
    freeStates.push(address);
  }

  // Streams and banks that are dropped without free() give their memory back when they are
  // collected.
  const hasRegistry = typeof FinalizationRegistry === "function";
  const streamRegistry = hasRegistry
    ? new FinalizationRegistry((address) => {
        --liveStreams;
        giveStateBack(address);
      })
    : null;
  const bankRegistry = hasRegistry
    ? new FinalizationRegistry(([start, bytes]) => {
        --liveBanks;
        giveRegionBack(start, bytes);
      })
    : null;

  // Copies `count` elements of `from` (a typed array or an array of numbers), from `start` on,
  // into the memory at `address`, rounded to float32 as a Float32Array rounds them.
  function copyIn(from, start, count, address) {
    if (start === 0 && count === from.length) {
      f32.set(from, address / 4);
    } else if (Array.isArray(from)) {
      const base = address / 4 - start;
      for (let i = start; i < start + count; ++i) f32[base + i] = from[i];
    } else {
      f32.set(from.subarray(start, start + count), address / 4);
    }
  }

  // What a status of the module's streams and banks means, in the library's words.
  const statusTexts = new Map();
  const bankStatusTexts = new Map();
  function textOf(texts, status, of) {
    let text = texts.get(status);
    if (text === undefined) {
      const at = of(status);
      text = String.fromCharCode(...u8.subarray(at, u8.indexOf(0, at)));
      texts.set(status, text);
    }
    return text;
  }
  const statusText = (status) => textOf(statusTexts, status, library.SeriesFilterStreamStatusText);
  // A module built before the library had bank texts words them as a stream's (whose size
  // text is a stream's).
  const bankStatusText = (status) => {
    if (library.SeriesFilterBankStatusText) {
      return textOf(bankStatusTexts, status, library.SeriesFilterBankStatusText);
    }
    if (status === SAVED_WRONG_SIZE) return "the saved bank is not of this bank's size";
    return statusText(status).replace("saved stream", "saved bank");
  };

  // ---- Whole series ----

  function makeFunction(filter) {
    const caller = filter.jsName;
    const count = filter.parameters.length;
    const skipName = `${filter.name}SkipNaN`;
    const made = {
      [caller](series, ...rest) {
        const lib = need(caller);
        const input = checkSeries(caller, series);
        const parameters = checkParameters(caller, filter, rest);
        const n = input.length;
        checkLength(caller, n);
        // After the parameters: out, options, or out and then options.
        let out = rest[count];
        let given = rest[count + 1];
        if (given === undefined && isOptions(out)) {
          given = out;
          out = undefined;
        }
        const options = checkOptions(caller, given, ["nan", "out"]);
        if (options.out !== undefined) {
          if (out !== undefined) throw new TypeError(`${caller}: out is given twice`);
          out = options.out;
        }
        checkOutput(caller, out, n);
        const skip = policyOf(caller, options) === SKIP;
        const start = scratch(caller, 8 * n, `a series of ${counted(n, "element")}`);
        const output = start / 4 + n; // as an index of f32
        copyIn(input, 0, n, start);
        // Unwritten elements (gaps included) keep out's bits, or are NaN in a new result.
        if (out) f32.set(out, output);
        else f32.fill(NaN, output, output + n);
        lib[skip ? skipName : filter.name](start, ...parameters, n, 4 * output);
        if (!out) return f32.slice(output, output + n);
        out.set(f32.subarray(output, output + n));
        return out;
      },
    };
    return made[caller];
  }

  // ---- Streams ----

  const ADDRESS = Symbol("state address");
  const FILTER = Symbol("filter");
  const MAKING = Symbol("making a stream or a bank");

  // Throws for a stream whose call the module refused with `status`: a freed one, or one whose
  // bytes no initialiser of this build made.
  function fail(stream, status = BAD_STATE) {
    if (stream[ADDRESS] === 0) throw new Error(`${stream.name}: the stream was freed`);
    const text = statusText(Number(status)) || `the module refuses the call (status ${status})`;
    throw new Error(`${stream.name}: ${text}`);
  }

  function checkBar(stream, x) {
    if (typeof x !== "number") {
      throw new TypeError(`${stream.name}: x must be a number, not ${describe(x)}`);
    }
  }

  function liveAddress(stream) {
    const address = stream[ADDRESS];
    if (address === 0) fail(stream);
    return address;
  }

  const parameterText = (names, values) =>
    names.map((name, i) => `${name}=${values[i]}`).join(", ");

  // Why the module refused a saved stream (at `saved`) for the stream at `address`: its words,
  // and after them which filter or which policy it is of where a trial restore into the probe
  // can tell.
  function refusal(stream, address, status, saved) {
    let text = statusText(status);
    if (status === SAVED_OTHER_FILTER || status === SAVED_OTHER_PARAMETERS) {
      const detail = refusalDetail(stream, address, status, saved);
      if (detail) text += ` (${detail})`;
      u8.fill(0, probeAddress, probeAddress + STATE_BYTES);
    }
    return new RangeError(`${stream.name}: the state cannot be restored: ${text}`);
  }

  function refusalDetail(stream, address, status, saved) {
    const mine = library.SeriesFilterStreamNanPolicy(address);
    if (status === SAVED_OTHER_FILTER) {
      for (const other of filters) {
        library[`${other.name}StreamInit`](
          probeAddress,
          ...other.parameterInfo.map((p) => p.typical),
        );
        library.SeriesFilterStreamSetNanPolicy(probeAddress, mine);
        const trial = library.SeriesFilterStreamRestore(probeAddress, saved, SAVED_BYTES);
        if (trial === RESTORED || trial === SAVED_OTHER_PARAMETERS) {
          return `a ${other.streamName}'s`;
        }
      }
      return ""; // an ordinal of no filter of this build
    }
    u8.copyWithin(probeAddress, address, address + STATE_BYTES);
    library.SeriesFilterStreamSetNanPolicy(probeAddress, 1 - mine);
    if (library.SeriesFilterStreamRestore(probeAddress, saved, SAVED_BYTES) === RESTORED) {
      return (
        `it was made with nan: "${POLICY_NAMES[1 - mine]}", this stream with ` +
        `nan: "${POLICY_NAMES[mine]}"`
      );
    }
    const names = stream[FILTER].parameters;
    return `this stream's: ${parameterText(names, Object.values(stream.parameters))}`;
  }

  class Stream {
    constructor(making, filter, values) {
      if (making !== MAKING) {
        throw new TypeError(
          `Stream is the base of the stream classes (${entries[0].name}Stream and the others); ` +
            "make one of those",
        );
      }
      const caller = filter.streamName;
      const lib = need(caller);
      const parameters = checkParameters(caller, filter, values);
      const policy = policyOf(caller, checkOptions(caller, values[parameters.length], ["nan"]));
      const address = takeState(caller);
      lib[`${filter.name}StreamInit`](address, ...parameters);
      lib.SeriesFilterStreamSetNanPolicy(address, policy);
      // Not enumerable, so that a stream prints as its parameters.
      Object.defineProperty(this, ADDRESS, { value: address, writable: true });
      Object.defineProperty(this, FILTER, { value: filter });
      this.parameters = Object.freeze(
        Object.fromEntries(filter.parameters.map((name, i) => [name, parameters[i]])),
      );
      ++liveStreams;
      if (streamRegistry) streamRegistry.register(this, address, this);
    }

    /** The class's name: the filter's name and "Stream". */
    get name() {
      return this[FILTER] ? this[FILTER].streamName : "Stream";
    }

    get [Symbol.toStringTag]() {
      return this.name;
    }

    /** What a NaN bar does: "skip" (a gap) or "propagate". */
    get nan() {
      const policy = library.SeriesFilterStreamNanPolicy(liveAddress(this));
      return policy < 0 ? fail(this, policy) : POLICY_NAMES[policy];
    }

    /** Commits bar x and returns its value (NaN where the whole-series call leaves it unwritten). */
    update(x) {
      if (typeof x !== "number") checkBar(this, x);
      const status = streamUpdate(this[ADDRESS], x, valueAddress);
      if (status === WRITTEN) return f32[valueIndex];
      return status === UNWRITTEN ? NaN : fail(this, status);
    }

    /** The value update(x) would return now, without committing x. */
    peek(x) {
      if (typeof x !== "number") checkBar(this, x);
      const status = streamPeek(this[ADDRESS], x, valueAddress);
      if (status === WRITTEN) return f32[valueIndex];
      return status === UNWRITTEN ? NaN : fail(this, status);
    }

    /** Commits the bars of series in order; their values as a Float32Array, NaN where none. */
    updateMany(series, out) {
      const input = checkSeries(this.name, series);
      const n = input.length;
      const given = checkOutput(this.name, out, n);
      const address = liveAddress(this);
      const chunk = Math.min(n, CHUNK);
      const start = scratch(this.name, 8 * chunk, `a chunk of ${counted(chunk, "bar")}`);
      const output = start / 4 + chunk; // as an index of f32
      const result = given || new Float32Array(n);
      let from = 0;
      do {
        const count = Math.min(chunk, n - from);
        copyIn(input, from, count, start);
        if (given) f32.set(given.subarray(from, from + count), output);
        else f32.fill(NaN, output, output + count);
        const status = library.SeriesFilterStreamUpdateMany(address, start, count, 4 * output);
        if (status < 0) fail(this, status);
        result.set(f32.subarray(output, output + count), from);
        from += count;
      } while (from < n);
      return result;
    }

    /** An independent stream in the same state. */
    copy() {
      const address = liveAddress(this);
      const values = [MAKING, this[FILTER], Object.values(this.parameters)];
      const twin = Reflect.construct(Stream, values, this.constructor);
      u8.copyWithin(twin[ADDRESS], address, address + STATE_BYTES);
      return twin;
    }

    /** Back to the state of a new stream with the same parameters and NaN policy. */
    reset() {
      const address = liveAddress(this);
      const filter = this[FILTER];
      const policy = library.SeriesFilterStreamNanPolicy(address);
      library[`${filter.name}StreamInit`](address, ...Object.values(this.parameters));
      library.SeriesFilterStreamSetNanPolicy(address, policy);
      return this;
    }

    /** The number of bars committed (gaps skipped not counted). */
    get bars() {
      const bars = library.SeriesFilterStreamBars(liveAddress(this));
      if (bars < 0n) fail(this, bars);
      return Number(bars);
    }

    /** The saved form (308 bytes, checksummed), which restore() takes back. */
    save() {
      const address = liveAddress(this);
      const at = scratch(this.name, SAVED_BYTES, "a saved state");
      const size = library.SeriesFilterStreamSave(address, at, SAVED_BYTES);
      if (size !== SAVED_BYTES) fail(this, size);
      return u8.slice(at, at + SAVED_BYTES);
    }

    /**
     * Takes back what save() gave (any typed array, DataView or ArrayBuffer of those bytes), once
     * the module has checked it against this stream's filter, parameters and NaN policy.
     */
    restore(state) {
      const bytes = bytesOf(state);
      if (bytes === null) {
        throw new TypeError(
          `${this.name}: state must be the bytes that save() gave (a Uint8Array, a Buffer, ` +
            `another view of them or an ArrayBuffer), not ${describe(state)}`,
        );
      }
      const address = liveAddress(this);
      if (bytes.length !== SAVED_BYTES) throw refusal(this, address, SAVED_WRONG_SIZE, 0);
      const at = scratch(this.name, SAVED_BYTES, "a saved state");
      u8.set(bytes, at);
      const status = library.SeriesFilterStreamRestore(address, at, SAVED_BYTES);
      if (status === BAD_STATE) fail(this, status);
      if (status !== RESTORED) throw refusal(this, address, status, at);
      return this;
    }

    /**
     * Gives the state's memory back now, instead of when the stream is collected. Any later call
     * but free() throws.
     */
    free() {
      const address = this[ADDRESS];
      if (address === 0) return;
      this[ADDRESS] = 0;
      if (streamRegistry) streamRegistry.unregister(this);
      --liveStreams;
      giveStateBack(address);
    }
  }
  if (typeof Symbol.dispose === "symbol") Stream.prototype[Symbol.dispose] = Stream.prototype.free;

  // ---- Banks ----

  const LAYOUT = Symbol("bank layout");
  const PARAMETERS = Symbol("parameters by symbol");

  // Throws for a bank whose call the module refused with `status`: a freed bank, one that
  // another call is using (SERIESFILTERS_BANK_BUSY), or one whose bytes no initialiser made.
  function failBank(bank, status = BAD_STATE) {
    if (bank[ADDRESS] === 0) throw new Error(`${bank.name}: the bank was freed`);
    throw new Error(`${bank.name}: ${bankText(status)}`);
  }

  const bankText = (status) =>
    bankStatusText(Number(status)) || `the module refuses the call (status ${status})`;

  function liveBank(bank) {
    const address = bank[ADDRESS];
    if (address === 0) failBank(bank);
    return address;
  }

  function checkSymbol(bank, symbol) {
    if (typeof symbol !== "number") {
      throw new TypeError(`${bank.name}: symbol must be a number, not ${describe(symbol)}`);
    }
    if (!(Number.isInteger(symbol) && symbol >= 0 && symbol < bank.symbols)) {
      throw new RangeError(
        `${bank.name}: symbol must be an integer from 0 to ${bank.symbols - 1}, not ${symbol}`,
      );
    }
    return symbol;
  }

  // A bank's parameters from the constructor's arguments after `symbols`: the parameters in the
  // catalogue's order and then the options, or one object of both by name. Each parameter is a
  // number for every symbol or an array (or typed array) of one per symbol; the result holds
  // each as a Float64Array of one per symbol, as given.
  function bankParameters(caller, filter, symbols, rest) {
    const names = filter.parameters;
    let values;
    let options;
    if (isOptions(rest[0])) {
      const byName = rest[0];
      for (const key of Object.keys(byName)) {
        if (!names.includes(key) && key !== "nan") {
          throw new TypeError(
            `${caller}: unknown parameter ${key}; the parameters are ${names.join(", ")}, and ` +
              "the option nan",
          );
        }
      }
      values = names.map((name) => {
        if (byName[name] === undefined) throw new TypeError(`${caller}: ${name} is missing`);
        return byName[name];
      });
      options = { nan: byName.nan };
      if (rest.length > 1) {
        throw new TypeError(
          `${caller}: with the parameters by name, the option nan goes in the same object`,
        );
      }
    } else {
      if (rest.length < names.length) {
        throw new TypeError(
          `${caller}: expected symbols, ${names.join(", ")}, got ${rest.length + 1} of them`,
        );
      }
      values = rest.slice(0, names.length);
      options = checkOptions(caller, rest[names.length], ["nan"]);
    }
    const parameters = values.map((value, i) => {
      const each = new Float64Array(symbols);
      if (typeof value === "number") {
        checkValue(caller, filter, i, value, names[i]);
        return each.fill(value);
      }
      if (!Array.isArray(value) && !isTypedArray(value)) {
        throw new TypeError(
          `${caller}: ${names[i]} must be a number or an array of one per symbol, not ` +
            describe(value),
        );
      }
      if (value.length !== symbols) {
        throw new RangeError(
          `${caller}: ${names[i]} has ${counted(value.length, "value")}, one per symbol is ` +
            symbols,
        );
      }
      for (let s = 0; s < symbols; ++s) {
        checkValue(caller, filter, i, value[s], `${names[i]}[${s}]`);
        each[s] = value[s];
      }
      return each;
    });
    return { parameters, policy: policyOf(caller, options) };
  }

  // The bank's memory: the bank (aligned to 64) and, after it, its tick's bars, values and
  // present flags, so that a tick copies into the module and out of it and nothing else.
  function bankLayout(caller, filter, symbols) {
    const bankBytes = Number(library[`${filter.name}BankBytes`](symbols));
    if (bankBytes < 0) {
      throw new RangeError(
        `${caller}: a bank of ${counted(symbols, "symbol")} is larger than the module takes`,
      );
    }
    const bars = roundUp(bankBytes);
    const values = bars + roundUp(4 * symbols);
    const present = values + roundUp(4 * symbols);
    const bytes = present + roundUp(symbols);
    const start = takeRegion(caller, bytes, `a bank of ${counted(symbols, "symbol")}`);
    return {
      start,
      bytes,
      bars: start + bars,
      values: start + values,
      present: start + present,
    };
  }

  class Bank {
    constructor(making, filter, symbols, rest) {
      if (making !== MAKING) {
        throw new TypeError(
          `Bank is the base of the bank classes (${entries[0].name}Bank and the others); ` +
            "make one of those",
        );
      }
      const caller = filter.bankName;
      const lib = need(caller);
      if (typeof symbols !== "number") {
        throw new TypeError(`${caller}: symbols must be a number, not ${describe(symbols)}`);
      }
      if (!(Number.isInteger(symbols) && symbols >= 1 && symbols <= 0x7fffffff)) {
        throw new RangeError(
          `${caller}: symbols must be an integer from 1 to 2^31 - 1, not ${symbols}`,
        );
      }
      // Before any array of one value per symbol is made.
      const needed = Number(lib[`${filter.name}BankBytes`](symbols)) + 9 * symbols;
      if (!(needed > 0 && needed < 2 ** 32)) {
        throw new RangeError(
          `${caller}: a bank of ${counted(symbols, "symbol")} needs more than the 4 GiB a ` +
            "WebAssembly memory holds",
        );
      }
      const { parameters, policy } = bankParameters(caller, filter, symbols, rest);
      const layout = bankLayout(caller, filter, symbols);
      let status = -1;
      try {
        const at = scratch(caller, 4 * symbols * parameters.length, "a bank's parameters");
        const pointers = parameters.map((each, i) => {
          const address = at + 4 * symbols * i;
          (filter.kinds[i] === "period" ? i32 : f32).set(each, address / 4);
          return address;
        });
        status = lib[`${filter.name}BankInit`](layout.start, symbols, ...pointers);
        if (status === 0) status = lib.SeriesFilterBankSetNanPolicy(layout.start, policy);
      } finally {
        if (status !== 0) giveRegionBack(layout.start, layout.bytes);
      }
      if (status !== 0) throw new Error(`${caller}: ${bankText(status)}`);
      Object.defineProperty(this, ADDRESS, { value: layout.start, writable: true });
      Object.defineProperty(this, FILTER, { value: filter });
      Object.defineProperty(this, LAYOUT, { value: layout });
      Object.defineProperty(this, PARAMETERS, { value: parameters });
      /** The number of symbols. */
      Object.defineProperty(this, "symbols", { value: symbols, enumerable: true });
      ++liveBanks;
      if (bankRegistry) bankRegistry.register(this, [layout.start, layout.bytes], this);
    }

    /** The class's name: the filter's name and "Bank". */
    get name() {
      return this[FILTER] ? this[FILTER].bankName : "Bank";
    }

    get [Symbol.toStringTag]() {
      return this.name;
    }

    /** What a NaN bar does: "skip" (the symbol is absent from the tick) or "propagate". */
    get nan() {
      const policy = library.SeriesFilterBankNanPolicy(liveBank(this));
      return policy < 0 ? failBank(this, policy) : POLICY_NAMES[policy];
    }

    /** Each parameter's values, one per symbol, by name (copies). */
    get parameters() {
      const names = this[FILTER].parameters;
      return Object.fromEntries(names.map((name, i) => [name, this[PARAMETERS][i].slice()]));
    }

    /** The parameters of one symbol, by name, as a stream has them. */
    parametersOf(symbol) {
      checkSymbol(this, symbol);
      const names = this[FILTER].parameters;
      return Object.freeze(
        Object.fromEntries(names.map((name, i) => [name, this[PARAMETERS][i][symbol]])),
      );
    }

    /**
     * One tick: bars[s] is symbol s's bar; present (optional) marks the symbols that have one.
     * Returns each symbol's value, NaN where none; into out when it is given.
     */
    update(bars, present, out) {
      return tick(this, library.SeriesFilterBankUpdate, bars, present, out);
    }

    /** The values update() would give for the tick, committing nothing. */
    peek(bars, present, out) {
      return tick(this, library.SeriesFilterBankPeek, bars, present, out);
    }

    /** Makes a symbol a filter that has seen no bar, with its parameters. */
    reset(symbol) {
      const address = liveBank(this);
      const status = library.SeriesFilterBankReset(address, checkSymbol(this, symbol));
      if (status < 0) failBank(this, status);
      return this;
    }

    /** The bars a symbol has seen. */
    bars(symbol) {
      const address = liveBank(this);
      const bars = library.SeriesFilterBankBars(address, checkSymbol(this, symbol));
      if (bars < 0n) failBank(this, bars);
      return Number(bars);
    }

    /** A new stream of the filter, in the symbol's state, with its parameters and the bank's policy. */
    getStream(symbol) {
      const address = liveBank(this);
      checkSymbol(this, symbol);
      const filter = this[FILTER];
      const values = filter.parameters.map((_, i) => this[PARAMETERS][i][symbol]);
      const nan = this.nan;
      const stream = new Stream(MAKING, filter, [...values, { nan }]);
      const status = library.SeriesFilterBankGetStream(address, symbol, stream[ADDRESS]);
      if (status < 0) {
        stream.free();
        failBank(this, status);
      }
      library.SeriesFilterStreamSetNanPolicy(stream[ADDRESS], POLICIES[nan]);
      return stream;
    }

    /** Gives a symbol the state and parameters of a stream of the bank's filter. */
    setStream(symbol, stream) {
      const address = liveBank(this);
      checkSymbol(this, symbol);
      const filter = this[FILTER];
      if (!(stream instanceof Stream) || stream[FILTER] !== filter) {
        throw new TypeError(
          `${this.name}: stream must be a ${filter.streamName}, not ${
            stream instanceof Stream ? `a ${stream.name}` : describe(stream)
          }`,
        );
      }
      const from = liveAddress(stream);
      const status = library.SeriesFilterBankSetStream(address, symbol, from);
      if (status < 0) {
        // A bad state of the stream's, or else of the bank's, in the library's words.
        const bars = library.SeriesFilterStreamBars(from);
        if (status === BAD_STATE && bars < 0n) fail(stream, bars);
        failBank(this, status);
      }
      filter.parameters.forEach(
        (name, i) => (this[PARAMETERS][i][symbol] = stream.parameters[name]),
      );
      return this;
    }

    /** The saved form (checksummed), which restore() takes back. */
    save() {
      const address = liveBank(this);
      const size = Number(library.SeriesFilterBankSavedBytes(address));
      if (size < 0) failBank(this, size);
      const at = scratch(this.name, size, "a saved bank");
      const saved = Number(library.SeriesFilterBankSave(address, at, BigInt(size)));
      if (saved !== size) failBank(this, saved);
      return u8.slice(at, at + size);
    }

    /**
     * Takes back what save() gave, once the module has checked it against this bank's filter,
     * symbols, parameters and NaN policy.
     */
    restore(state) {
      const bytes = bytesOf(state);
      if (bytes === null) {
        throw new TypeError(
          `${this.name}: state must be the bytes that save() gave (a Uint8Array, a Buffer, ` +
            `another view of them or an ArrayBuffer), not ${describe(state)}`,
        );
      }
      const address = liveBank(this);
      const at = scratch(this.name, bytes.length, "a saved bank");
      u8.set(bytes, at);
      const status = library.SeriesFilterBankRestore(address, at, BigInt(bytes.length));
      if (status === BANK_BUSY || status === BAD_STATE) failBank(this, status);
      if (status !== RESTORED) throw bankRefusal(this, status, bytes);
      return this;
    }

    /** Gives the bank's memory back now; any later call but free() throws. */
    free() {
      const address = this[ADDRESS];
      if (address === 0) return;
      this[ADDRESS] = 0;
      if (bankRegistry) bankRegistry.unregister(this);
      --liveBanks;
      giveRegionBack(address, this[LAYOUT].bytes);
    }
  }
  if (typeof Symbol.dispose === "symbol") Bank.prototype[Symbol.dispose] = Bank.prototype.free;

  // Why the module refused a saved bank: its words, and after them the sizes, or for other
  // parameters whether the number of symbols or the policy is what differs.
  function bankRefusal(bank, status, bytes) {
    let text = bankText(status);
    const detail = bankRefusalDetail(bank, status, bytes);
    if (detail) text += ` (${detail})`;
    return new RangeError(`${bank.name}: the state cannot be restored: ${text}`);
  }

  function bankRefusalDetail(bank, status, bytes) {
    if (status === SAVED_WRONG_SIZE) {
      const expected = Number(library.SeriesFilterBankSavedBytes(bank[ADDRESS]));
      return (
        `a saved ${bank.name} of ${counted(bank.symbols, "symbol")} is ` +
        `${counted(expected, "byte")}, not ${bytes.length}`
      );
    }
    if (status !== SAVED_OTHER_PARAMETERS) return "";
    // The module has checked the form's checksum, version, platform and filter: its number of
    // symbols is the word at 20, as this build writes it.
    const symbols = new DataView(bytes.buffer, bytes.byteOffset, bytes.length).getUint32(20, true);
    if (symbols !== bank.symbols) {
      return `it holds another number of symbols than this bank's ${bank.symbols}`;
    }
    // A bank of the same parameters and the other policy, to try it on.
    const mine = POLICIES[bank.nan];
    const other = POLICY_NAMES[1 - mine];
    const values = bank[FILTER].parameters.map((_, i) => bank[PARAMETERS][i]);
    const trial = new Bank(MAKING, bank[FILTER], bank.symbols, [...values, { nan: other }]);
    try {
      const at = scratch(bank.name, bytes.length, "a saved bank");
      u8.set(bytes, at);
      const restored = library.SeriesFilterBankRestore(trial[ADDRESS], at, BigInt(bytes.length));
      if (restored !== RESTORED) return "";
      return `it was made with nan: "${other}", this bank with nan: "${POLICY_NAMES[mine]}"`;
    } finally {
      trial.free();
    }
  }

  // One tick of a bank through the module's update or peek.
  function tick(bank, call, bars, present, out) {
    const address = liveBank(bank);
    const n = bank.symbols;
    const layout = bank[LAYOUT];
    if (isFloat32Array(bars) || isFloat64Array(bars)) {
      if (bars.length !== n) {
        throw new RangeError(
          `${bank.name}: bars has ${counted(bars.length, "element")}, the bank ${counted(n, "symbol")}`,
        );
      }
      f32.set(bars, layout.bars / 4);
    } else {
      checkSeries(bank.name, bars, "bars");
      if (bars.length !== n) {
        throw new RangeError(
          `${bank.name}: bars has ${counted(bars.length, "element")}, the bank ${counted(n, "symbol")}`,
        );
      }
      copyIn(bars, 0, n, layout.bars);
    }
    let presentAddress = 0;
    if (present !== undefined && present !== null) {
      presentAddress = layout.present;
      const tag = tagOf(present);
      if (ArrayBuffer.isView(present) && (tag === "Uint8Array" || tag === "Uint8ClampedArray")) {
        if (present.length !== n) {
          throw new RangeError(
            `${bank.name}: present has ${counted(present.length, "element")}, the bank ${counted(n, "symbol")}`,
          );
        }
        u8.set(present, presentAddress);
      } else if (Array.isArray(present)) {
        if (present.length !== n) {
          throw new RangeError(
            `${bank.name}: present has ${counted(present.length, "element")}, the bank ${counted(n, "symbol")}`,
          );
        }
        for (let s = 0; s < n; ++s) {
          const p = present[s];
          if (typeof p !== "boolean" && typeof p !== "number") {
            throw new TypeError(
              `${bank.name}: present[${s}] must be a boolean or a number, not ${describe(p)}`,
            );
          }
          u8[presentAddress + s] = p ? 1 : 0;
        }
      } else {
        throw new TypeError(
          `${bank.name}: present must be a Uint8Array or an array of booleans, not ` +
            describe(present),
        );
      }
    }
    const result =
      checkOutput(bank.name, out, n, `the bank ${counted(n, "symbol")}`) || new Float32Array(n);
    const values = layout.values / 4;
    f32.fill(NaN, values, values + n);
    const status = call(address, layout.bars, presentAddress, layout.values, 0);
    if (status < 0) failBank(bank, status);
    result.set(f32.subarray(values, values + n));
    return result;
  }

  // Each filter's stream or bank class. Its instances are made by the base itself, so that
  // those of every filter have one shape and the engine's code for update() stays specialised
  // to it however many filters a host uses (with a class per filter, a stream's update measured
  // 24 ns instead of 14). instanceof still tells the filter; a subclass of the class gets its
  // own prototype as usual.
  function makeClass(Base, name, filter, make) {
    const made = {
      [name]: function (...values) {
        if (new.target === undefined) {
          throw new TypeError(`${name}: a class constructor, to call with new`);
        }
        const args = make(values);
        return new.target === madeClass
          ? new Base(...args)
          : Reflect.construct(Base, args, new.target);
      },
    };
    const madeClass = made[name];
    Object.setPrototypeOf(madeClass, Base);
    madeClass.prototype = Object.create(Base.prototype, {
      constructor: { value: madeClass, writable: true, configurable: true },
    });
    Object.defineProperty(madeClass, Symbol.hasInstance, {
      value: (value) => value instanceof Base && value[FILTER] === filter,
    });
    return madeClass;
  }

  // ---- Analysis ----

  // The filter that `name` names: the library's name or the function's.
  function filterNamed(caller, name) {
    const filter = filters.find((f) => f.name === name || f.jsName === name);
    if (filter) return filter;
    const names = filters.map((f) => JSON.stringify(f.jsName)).join(", ");
    const Type = typeof name === "string" ? RangeError : TypeError;
    const given = typeof name === "string" ? JSON.stringify(name) : describe(name);
    throw new Type(`${caller}: name must be a filter's (${names}, or as in C), not ${given}`);
  }

  // The first period parameter with which the filter, the others as given, settles at its
  // lowest sensible value, and the value from which its float recursion stops short of the
  // tolerance, found by halving; null where no period lets it settle.
  function stopsShortFrom(lib, filter, parameters, tolerance) {
    const settling = lib[`${filter.name}SettlingBars`];
    for (let k = 0; k < parameters.length; ++k) {
      if (filter.kinds[k] !== "period") continue;
      const info = filter.parameterInfo[k];
      const low = info.sensible[0];
      if (low === null || parameters[k] <= low) continue;
      const stopsShort = (value) =>
        settling(...parameters.slice(0, k), value, ...parameters.slice(k + 1), tolerance) ===
        STOPS_SHORT;
      if (stopsShort(low)) continue;
      let settles = low;
      let stops = parameters[k];
      while (stops - settles > 1) {
        const middle = Math.floor((settles + stops) / 2);
        if (stopsShort(middle)) stops = middle;
        else settles = middle;
      }
      return { name: info.name, from: stops };
    }
    return null;
  }

  api.settlingBars = function settlingBars(name, ...rest) {
    const lib = need("settlingBars");
    const filter = filterNamed("settlingBars", name);
    const caller = `settlingBars(${filter.jsName})`;
    const parameters = checkParameters(caller, filter, rest);
    const options = checkOptions(caller, rest[parameters.length], ["tolerance"]);
    const tolerance = options.tolerance === undefined ? 0.01 : options.tolerance;
    if (typeof tolerance !== "number") {
      throw new TypeError(`${caller}: tolerance must be a number, not ${describe(tolerance)}`);
    }
    if (!(tolerance > 0 && tolerance < 1)) {
      throw new RangeError(
        `${caller}: tolerance must lie in (0, 1), as 0.01 does for 1%, not ${tolerance}`,
      );
    }
    const bars = lib[`${filter.name}SettlingBars`](...parameters, tolerance);
    if (bars === NEVER_SETTLES) return Infinity;
    if (bars === STOPS_SHORT) {
      const found = stopsShortFrom(lib, filter, parameters, tolerance);
      const where = found ? `from ${found.name} ${found.from}` : "whatever its periods";
      throw new RangeError(
        `${caller}: never settles to within ${tolerance}: the float recursion stops short of ` +
          `the tolerance ${where} (its float elements come to rest before they are within it)`,
      );
    }
    if (bars === HARDLY_MOVES) {
      throw new RangeError(
        `${caller}: hardly moves: a step moves its output by less than the tolerance ` +
          `(${tolerance} of the step), so the tolerance is met at once and no figure says how ` +
          "fast it settles",
      );
    }
    if (bars < 0) throw new RangeError(`${caller}: the module refuses the parameters`);
    return bars;
  };

  api.response = function response(name, ...rest) {
    const lib = need("response");
    const filter = filterNamed("response", name);
    const caller = `response(${filter.jsName})`;
    if (!filter.linear) {
      const linear = filters.filter((f) => f.linear).map((f) => f.jsName);
      throw new RangeError(
        `${caller}: the filter is not linear, and no frequency response describes it; the ` +
          `linear ones are ${linear.join(", ")}`,
      );
    }
    const parameters = checkParameters(caller, filter, rest);
    const periods = checkSeries(caller, rest[parameters.length], "periods");
    const n = periods.length;
    for (let i = 0; i < n; ++i) {
      // A shorter cycle than 2 bars would be answered as the longer one it aliases to.
      if (!(periods[i] >= 2)) {
        throw new RangeError(
          `${caller}: periods[${i}] must be a cycle of 2 bars or more (Infinity: the trend), ` +
            `not ${periods[i]}`,
        );
      }
    }
    checkLength(caller, n);
    const at = scratch(caller, 32 * n, `the response at ${n} periods`) / 8;
    f64.set(periods, at);
    const status = lib[`${filter.name}Response`](
      ...parameters,
      n,
      8 * at,
      8 * (at + n),
      8 * (at + 2 * n),
      8 * (at + 3 * n),
    );
    if (status < 0) throw new RangeError(`${caller}: the module refuses the parameters`);
    return {
      periods: f64.slice(at, at + n),
      gain: f64.slice(at + n, at + 2 * n),
      phase: f64.slice(at + 2 * n, at + 3 * n),
      delay: f64.slice(at + 3 * n, at + 4 * n),
    };
  };

  // ---- The catalogue ----

  const lowerFirst = (name) => name.charAt(0).toLowerCase() + name.slice(1);

  const filters = entries.map((entry) => {
    const parameterInfo = entry.parameters.map((p) =>
      Object.freeze({
        name: p.name,
        kind: p.type === "int32" ? "period" : "factor",
        type: p.type,
        typical: p.typical,
        domain: Object.freeze(p.domain.slice()),
        sensible: Object.freeze(p.sensible.slice()),
        summary: p.summary,
      }),
    );
    return Object.freeze({
      ordinal: entry.ordinal,
      name: entry.name,
      jsName: lowerFirst(entry.name),
      streamName: `${entry.name}Stream`,
      bankName: `${entry.name}Bank`,
      summary: entry.summary,
      unwritten: entry.unwritten,
      linear: entry.linear,
      parameters: Object.freeze(parameterInfo.map((p) => p.name)),
      kinds: Object.freeze(parameterInfo.map((p) => p.kind)),
      parameterInfo: Object.freeze(parameterInfo),
    });
  });
  for (const filter of filters) {
    api[filter.jsName] = makeFunction(filter);
    api[filter.streamName] = makeClass(Stream, filter.streamName, filter, (values) => [
      MAKING,
      filter,
      values,
    ]);
    api[filter.bankName] = makeClass(Bank, filter.bankName, filter, ([symbols, ...rest]) => [
      MAKING,
      filter,
      symbols,
      rest,
    ]);
  }
  api.Stream = Stream;
  api.Bank = Bank;
  api.filters = Object.freeze(filters);
  api.maxLength = MAX_LENGTH;
  api.version = version; // the build checks that the module reports the same
  api.memoryUsage = function memoryUsage() {
    return {
      bytes: memory ? memory.buffer.byteLength : 0,
      streams: liveStreams,
      banks: liveBanks,
    };
  };

  // ---- Loading ----

  function attach(instance) {
    const exports = instance.exports;
    memory = exports.memory;
    tailStart = memory.buffer.byteLength;
    refreshViews();
    valueAddress = takeState("seriesfilters");
    valueIndex = valueAddress / 4;
    probeAddress = takeState("seriesfilters");
    streamUpdate = exports.SeriesFilterStreamUpdate;
    streamPeek = exports.SeriesFilterStreamPeek;
    library = exports;
  }

  // Base64 to bytes, without atob or Buffer, which not every engine has.
  function decode(base64) {
    const digits = new Uint8Array(128);
    const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (let i = 0; i < 64; ++i) digits[alphabet.charCodeAt(i)] = i;
    const padding = base64.endsWith("==") ? 2 : base64.endsWith("=") ? 1 : 0;
    const bytes = new Uint8Array((base64.length / 4) * 3 - padding);
    for (let i = 0, j = 0; i < base64.length; i += 4) {
      const word =
        (digits[base64.charCodeAt(i)] << 18) |
        (digits[base64.charCodeAt(i + 1)] << 12) |
        (digits[base64.charCodeAt(i + 2)] << 6) |
        digits[base64.charCodeAt(i + 3)];
      bytes[j++] = word >> 16;
      if (j < bytes.length) bytes[j++] = (word >> 8) & 255;
      if (j < bytes.length) bytes[j++] = word & 255;
    }
    return bytes;
  }

  // Compiled at once where the engine allows it (Node.js and today's browsers do for a module of
  // this size), so that the functions work as soon as the package is loaded; otherwise compiled
  // in the background, and ready() says when.
  const bytes = decode(moduleBase64);
  let loading;
  try {
    attach(new WebAssembly.Instance(new WebAssembly.Module(bytes)));
    loading = Promise.resolve(api);
  } catch (syncError) {
    loading = WebAssembly.instantiate(bytes).then(
      (result) => {
        attach(result.instance);
        return api;
      },
      (error) => {
        loadError = error;
        throw error;
      },
    );
    loading.catch(() => {}); // reported by ready() and by each call, not as an unhandled rejection
  }

  /** Resolves, to the package's functions and classes, once the module can be called. */
  api.ready = function ready() {
    return loading;
  };

  return api;
}
