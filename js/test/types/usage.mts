// Compiled with tsc --strict against the installed package, as an ES module: its declarations
// describe the API.
import {
  Bank,
  filters,
  CyberneticOscillatorBank,
  LaguerreFilterBank,
  response,
  settlingBars,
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
  type FrequencyResponse,
  type NanPolicy,
  type Series,
  SuperSmootherBank,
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
const lowest: (number | null)[] = filters[0].parameterInfo.map((p) => p.domain[0]);
const first: FilterName = filters[0].name;
const usage: number = memoryUsage().bytes + memoryUsage().streams + maxLength;
use(api.version, same, version, smooth, again, value, forming, bars, names, typical, lowest);
use(first, usage);

// Missing data, banks, settling and response.
const raw: Float32Array = superSmoother(closes, 10, { nan: "propagate" });
const into: Float32Array = superSmoother(closes, 10, new Float32Array(4), { nan: "skip" });
const viaOptions: Float32Array = superSmoother(closes, 10, { out: new Float32Array(4) });
const policy: NanPolicy = new SuperSmootherStream(10, { nan: "propagate" }).nan;
const bank: Bank = new SuperSmootherBank(3, [10, 20, 30]);
const byName = new LaguerreFilterBank(3, {
  gamma: 0.8,
  period: new Int32Array([5, 10, 20]),
  nan: "skip",
});
const ticked: Float32Array = bank.update([1, 2, 3], [true, false, true], new Float32Array(3));
const peeked: Float32Array = byName.peek(new Float32Array(3), new Uint8Array([1, 1, 0]));
const oscillators = new CyberneticOscillatorBank(2, 48, 10, { nan: "propagate" });
const symbolStream: SuperSmootherStream = new SuperSmootherBank(2, 10).getStream(0);
oscillators.reset(1).setStream(0, oscillators.getStream(1));
const ages: number = bank.bars(0) + bank.symbols;
const periods: Float64Array = bank.parameters.period;
const savedBank: Uint8Array = bank.save();
bank.restore(savedBank).free();
const settling: number =
  settlingBars("superSmoother", 20) + settlingBars("LaguerreFilter", 0.8, 20, { tolerance: 0.05 });
const lag: FrequencyResponse = response("superSmoother", 20, [Infinity, 10]);
const delay: Float64Array = lag.delay;
use(raw, into, viaOptions, policy, ticked, peeked, symbolStream, ages, periods, settling, delay);

// @ts-expect-error: the policies are "skip" and "propagate"
superSmoother(closes, 10, { nan: "drop" });
// @ts-expect-error: the oscillators have no frequency response
response("cyberneticOscillator", 48, 10, [10]);
// @ts-expect-error: a bank of one filter takes streams of that filter only
new SuperSmootherBank(2, 10).setStream(0, new OneEuroFilterStream(10, 0.5));
// @ts-expect-error: settlingBars takes the filter's parameters
settlingBars("bandPass", 48);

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
