// Compiled with tsc --strict against the installed package, as CommonJS: require() gives the same
// declarations.
import sf = require("seriesfilters");

declare function use(...values: unknown[]): void;

const smooth: Float32Array = sf.superSmoother([100, 101, 103, 102], 10);
const stream: sf.Stream = new sf.SuperSmootherStream(10);
const value: number = stream.update(104);
const ready: Promise<Omit<typeof sf, "default">> = sf.ready();
const bank: sf.Bank = new sf.HighPassBank(2, [10, 20], { nan: "propagate" });
const values: Float32Array = bank.update([1, 2]);
const lag: number =
  sf.response("highPass", 20, [Infinity]).delay[0] + sf.settlingBars("highPass", 20);
use(smooth, value, ready, sf.filters.length, sf.version, values, lag);

// @ts-expect-error: a period is a number
sf.superSmoother([100], "10");
