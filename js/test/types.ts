// Compiled with tsc --strict against the installed package: its declarations describe the API.
import {
  filters,
  laguerreFilter,
  OneEuroFilterStream,
  Stream,
  superSmoother,
  SuperSmootherStream,
} from "seriesfilters";

const closes = new Float32Array([100, 101, 103, 102]);
const smooth: Float32Array = superSmoother(closes, 10);
const again: Float32Array = laguerreFilter([100, 101], 0.8, 10, new Float32Array(2));
const stream: Stream = new SuperSmootherStream(10);
const value: number = stream.update(104);
const forming: number = stream.peek(105);
const copy: Stream = stream.copy();
const bars: number = copy.bars;
const saved: Uint8Array = new OneEuroFilterStream(10, 0.5).save();
const names: string[] = filters.map((f) => `${f.jsName} ${f.name} ${f.parameters.join()}`);
console.log(smooth, again, value, forming, bars, saved, names, stream.updateMany(closes));

// @ts-expect-error: a period is a number
superSmoother(closes, "10");
// @ts-expect-error: a series of strings
superSmoother(["100"], 10);
