// The shaping of what callers pass: series, parameters, options, outputs and saved bytes, each
// checked before anything reaches the module, with messages that name the call and the argument.
import { NAN_POLICIES, NAN_PROPAGATE, NAN_SKIP } from "./generated/constants.mjs";

// The NaN policies by the library's number; "skip" is the package's default.
export const POLICY_NAMES = Object.keys(NAN_POLICIES).sort(
  (a, b) => NAN_POLICIES[a] - NAN_POLICIES[b],
);
export const DEFAULT_POLICY = "skip";
export const otherPolicy = (policy) => (policy === NAN_SKIP ? NAN_PROPAGATE : NAN_SKIP);
// The longest series of a whole-series call: input and output, 2 GiB in all, fit the 4 GiB
// that a 32-bit WebAssembly memory can hold.
export const MAX_LENGTH = 2 ** 28;

export function describe(value) {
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
export const tagOf = (value) => Object.prototype.toString.call(value).slice(8, -1);
export const isFloat32Array = (value) =>
  ArrayBuffer.isView(value) && tagOf(value) === "Float32Array";
export const isFloat64Array = (value) =>
  ArrayBuffer.isView(value) && tagOf(value) === "Float64Array";
export const isTypedArray = (value) => ArrayBuffer.isView(value) && tagOf(value) !== "DataView";
// An options object: a plain object, not an array, typed array or other value.
export const isOptions = (value) =>
  value !== null &&
  typeof value === "object" &&
  !Array.isArray(value) &&
  !ArrayBuffer.isView(value) &&
  tagOf(value) === "Object";

export function checkSeries(caller, series, what = "series") {
  if (isFloat32Array(series) || isFloat64Array(series)) return series;
  if (!Array.isArray(series)) {
    throw new TypeError(
      `${caller}: ${what} must be a Float32Array, a Float64Array or an array of numbers, ` +
        `not ${describe(series)}`,
    );
  }
  for (let i = 0; i < series.length; ++i) {
    if (typeof series[i] !== "number") {
      throw new TypeError(`${caller}: ${what}[${i}] must be a number, not ${describe(series[i])}`);
    }
  }
  return series;
}

// "1 element", "2 elements": a count and its noun.
export const counted = (n, noun) => `${n} ${noun}${n === 1 ? "" : "s"}`;

// The range a domain [low, high] (null: unbounded) allows, in words.
export function rangeText([low, high]) {
  if (high === null) return `at least ${low}`;
  if (low === null) return `at most ${high}`;
  return `from ${low} to ${high}`;
}

// A period must be an integer of 32 bits and a factor a number finite as a float32, and each
// must lie in its parameter's domain from the catalogue; a factor is checked as the float32 the
// library receives.
export function checkValue(caller, filter, i, value, what) {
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
export function checkParameters(caller, filter, values) {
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
export function checkOptions(caller, options, accepted) {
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
export function policyOf(caller, options) {
  const name = options.nan === undefined ? DEFAULT_POLICY : options.nan;
  if (typeof name === "string" && Object.prototype.hasOwnProperty.call(NAN_POLICIES, name)) {
    return NAN_POLICIES[name];
  }
  const Type = typeof name === "string" ? RangeError : TypeError;
  const given = typeof name === "string" ? JSON.stringify(name) : describe(name);
  throw new Type(`${caller}: nan must be "skip" or "propagate", not ${given}`);
}

// `out` checked: a Float32Array of `length` elements, or undefined for a new result.
export function checkOutput(
  caller,
  out,
  length,
  what = `the series ${counted(length, "element")}`,
) {
  if (out === undefined) return undefined;
  if (!isFloat32Array(out)) {
    throw new TypeError(`${caller}: out must be a Float32Array, not ${describe(out)}`);
  }
  if (out.length !== length) {
    throw new RangeError(`${caller}: out has ${counted(out.length, "element")}, ${what}`);
  }
  return out;
}

export function checkLength(caller, length) {
  if (length > MAX_LENGTH) {
    throw new RangeError(
      `${caller}: the series has ${counted(length, "element")}; a whole-series call takes at most ` +
        `${MAX_LENGTH} (2^28). A stream's updateMany takes a history of any length.`,
    );
  }
}

// The bytes of any typed array, DataView or ArrayBuffer, whatever its offset in its buffer.
export function bytesOf(value) {
  if (tagOf(value) === "ArrayBuffer" || tagOf(value) === "SharedArrayBuffer")
    return new Uint8Array(value);
  if (ArrayBuffer.isView(value))
    return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  return null;
}
