// What a whole-series call costs from JavaScript, by the way it is called: for each filter at its
// typical parameters on 100,000 price-like bars, a Float32Array into a caller's `out` (the base),
// the same call making its result, and a Float64Array and an array of numbers into `out`. Every way
// runs in each round, in an order that turns round by round; the figures are medians over the
// rounds of each way's time over the base's in the same round. With --against DIR, the package in
// DIR (say, a build of the previous code) runs in the same rounds, and its figures follow.
//   node bench/series.mjs [package directory] [--against DIR] [--rounds N] [--length N]
import { cpus } from "node:os";
import { loadPackage, option, packageDirectory } from "./command_line.mjs";

const rounds = Number(option("--rounds", "21"));
const length = Number(option("--length", "100000"));
const against = option("--against", null);
const packageDir = packageDirectory();
const packages = [["this package", await loadPackage(packageDir)]];
if (against) packages.push([`against ${against}`, await loadPackage(against)]);

const bars = new Float64Array(length);
let price = 100;
for (let i = 0; i < length; ++i) {
  price += Math.sin(i * 0.7) * 0.5 + ((i * 7919) % 13) / 26 - 0.25;
  bars[i] = Math.fround(price);
}
const series32 = Float32Array.from(bars);
const plain = Array.from(bars);
const out = new Float32Array(length);
const calls = Math.max(1, Math.round(1e6 / length));

const ways = [
  ["Float32Array into out", (f, p) => f(series32, ...p, out)],
  ["Float32Array, new result", (f, p) => f(series32, ...p)],
  ["Float64Array into out", (f, p) => f(bars, ...p, out)],
  ["array into out", (f, p) => f(plain, ...p, out)],
];

// [package][filter][way]: each round's microseconds a call.
const sf = packages[0][1];
const times = packages.map(() => sf.filters.map(() => ways.map(() => [])));
let kept = 0;
for (let round = 0; round < rounds; ++round) {
  const order = [];
  packages.forEach((_, k) => ways.forEach((_, w) => order.push([k, w])));
  if (round % 2) order.reverse();
  sf.filters.forEach((filter, i) => {
    const parameters = filter.parameterInfo.map((p) => p.typical);
    for (const [k, w] of order) {
      const call = packages[k][1][filter.jsName];
      const run = ways[w][1];
      const start = process.hrtime.bigint();
      for (let c = 0; c < calls; ++c) kept += run(call, parameters)[length >> 1];
      times[k][i][w].push(Number(process.hrtime.bigint() - start) / calls / 1000);
    }
  });
}
if (kept === 0.5) console.log(kept); // keeps the results alive

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
};
const ratio = (a, b) => median(a.map((t, r) => t / b[r]));

console.log(`seriesfilters ${sf.version}, Node.js ${process.version}, ${cpus()[0].model}`);
console.log(`${length} elements, ${calls} calls a way and round, medians of ${rounds} rounds:`);
packages.forEach(([name], k) => {
  console.log(`${name}: µs a call (${ways[0][0]}), and each other way's time over it`);
  console.log(
    `  ${"".padEnd(22)} ${"µs".padStart(8)}  ${ways
      .slice(1)
      .map((w) => w[0])
      .join(" | ")}`,
  );
  sf.filters.forEach((filter, i) => {
    const base = times[k][i][0];
    const others = ways.slice(1).map((w, j) => ratio(times[k][i][j + 1], base).toFixed(2) + "x");
    console.log(
      `  ${filter.jsName.padEnd(22)} ${median(base).toFixed(1).padStart(8)}  ${others.join("  ")}`,
    );
  });
});
if (against) {
  console.log(`this package's time over ${against}'s, way by way, in the same rounds:`);
  sf.filters.forEach((filter, i) => {
    const each = ways.map((_, w) => ratio(times[0][i][w], times[1][i][w]).toFixed(2) + "x");
    console.log(`  ${filter.jsName.padEnd(22)} ${each.join("  ")}`);
  });
}
