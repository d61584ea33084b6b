// What a bank's tick costs from JavaScript against the C bank, in one run: for each filter at its
// typical parameters, a bank of 10^4 symbols moved on by 300 ticks of price-like bars, with every
// symbol present and with a tenth absent at random, beside the C library's own bank benchmark
// (build/bin/seriesfilters_bank_benchmark, the same bank sizes, ticks and presence). Rounds
// alternate the C benchmark and the JavaScript ticks; the figures are medians over the rounds, and
// the ratios medians of each round's ratio (each JavaScript figure itself a median of five passes).
// The C figures are those of the kernel that the C library uses: the automatic choice, or the one
// that --kernel NAME (or SERIESFILTERS_KERNEL, which the C benchmark inherits) names, as the C
// benchmark's first line says ("kernel in use: avx2 ...").
//   node bench/banks.mjs [package directory] [--native PATH] [--rounds N] [--kernel NAME]
//   (npm run bench:banks)
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { cpus } from "node:os";
import { join, resolve } from "node:path";
import { js, loadPackage, option, packageDirectory } from "./command_line.mjs";

const rounds = Number(option("--rounds", "11"));
const chosenKernel = option("--kernel", process.env.SERIESFILTERS_KERNEL ?? "");
const native = resolve(
  option("--native", join(js, "..", "build", "bin", "seriesfilters_bank_benchmark")),
);
const packageDir = packageDirectory();
if (!existsSync(native)) {
  console.error(`no C bank benchmark at ${native}: build the project, or name it with --native`);
  process.exit(1);
}
const sf = await loadPackage(packageDir);

const SYMBOLS = 10000;
const TICKS = 300;

// Price-like walks around 1000 with a tenth of the symbols absent each tick, as the C benchmark's.
function makeTicks() {
  let seed = 42;
  const next = () => {
    seed = (seed + 0x6d2b79f5) >>> 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const normal = () => Math.sqrt(-2 * Math.log(1 - next())) * Math.cos(2 * Math.PI * next());
  const level = new Float64Array(SYMBOLS).fill(1000);
  const bars = [];
  const present = [];
  for (let t = 0; t < TICKS; ++t) {
    const tick = new Float32Array(SYMBOLS);
    const mask = new Uint8Array(SYMBOLS);
    for (let s = 0; s < SYMBOLS; ++s) {
      level[s] = 1000 + 0.995 * (level[s] - 1000) + normal();
      tick[s] = level[s];
      mask[s] = next() < 0.1 ? 0 : 1;
    }
    bars.push(tick);
    present.push(mask);
  }
  return { bars, present };
}
const ticks = makeTicks();

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
};

// ns per symbol and tick: the median of PASSES passes over the ticks, after one to warm up (the
// engine's optimised code, and the symbols past their first bars).
const PASSES = 5;
function timeBank(filter, variant) {
  const bank = new sf[filter.bankName](SYMBOLS, ...filter.parameterInfo.map((p) => p.typical));
  const out = new Float32Array(SYMBOLS);
  const pass = () => {
    const start = process.hrtime.bigint();
    for (let t = 0; t < TICKS; ++t) {
      if (variant === "new") bank.update(ticks.bars[t]);
      else if (variant === "out") bank.update(ticks.bars[t], null, out);
      else bank.update(ticks.bars[t], ticks.present[t], out);
    }
    return Number(process.hrtime.bigint() - start) / (TICKS * SYMBOLS);
  };
  pass();
  const ns = median(Array.from({ length: PASSES }, pass));
  bank.free();
  return ns;
}

// The C benchmark's figures of one round: { name: { bank, bank90 } } for the kernel that the
// library uses (the C benchmark runs that one alone where SERIESFILTERS_KERNEL is set, and every
// kernel otherwise), and that kernel's name as the benchmark prints it.
function nativeRound() {
  const env = { ...process.env };
  if (chosenKernel) env.SERIESFILTERS_KERNEL = chosenKernel;
  const text = execFileSync(native, ["--rounds", "1", "--ticks", String(TICKS)], {
    encoding: "utf8",
    env,
  });
  const inUse = /^kernel in use: (\S+)/m.exec(text);
  if (!inUse) throw new Error(`${native} names no kernel in use: an older build?`);
  const rows = {};
  for (const line of text.split("\n")) {
    const cells = line.trim().split(/\s+/);
    if (cells.length < 4 || !sf.filters.some((f) => f.name === cells[0])) continue;
    (rows[cells[1]] ??= {})[cells[0]] = { bank: Number(cells[2]), bank90: Number(cells[3]) };
  }
  const kernel = inUse[1];
  if (!rows[kernel]) throw new Error(`${native} printed no figures for its ${kernel} kernel`);
  return { kernel, figures: rows[kernel] };
}

const results = Object.fromEntries(
  sf.filters.map((f) => [f.name, { c: [], c90: [], new: [], out: [], some: [], r: [], r90: [] }]),
);
let kernel = "";
for (let round = 0; round < rounds; ++round) {
  const c = nativeRound();
  kernel = c.kernel;
  for (const filter of sf.filters) {
    const r = results[filter.name];
    const { bank, bank90 } = c.figures[filter.name];
    r.c.push(bank);
    r.c90.push(bank90);
    r.new.push(timeBank(filter, "new"));
    r.out.push(timeBank(filter, "out"));
    r.some.push(timeBank(filter, "some"));
    r.r.push(r.out.at(-1) / bank);
    r.r90.push(r.some.at(-1) / bank90);
  }
}

console.log(
  `${cpus()[0].model}, ${cpus().length} cores; Node.js ${process.version}; the C bank's ` +
    `${kernel} kernel; ${SYMBOLS} symbols, ${TICKS} ticks, ${rounds} round${rounds === 1 ? "" : "s"}; ns per symbol and tick`,
);
const head = ["", "C", "JS new", "JS out", "JS/C", "C 90%", "JS 90%", "JS/C 90%"];
const widths = [22, 7, 8, 8, 6, 7, 8, 9];
const row = (cells) =>
  cells.map((c, i) => String(c)[i ? "padStart" : "padEnd"](widths[i])).join("");
console.log(row(head));
for (const [name, r] of Object.entries(results)) {
  const m = (key, digits = 2) => median(r[key]).toFixed(digits);
  console.log(row([name, m("c"), m("new"), m("out"), m("r"), m("c90"), m("some"), m("r90")]));
}
