// The analysis functions, made from the catalogue for every filter: the bars a filter takes to
// settle, and a linear filter's frequency response.
import { checkLength, checkOptions, checkParameters, checkSeries, describe } from "./arguments.mjs";
import { filters, linear } from "./generated/catalogue.mjs";
import { STOPS_SHORT, NEVER_SETTLES, HARDLY_MOVES } from "./generated/constants.mjs";
import { need } from "./loading.mjs";
import { f64, scratch } from "./memory.mjs";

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

export function settlingBars(name, ...rest) {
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
}

export function response(name, ...rest) {
  const lib = need("response");
  const filter = filterNamed("response", name);
  const caller = `response(${filter.jsName})`;
  if (!filter.linear) {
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
}
