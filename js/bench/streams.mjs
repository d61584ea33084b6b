// What a stream's update costs from JavaScript: every stream class of the package at its typical
// parameters, and beside them a hand-written JavaScript object that runs one of the recursions
// itself (a two-pole low-pass, as a host might write it), so that the package's own cost per bar
// can be read as a ratio. Then what a whole-series call costs on 100 and 100,000 elements. Runs
// alternate, all in one process; the figures are medians. With --against DIR, the streams of the
// package in DIR (say, a build of the previous code) run in the same rounds, after this package's.
//   node bench/streams.mjs [package directory] [--against DIR]
//   (npm run bench; default: the build's package)
import { cpus } from "node:os";
import { loadPackage, option, packageDirectory } from "./command_line.mjs";

const against = option("--against", null);
const packageDir = packageDirectory();
const sf = await loadPackage(packageDir);
const other = against ? await loadPackage(against) : null;

const BARS = 100000;
const RUNS = 21;

// The recursion in JavaScript: coefficients from the period, float32 storage (Math.fround) and
// double arithmetic, two warm-up copies, as the library's two-pole low-pass defines them.
class TwoPoleLowPass {
  constructor(period) {
    const a1 = Math.exp(-4.442208259999999 / period);
    this.c2 = Math.cos((254.51999999999998 / period) * 0.017453292519444445) * (a1 + a1);
    this.c3 = -a1 * a1;
    this.c1 = 1 - this.c2 - this.c3;
    this.x1 = 0;
    this.y1 = 0;
    this.y2 = 0;
    this.bars = 0;
  }

  update(x) {
    if (typeof x !== "number") throw new TypeError(`x must be a number, not ${typeof x}`);
    const x0 = Math.fround(x);
    let y = x0;
    if (this.bars >= 2) {
      const s = Math.fround(this.x1 + x0);
      y = Math.fround(s * this.c1 * 0.5 + this.c2 * this.y1 + this.c3 * this.y2);
    }
    ++this.bars;
    this.x1 = x0;
    this.y2 = this.y1;
    this.y1 = y;
    return y;
  }
}

const bars = new Float64Array(BARS);
let price = 100;
for (let i = 0; i < BARS; ++i) {
  price += Math.sin(i * 0.7) * 0.5 + ((i * 7919) % 13) / 26 - 0.25;
  bars[i] = Math.fround(price);
}

// A loop over the bars, of its own for each subject, as a host's loop over one kind of stream
// would be (one loop shared by all would see every class, and time the dispatch among them). The
// engine shares what it compiles among functions of the same source, so each source names its
// subject.
const loop = ([name]) =>
  new Function(
    "stream",
    "bars",
    `// ${name}\n` +
      "let sum = 0; for (let i = 0; i < bars.length; ++i) sum += stream.update(bars[i]); return sum;",
  );

// Nanoseconds per update over the bars, for a new stream from make().
function time(make, run) {
  const stream = make();
  const start = process.hrtime.bigint();
  const sum = run(stream, bars);
  const elapsed = Number(process.hrtime.bigint() - start) / BARS;
  if (typeof stream.free === "function") stream.free();
  if (sum === 0.5) console.log(sum); // keeps the loop's result alive
  return elapsed;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
};

// The package's stream whose values the hand-written object reproduces, bit for bit.
const period = 20;
const reference = new Float32Array(BARS);
{
  const own = new TwoPoleLowPass(period);
  for (let i = 0; i < BARS; ++i) reference[i] = own.update(bars[i]);
}
const same = sf.filters.find((f) => {
  if (f.parameters.length !== 1) return false;
  const values = new sf[f.streamName](period).updateMany(bars);
  return values.every((y, i) => Object.is(y, reference[i]));
});

const subjects = [
  ["JavaScript object (two-pole low-pass)", () => new TwoPoleLowPass(period)],
  ...sf.filters.map((f) => [
    `${f.streamName}(${f.parameterInfo.map((p) => p.typical).join(", ")})`,
    () => new sf[f.streamName](...f.parameterInfo.map((p) => p.typical)),
  ]),
  ...(other ? other.filters : []).map((f) => [
    `against: ${f.streamName}`,
    () => new other[f.streamName](...f.parameterInfo.map((p) => p.typical)),
  ]),
];
const loops = subjects.map(loop);
const times = subjects.map(() => []);
for (let run = 0; run < RUNS; ++run) {
  subjects.forEach(([, make], i) => times[i].push(time(make, loops[i])));
}

console.log(`seriesfilters ${sf.version}, Node.js ${process.version}, ${cpus()[0].model}`);
console.log(`update(x), ${BARS} bars a run, median of ${RUNS} alternating runs:`);
const baseline = median(times[0]);
subjects.forEach(([name], i) => {
  const ns = median(times[i]);
  console.log(
    `  ${name.padEnd(42)} ${ns.toFixed(1).padStart(6)} ns  ${(ns / baseline).toFixed(2)}x`,
  );
});
if (same) {
  const ns = median(times[1 + sf.filters.indexOf(same)]);
  console.log(
    `${same.streamName}(${period}) gives the JavaScript object's bits; it costs ` +
      `${(ns / baseline).toFixed(2)} times as much per update.`,
  );
} else {
  console.log("no stream gives the JavaScript object's bits (its exp or cos differs here)");
}
if (other) {
  console.log(`each stream's time over ${against}'s, median of the runs' ratios:`);
  sf.filters.forEach((f, i) => {
    const mine = times[1 + i];
    const theirs = times[1 + sf.filters.length + i];
    const ratio = median(mine.map((t, run) => t / theirs[run]));
    console.log(`  ${f.streamName.padEnd(42)} ${ratio.toFixed(2)}x`);
  });
}

// Whole series: microseconds per call of each function, on the first `length` bars.
const wholeRuns = 41;
for (const length of [100, 100000]) {
  const series = Float32Array.from(bars.subarray(0, length));
  const out = new Float32Array(length);
  const calls = Math.max(1, Math.round(2e6 / length));
  const perCall = sf.filters.map(() => []);
  for (let run = 0; run < wholeRuns; ++run) {
    sf.filters.forEach((f, i) => {
      const parameters = f.parameterInfo.map((p) => p.typical);
      const start = process.hrtime.bigint();
      for (let k = 0; k < calls; ++k) sf[f.jsName](series, ...parameters, out);
      perCall[i].push(Number(process.hrtime.bigint() - start) / calls / 1000);
    });
  }
  console.log(`whole series of ${length} elements into out, median of ${wholeRuns} runs:`);
  sf.filters.forEach((f, i) => {
    const us = median(perCall[i]);
    const ns = (us * 1000) / length;
    console.log(
      `  ${f.jsName.padEnd(42)} ${us.toFixed(2).padStart(8)} µs  ${ns.toFixed(2)} ns an element`,
    );
  });
}
