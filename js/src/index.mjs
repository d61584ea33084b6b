// The package's code: the compiled library's functions made into JavaScript functions, stream
// classes and bank classes, one of each per filter of the catalogue (js/src/generated/), and the
// analysis functions (settlingBars, response). Every value comes from the compiled library: this
// code checks arguments, copies series into the module's memory and back, and keeps each stream's
// and each bank's state in the module's memory. tools/build_package.mjs puts this module and
// those it imports into each build (ES module, CommonJS, script tag) inside one function, which
// calls start() with the module embedded beside it.
//
// Written in ES2020, so that no bundler has to rewrite it for an older target.
import { MAX_LENGTH } from "./arguments.mjs";
import { response, settlingBars } from "./analysis.mjs";
import { Bank, liveBanks } from "./banks.mjs";
import { filters } from "./generated/catalogue.mjs";
import { load } from "./loading.mjs";
import { memory } from "./memory.mjs";
import { makeFunction } from "./series.mjs";
import { FILTER, MAKING, Stream, liveStreams } from "./streams.mjs";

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

// The catalogue's description of the filters, as `filters` gives it: frozen through.
for (const filter of filters) {
  for (const info of filter.parameterInfo) {
    Object.freeze(info.domain);
    Object.freeze(info.sensible);
    Object.freeze(info);
  }
  Object.freeze(filter.parameters);
  Object.freeze(filter.kinds);
  Object.freeze(filter.parameterInfo);
  Object.freeze(filter);
}
Object.freeze(filters);

const api = { settlingBars, response };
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
api.filters = filters;
api.maxLength = MAX_LENGTH;
api.memoryUsage = function memoryUsage() {
  return {
    bytes: memory ? memory.buffer.byteLength : 0,
    streams: liveStreams,
    banks: liveBanks,
  };
};

// The package, once: `moduleBase64` is the compiled library, `version` the version it reports.
export function start(moduleBase64, version) {
  api.version = version; // the build checks that the module reports the same
  const loading = load(moduleBase64, api);
  /** Resolves, to the package's functions and classes, once the module can be called. */
  api.ready = function ready() {
    return loading;
  };
  return api;
}
