// Compiled with tsc --strict against the installed package, as an ES module: its declarations
// describe the API.
import {
  filters,
  laguerreFilter,
  maxLength,
  memoryUsage,
  OneEuroFilterStream,
  ready,
  Stream,
  superSmoother,
  SuperSmootherStream,
  version,
  type FilterInfo,
  type FilterName,
  type Series,
} from "seriesfilters";
import * as sf from "seriesfilters";
import seriesfilters from "seriesfilters";

declare function use(...values: unknown[]): void;

const api: Omit<typeof sf, "default"> = await ready();
const same: Float32Array = seriesfilters.superSmoother([100, 101], 10);
const closes: Series = new Float32Array([100, 101, 103, 102]);
const smooth: Float32Array = superSmoother(closes, 10);
const again: Float32Array = laguerreFilter([100, 101], 0.8, 10, new Float32Array(2));
const stream: Stream = new SuperSmootherStream(10);
const value: number = stream.update(104);
const forming: number = stream.peek(105);
const copy: SuperSmootherStream = new SuperSmootherStream(10).copy();
const bars: number = copy.reset().bars;
const saved: Uint8Array = new OneEuroFilterStream(10, 0.5).save();
stream.restore(saved).restore(saved.buffer).restore(new DataView(saved.buffer));
stream.free();
const names: string[] = filters.map(
  (f: FilterInfo) => `${f.jsName} ${f.streamName} ${f.parameters.join()}`,
);
const typical: number[] = filters[0].parameterInfo.map((p) => p.typical);
const first: FilterName = filters[0].name;
const usage: number = memoryUsage().bytes + memoryUsage().streams + maxLength;
use(api.version, same, version, smooth, again, value, forming, bars, names, typical, first, usage);

// @ts-expect-error: a period is a number
superSmoother(closes, "10");
// @ts-expect-error: a series of strings
superSmoother(["100"], 10);
// @ts-expect-error: a parameter is missing
new OneEuroFilterStream(10);
// @ts-expect-error: streams are made by the filters' classes
new Stream();
// @ts-expect-error: not a name of the library
const other: FilterName = "Kalman";
