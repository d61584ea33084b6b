// The package's code: the compiled library's functions made into JavaScript functions and stream
// classes, one of each per entry of the catalogue. tools/build_package.mjs puts this file into
// each build (ES module, CommonJS, script tag) and calls createSeriesFilters once with the module
// and the catalogue embedded beside it. Every value comes from the compiled library: this code
// checks arguments, copies series into the module's memory and back, and keeps each stream's
// state in the module's memory.
//
// Written in ES2020, so that no bundler has to rewrite it for an older target.
function createSeriesFilters(moduleBase64, entries, version) {
  "use strict";

  const PAGE = 65536;
  const STATE_BYTES = 256; // a stream's state: SERIESFILTERS_STREAM_BYTES
  const WRITTEN = 1;
  const UNWRITTEN = 0;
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
  let f32 = null;
  let valueAddress = 0; // where the module stores a stream's value
  let valueIndex = 0; // the same as an index of f32
  let probeAddress = 0; // a state block for checking saved bytes before they are adopted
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

  function checkSeries(caller, series) {
    if (isFloat32Array(series) || isFloat64Array(series)) return series;
    if (!Array.isArray(series)) {
      throw new TypeError(
        `${caller}: series must be a Float32Array, a Float64Array or an array of numbers, ` +
          `not ${describe(series)}`,
      );
    }
    for (let i = 0; i < series.length; ++i) {
      if (typeof series[i] !== "number") {
        throw new TypeError(`${caller}: series[${i}] must be a number, not ${describe(series[i])}`);
      }
    }
    return series;
  }

  // The parameters of `filter` from `values`, in the catalogue's order, checked: an int32 must be
  // an integer of 32 bits, a float32 any number (the module rounds it to float).
  function checkParameters(caller, filter, values) {
    const names = filter.parameters;
    if (values.length < names.length) {
      throw new TypeError(`${caller}: expected ${names.join(", ")}, got ${values.length} of them`);
    }
    const checked = new Array(names.length);
    for (let i = 0; i < names.length; ++i) {
      const value = values[i];
      if (typeof value !== "number") {
        throw new TypeError(`${caller}: ${names[i]} must be a number, not ${describe(value)}`);
      }
      if (filter.kinds[i] === "period" && !(Number.isInteger(value) && (value | 0) === value)) {
        throw new RangeError(`${caller}: ${names[i]} must be an integer of 32 bits, not ${value}`);
      }
      checked[i] = value;
    }
    return checked;
  }

  // `out` checked: a Float32Array of the series' length, or undefined for a new result.
  function checkOutput(caller, out, length) {
    if (out === undefined) return undefined;
    if (!isFloat32Array(out)) {
      throw new TypeError(`${caller}: out must be a Float32Array, not ${describe(out)}`);
    }
    if (out.length !== length) {
      throw new RangeError(`${caller}: out has ${out.length} elements, the series ${length}`);
    }
    return out;
  }

  function checkLength(caller, length) {
    if (length > MAX_LENGTH) {
      throw new RangeError(
        `${caller}: the series has ${length} elements; a whole-series call takes at most ` +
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

  // ---- The module's memory ----
  //
  // The library never allocates, so every page past the module's own belongs to this code: pages
  // of stream states, and after them a scratch tail up to the end of the memory, into which each
  // call copies its series. A new page of states is taken from the front of the tail; the tail
  // grows at the end. Nothing ever moves, and the memory never shrinks (WebAssembly cannot).

  let tailStart = 0;
  const freeStates = [];
  let liveStreams = 0;

  function refreshViews() {
    u8 = new Uint8Array(memory.buffer);
    f32 = new Float32Array(memory.buffer);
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

  // The address of `bytes` bytes of scratch, valid until the next call.
  function scratch(caller, bytes, what) {
    const free = memory.buffer.byteLength - tailStart;
    if (free < bytes) grow(caller, bytes - free, what);
    return tailStart;
  }

  function takeState(caller) {
    if (freeStates.length === 0) {
      if (memory.buffer.byteLength - tailStart < PAGE) grow(caller, PAGE, "a new stream");
      for (
        let address = tailStart + PAGE - STATE_BYTES;
        address >= tailStart;
        address -= STATE_BYTES
      ) {
        freeStates.push(address);
      }
      tailStart += PAGE;
    }
    return freeStates.pop();
  }

  function giveBack(address) {
    u8.fill(0, address, address + STATE_BYTES);
    freeStates.push(address);
  }

  // Streams that are dropped without free() give their state back when they are collected.
  const registry =
    typeof FinalizationRegistry === "function"
      ? new FinalizationRegistry((address) => {
          --liveStreams;
          giveBack(address);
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

  // ---- Whole series ----

  function makeFunction(filter) {
    const caller = filter.jsName;
    const count = filter.parameters.length;
    const made = {
      [caller](series, ...rest) {
        const lib = need(caller);
        const input = checkSeries(caller, series);
        const parameters = checkParameters(caller, filter, rest);
        const n = input.length;
        checkLength(caller, n);
        const out = checkOutput(caller, rest[count], n);
        const start = scratch(caller, 8 * n, `a series of ${n} elements`);
        const output = start / 4 + n; // as an index of f32
        copyIn(input, 0, n, start);
        // Unwritten elements keep out's bits, or are NaN in a new result.
        if (out) f32.set(out, output);
        else f32.fill(NaN, output, output + n);
        lib[filter.name](start, ...parameters, n, 4 * output);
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
  const MAKING = Symbol("making a stream");

  // Throws for a stream whose call the module refused: a freed one, or one whose bytes no
  // initialiser of this build made.
  function fail(stream) {
    if (stream[ADDRESS] === 0) throw new Error(`${stream.name}: the stream was freed`);
    throw new Error(`${stream.name}: the module reports a bad stream state`);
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

  // The bytes of any typed array, DataView or ArrayBuffer, whatever its offset in its buffer.
  function bytesOf(value) {
    if (tagOf(value) === "ArrayBuffer" || tagOf(value) === "SharedArrayBuffer")
      return new Uint8Array(value);
    if (ArrayBuffer.isView(value))
      return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    return null;
  }

  class Stream {
    constructor(making, filter, values) {
      if (making !== MAKING) {
        throw new TypeError(
          `Stream is the base of the stream classes (${entries[0].name}Stream and the others); ` +
            "make one of those",
        );
      }
      const caller = `${filter.name}Stream`;
      const lib = need(caller);
      const parameters = checkParameters(caller, filter, values);
      const address = takeState(caller);
      lib[`${filter.name}StreamInit`](address, ...parameters);
      // Not enumerable, so that a stream prints as its parameters.
      Object.defineProperty(this, ADDRESS, { value: address, writable: true });
      Object.defineProperty(this, FILTER, { value: filter });
      this.parameters = Object.freeze(
        Object.fromEntries(filter.parameters.map((name, i) => [name, parameters[i]])),
      );
      ++liveStreams;
      if (registry) registry.register(this, address, this);
    }

    /** The class's name: the filter's name and "Stream". */
    get name() {
      return this[FILTER] ? this[FILTER].streamName : "Stream";
    }

    get [Symbol.toStringTag]() {
      return this.name;
    }

    /** Commits bar x and returns its value (NaN where the whole-series call leaves it unwritten). */
    update(x) {
      if (typeof x !== "number") checkBar(this, x);
      const status = streamUpdate(this[ADDRESS], x, valueAddress);
      if (status === WRITTEN) return f32[valueIndex];
      return status === UNWRITTEN ? NaN : fail(this);
    }

    /** The value update(x) would return now, without committing x. */
    peek(x) {
      if (typeof x !== "number") checkBar(this, x);
      const status = streamPeek(this[ADDRESS], x, valueAddress);
      if (status === WRITTEN) return f32[valueIndex];
      return status === UNWRITTEN ? NaN : fail(this);
    }

    /** Commits the bars of series in order; their values as a Float32Array, NaN where none. */
    updateMany(series, out) {
      const input = checkSeries(this.name, series);
      const n = input.length;
      const given = checkOutput(this.name, out, n);
      const address = liveAddress(this);
      const chunk = Math.min(n, CHUNK);
      const start = scratch(this.name, 8 * chunk, `a chunk of ${chunk} bars`);
      const output = start / 4 + chunk; // as an index of f32
      const result = given || new Float32Array(n);
      let from = 0;
      do {
        const count = Math.min(chunk, n - from);
        copyIn(input, from, count, start);
        if (given) f32.set(given.subarray(from, from + count), output);
        else f32.fill(NaN, output, output + count);
        const status = library.SeriesFilterStreamUpdateMany(address, start, count, 4 * output);
        if (status < 0) fail(this);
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

    /** Back to the state of a new stream with the same parameters. */
    reset() {
      const address = liveAddress(this);
      const filter = this[FILTER];
      library[`${filter.name}StreamInit`](address, ...Object.values(this.parameters));
      return this;
    }

    /** The number of bars committed. */
    get bars() {
      const bars = library.SeriesFilterStreamBars(liveAddress(this));
      if (bars < 0n) fail(this);
      return Number(bars);
    }

    /** The 256 state bytes, to save; restore() takes them back. */
    save() {
      const address = liveAddress(this);
      return u8.slice(address, address + STATE_BYTES);
    }

    /** Takes back bytes that save() gave (any typed array, DataView or ArrayBuffer of them). */
    restore(state) {
      const bytes = bytesOf(state);
      if (bytes === null || bytes.length !== STATE_BYTES) {
        throw new TypeError(
          `${this.name}: state must be the ${STATE_BYTES} bytes that save() gave, not ` +
            (bytes === null ? describe(state) : `${bytes.length} bytes`),
        );
      }
      const address = liveAddress(this);
      u8.set(bytes, probeAddress);
      if (library.SeriesFilterStreamBars(probeAddress) < 0n) {
        throw new RangeError(
          `${this.name}: state is not a stream saved by this build of the module`,
        );
      }
      u8.copyWithin(address, probeAddress, probeAddress + STATE_BYTES);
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
      if (registry) registry.unregister(this);
      --liveStreams;
      giveBack(address);
    }
  }
  if (typeof Symbol.dispose === "symbol") Stream.prototype[Symbol.dispose] = Stream.prototype.free;

  // Each filter's class. Its instances are made by Stream itself, so that streams of every
  // filter have one shape and the engine's code for update() stays specialised to it however many
  // filters a host uses (with a class per filter, an update measured 24 ns instead of 14).
  // instanceof still tells the filter; a subclass of the class gets its own prototype as usual.
  function makeStreamClass(filter) {
    const made = {
      [filter.streamName]: function (...values) {
        if (new.target === undefined) {
          throw new TypeError(`${filter.streamName}: a class constructor, to call with new`);
        }
        const args = [MAKING, filter, values];
        return new.target === streamClass
          ? new Stream(...args)
          : Reflect.construct(Stream, args, new.target);
      },
    };
    const streamClass = made[filter.streamName];
    Object.setPrototypeOf(streamClass, Stream);
    streamClass.prototype = Object.create(Stream.prototype, {
      constructor: { value: streamClass, writable: true, configurable: true },
    });
    Object.defineProperty(streamClass, Symbol.hasInstance, {
      value: (value) => value instanceof Stream && value[FILTER] === filter,
    });
    return streamClass;
  }

  // ---- The catalogue ----

  const lowerFirst = (name) => name.charAt(0).toLowerCase() + name.slice(1);

  const filters = entries.map((entry) => {
    const parameterInfo = entry.parameters.map((p) =>
      Object.freeze({
        name: p.name,
        kind: p.type === "int32" ? "period" : "factor",
        type: p.type,
        typical: p.typical,
        sensible: Object.freeze(p.sensible.slice()),
        summary: p.summary,
      }),
    );
    return Object.freeze({
      ordinal: entry.ordinal,
      name: entry.name,
      jsName: lowerFirst(entry.name),
      streamName: `${entry.name}Stream`,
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
    api[filter.streamName] = makeStreamClass(filter);
  }
  api.Stream = Stream;
  api.filters = Object.freeze(filters);
  api.maxLength = MAX_LENGTH;
  api.version = version; // the build checks that the module reports the same
  api.memoryUsage = function memoryUsage() {
    return { bytes: memory ? memory.buffer.byteLength : 0, streams: liveStreams };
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
