// The whole-series functions, one per filter: the series copied into the module's scratch, the
// export (or its SkipNaN form) run on it, and the result copied out. A Float64Array or an array
// is copied as doubles and run by the FromDouble forms, which round each element as they read it
// (a copy without conversion, then the rounding in the filter's own pass).
import {
  checkLength,
  checkOptions,
  checkOutput,
  checkParameters,
  checkSeries,
  counted,
  isOptions,
  isFloat32Array,
  policyOf,
} from "./arguments.mjs";
import { NAN_SKIP } from "./generated/constants.mjs";
import { need } from "./loading.mjs";
import { copyIn, f32, f64, scratch } from "./memory.mjs";

export function makeFunction(filter) {
  const caller = filter.jsName;
  const count = filter.parameters.length;
  // By [skip gaps][doubles]: the export, its SkipNaN form, and their FromDouble forms.
  const names = [
    [filter.name, `${filter.name}FromDouble`],
    [`${filter.name}SkipNaN`, `${filter.name}SkipNaNFromDouble`],
  ];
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
      const skip = policyOf(caller, options) === NAN_SKIP;
      const doubles = !isFloat32Array(input);
      const inputBytes = (doubles ? 8 : 4) * n;
      const start = scratch(caller, inputBytes + 4 * n, `a series of ${counted(n, "element")}`);
      const output = (start + inputBytes) / 4; // as an index of f32
      if (doubles) f64.set(input, start / 8);
      else copyIn(input, 0, n, start);
      // Unwritten elements (gaps included) keep out's bits, or are NaN in a new result.
      if (out) f32.set(out, output);
      else f32.fill(NaN, output, output + n);
      lib[names[+skip][+doubles]](start, ...parameters, n, 4 * output);
      if (!out) return f32.slice(output, output + n);
      out.set(f32.subarray(output, output + n));
      return out;
    },
  };
  return made[caller];
}
