// The whole-series functions, one per filter: the series copied into the module's scratch, the
// export (or its SkipNaN form) run on it, and the result copied out.
import {
  checkLength,
  checkOptions,
  checkOutput,
  checkParameters,
  checkSeries,
  counted,
  isOptions,
  policyOf,
} from "./arguments.mjs";
import { NAN_SKIP } from "./generated/constants.mjs";
import { need } from "./loading.mjs";
import { copyIn, f32, scratch } from "./memory.mjs";

export function makeFunction(filter) {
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
      const skip = policyOf(caller, options) === NAN_SKIP;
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
