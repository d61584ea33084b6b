// The chart page: a price series (the bundled DAX closes, or a dropped CSV file) with the
// seriesfilters filters over it, each computed by the WebAssembly module, and a replay that feeds
// the bars one at a time through the stream objects.
import { createChart, LineSeries } from "lightweight-charts";
import * as sf from "seriesfilters";

// The lines' colours, given to the filters pane by pane.
const COLOURS = [
  "#2962ff",
  "#e91e63",
  "#ff9800",
  "#009688",
  "#673ab7",
  "#795548",
  "#607d8b",
  "#4caf50",
  "#9c27b0",
  "#00acc1",
  "#c0ca33",
  "#8d6e63",
];

// The panes: 0 over the prices, 1 the oscillators, 2 the cycles.
const PRICES = 0;
const OSCILLATORS = 1;
const CYCLES = 2;

const $ = (id) => document.getElementById(id);

const chart = createChart($("chart"), {
  autoSize: true,
  layout: {
    background: { color: "#ffffff" },
    textColor: "#1d2330",
    panes: { separatorColor: "#d8dce3" },
  },
  grid: { vertLines: { color: "#f0f1f4" }, horzLines: { color: "#f0f1f4" } },
  timeScale: { borderColor: "#d8dce3" },
  rightPriceScale: { borderColor: "#d8dce3" },
});
const priceLine = chart.addSeries(
  LineSeries,
  { color: "#1d2330", lineWidth: 1, title: "close" },
  0,
);

// Where a filter is drawn, from the catalogue and from what it makes of a constant level: an
// oscillator (scaled by its own RMS, so it leaves the output unwritten where that is zero) in the
// oscillators' pane; a smoother, which passes the level through, over the prices; a filter that
// turns the level into zeros (it keeps only the cycles) in the cycles' pane.
function paneOf(filter, typical) {
  if (filter.unwritten === "all-when-scale-zero") return OSCILLATORS;
  const level = sf[filter.jsName](new Float32Array(400).fill(100), ...typical);
  return Math.abs(level[level.length - 1] - 100) < 1 ? PRICES : CYCLES;
}

let filters = []; // each filter of the catalogue, with its line and settings, by pane

function buildLines() {
  // By pane, and within a pane in the listing order of sf.filters (by name): the sort is stable.
  filters = sf.filters
    .map((info) => {
      const typical = info.parameterInfo.map((p) => p.typical);
      return { ...info, pane: paneOf(info, typical), values: typical };
    })
    .sort((a, b) => a.pane - b.pane);
  filters.forEach((filter, i) => (filter.color = COLOURS[i % COLOURS.length]));
  for (const filter of filters) {
    filter.line = chart.addSeries(
      LineSeries,
      {
        color: filter.color,
        lineWidth: 2,
        title: filter.name,
        priceLineVisible: false,
      },
      filter.pane,
    );
    filter.shown = true;
    filter.output = null; // the last whole-series result (Float32Array), null after an error
  }
  chart.panes()[PRICES].setStretchFactor(2);
}

let data = null; // { name, times, closes: Float32Array }
let replay = null; // the replay in progress
const replayed = {}; // each filter's values from the last finished replay

function showMessage(text) {
  $("message").textContent = text;
  $("message").hidden = !text;
}

const isGap = (cell) => cell === "" || /^(nan|na|null)$/i.test(cell);

// Refuses times that run backwards or repeat, saying where: the chart, and the filters, take the
// bars in time order, one per time.
function checkOrder(times, cells, name, lineOf) {
  const back = times.findIndex((t, i) => i > 0 && t < times[i - 1]);
  if (back > 0) {
    throw new Error(
      `the dates of the first column ("${name}") run backwards: line ${lineOf(back)} ` +
        `(${cells[back]}) comes after line ${lineOf(back - 1)} (${cells[back - 1]}); sort the ` +
        "file by date, oldest first",
    );
  }
  const repeated = [];
  times.forEach((t, i) => {
    if (i > 0 && t === times[i - 1]) repeated.push(`${cells[i]} (line ${lineOf(i)})`);
  });
  if (repeated.length > 0) {
    const shown = repeated.slice(0, 3).join(", ");
    const more = repeated.length > 3 ? ` and ${repeated.length - 3} more` : "";
    throw new Error(
      `the first column ("${name}") repeats ${repeated.length} timestamp` +
        `${repeated.length > 1 ? "s" : ""}: ${shown}${more}; keep one bar per time`,
    );
  }
}

// One CSV text as columns: the time of each bar and every numeric column. Throws an Error that
// says why the text is not a price series.
function parseCsv(text) {
  const lines = text.split(/\r?\n/).filter((line) => line.trim() !== "");
  if (lines.length < 2) throw new Error("the file has fewer than two lines");
  const separator = [",", ";", "\t"].find((s) => lines[0].includes(s)) ?? ",";
  const rows = lines.map((line) =>
    line.split(separator).map((cell) => cell.trim().replace(/^"|"$/g, "")),
  );
  const isNumber = (cell) => cell !== "" && Number.isFinite(Number(cell));
  const lineOf = (row) => row + 1 + hasHeader; // blank lines aside
  const hasHeader = !rows[0].every(isNumber);
  const header = hasHeader ? rows[0] : rows[0].map((_, i) => `column ${i + 1}`);
  const body = hasHeader ? rows.slice(1) : rows;
  if (body.length < 2) throw new Error("the file has fewer than two rows of values");
  body.forEach((row, i) => {
    if (row.length !== header.length) {
      throw new Error(`line ${lineOf(i)} has ${row.length} cells, the header ${header.length}`);
    }
  });
  // The first column is the time when it holds dates or increasing numbers.
  const first = body.map((row) => row[0]);
  let times = null;
  if (first.every(isNumber)) {
    const values = first.map(Number);
    const ordered = values.every((v, i) => i === 0 || v >= values[i - 1]);
    if (ordered && values.every((v) => v >= 1000 && v < 3000)) {
      // Decimal years, as in the bundled file.
      times = values.map((v) => {
        const year = Math.floor(v);
        const start = Date.UTC(year, 0, 1);
        return Math.round((start + (v - year) * (Date.UTC(year + 1, 0, 1) - start)) / 1000);
      });
    }
  } else if (first.every((cell) => !Number.isNaN(Date.parse(cell)))) {
    times = first.map((cell) => Math.round(Date.parse(cell) / 1000));
  } else {
    throw new Error(`the first column ("${header[0]}") holds neither dates nor numbers`);
  }
  if (times) checkOrder(times, first, header[0], lineOf);
  const skip = times ? 1 : 0;
  const columns = [];
  for (let c = skip; c < header.length; ++c) {
    const cells = body.map((row) => row[c]);
    // An empty cell (or NaN, NA, null) is a gap; any other cell must be a number.
    const bad = cells.findIndex((cell) => !isNumber(cell) && !isGap(cell));
    const values = cells.filter(isNumber).length;
    columns.push({
      name: header[c],
      bad:
        bad >= 0
          ? { row: bad, cell: cells[bad] }
          : values < 2
            ? { row: cells.findIndex(isGap), cell: cells.find(isGap) }
            : null,
      cells,
    });
  }
  if (!columns.some((column) => !column.bad)) {
    const { name, bad } = columns[0] ?? {
      name: header[0],
      bad: { row: 0, cell: "" },
    };
    throw new Error(
      `not a price series: row ${bad.row + 1} of column "${name}" is "${bad.cell}", not a number`,
    );
  }
  return {
    times: times ?? body.map((_, i) => i + 1),
    isIndex: !times,
    columns,
  };
}

let table = null; // the parsed file

function useColumn(name) {
  const column = table.columns.find((c) => c.name === name);
  if (column.bad) {
    throw new Error(
      `not a price series: row ${column.bad.row + 1} of column "${name}" is ` +
        `"${column.bad.cell}", not a number`,
    );
  }
  data = {
    name,
    times: table.times,
    closes: Float32Array.from(column.cells, (cell) => (isGap(cell) ? NaN : Number(cell))),
  };
  chart.applyOptions({
    // Bar numbers where the file has no times; otherwise the chart's own dates.
    timeScale: { tickMarkFormatter: (t) => (table.isIndex ? String(t) : null) },
    localization: {
      timeFormatter: table.isIndex
        ? (t) => `bar ${t}`
        : (t) => new Date(t * 1000).toISOString().slice(0, 10),
    },
  });
  const gaps = data.closes.filter(Number.isNaN).length;
  const gapText = gaps === 0 ? "" : ` (${gaps} empty)`;
  $("source").textContent = `${name}: ${data.closes.length} bars${gapText}, ${table.source}`;
}

function loadCsv(text, source) {
  stopReplay();
  let parsed;
  try {
    parsed = parseCsv(text);
  } catch (error) {
    showMessage(`${source}: ${error.message}. The chart still shows the previous series.`);
    return false;
  }
  table = { ...parsed, source };
  const usable = table.columns.filter((c) => !c.bad);
  $("column").replaceChildren(...table.columns.map((c) => new Option(c.name, c.name)));
  $("column").value = usable[0].name;
  useColumn(usable[0].name);
  showMessage("");
  drawAll();
  // The last 400 bars, where the lines can be told apart; scrolling and zooming show the rest.
  const bars = data.closes.length;
  chart.timeScale().setVisibleLogicalRange({ from: Math.max(0, bars - 400), to: bars + 5 });
  return true;
}

function points(values) {
  const result = new Array(values.length);
  for (let i = 0; i < values.length; ++i) {
    result[i] = Number.isNaN(values[i])
      ? { time: data.times[i] }
      : { time: data.times[i], value: values[i] };
  }
  return result;
}

// What an empty cell does: "skip" (a gap in every line) or "propagate" (as the C exports).
const nanPolicy = () => $("nan").value;

// The parameters typed in a filter's fields, as numbers (the package checks them).
function readParameters(filter) {
  return filter.parameters.map((name, i) => {
    const text = $(`${filter.name}-${name}`).value.trim();
    if (text === "") throw new TypeError(`${name} is empty`);
    return Number(text);
  });
}

function draw(filter) {
  const error = $(`${filter.name}-error`);
  error.textContent = "";
  filter.output = null;
  if (!data || !filter.shown) {
    filter.line.setData([]);
    return;
  }
  try {
    filter.values = readParameters(filter);
    filter.output = sf[filter.jsName](data.closes, ...filter.values, { nan: nanPolicy() });
    filter.line.setData(points(filter.output));
  } catch (problem) {
    // Never a stale or wrong line: the filter is left out until its parameters are valid.
    filter.line.setData([]);
    error.textContent = problem.message;
    showMessage(`${filter.name} is not drawn: ${problem.message}`);
    return;
  }
  if (filters.every((f) => !$(`${f.name}-error`).textContent)) showMessage("");
}

function drawAll() {
  priceLine.setData(points(data.closes));
  for (const filter of filters) draw(filter);
}

function buildControls() {
  const form = $("filters");
  for (const filter of filters) {
    const fieldset = document.createElement("fieldset");
    const legend = document.createElement("legend");
    const show = document.createElement("input");
    show.type = "checkbox";
    show.checked = true;
    show.id = `${filter.name}-shown`;
    show.addEventListener("change", () => {
      filter.shown = show.checked;
      stopReplay();
      draw(filter);
    });
    const swatch = document.createElement("span");
    swatch.className = "swatch";
    swatch.style.background = filter.color;
    legend.append(show, " ", swatch, filter.name);
    legend.title = filter.summary;
    fieldset.append(legend);
    filter.parameterInfo.forEach(({ name, kind, summary }, i) => {
      const label = document.createElement("label");
      const input = document.createElement("input");
      input.type = "number";
      input.id = `${filter.name}-${name}`;
      input.step = kind === "period" ? "1" : "0.05";
      input.value = String(filter.values[i]);
      label.title = summary;
      input.addEventListener("change", () => {
        stopReplay();
        draw(filter);
      });
      label.append(name, input);
      fieldset.append(label);
    });
    const error = document.createElement("div");
    error.className = "error";
    error.id = `${filter.name}-error`;
    fieldset.append(error);
    form.append(fieldset);
  }
}

function stopReplay() {
  if (!replay) return;
  cancelAnimationFrame(replay.frame);
  for (const stream of replay.streams) stream.free();
  replay = null;
  $("replay").textContent = "Replay";
}

// Feeds the bars one at a time through a stream per drawn filter, drawing each bar as it comes.
function startReplay() {
  if (replay) {
    stopReplay();
    drawAll();
    return;
  }
  const active = filters.filter((f) => f.output);
  const streams = active.map((f) => new sf[f.streamName](...f.values, { nan: nanPolicy() }));
  const values = active.map(() => new Float32Array(data.closes.length));
  priceLine.setData([]);
  for (const filter of filters) filter.line.setData([]);
  replay = { next: 0, frame: 0, streams };
  $("replay").textContent = "Stop";
  const step = () => {
    const perFrame = Number($("speed").value);
    const end = Math.min(data.closes.length, replay.next + perFrame);
    for (let k = replay.next; k < end; ++k) {
      const time = data.times[k];
      priceLine.update({ time, value: data.closes[k] });
      active.forEach((filter, i) => {
        const y = streams[i].update(data.closes[k]);
        values[i][k] = y;
        filter.line.update(Number.isNaN(y) ? { time } : { time, value: y });
      });
    }
    replay.next = end;
    if (end < data.closes.length) {
      replay.frame = requestAnimationFrame(step);
      return;
    }
    for (const key of Object.keys(replayed)) delete replayed[key];
    active.forEach(
      (filter, i) =>
        (replayed[filter.name] = {
          values: values[i],
          parameters: [...filter.values],
          nan: nanPolicy(),
        }),
    );
    for (const stream of streams) stream.free();
    replay = null;
    $("replay").textContent = "Replay";
  };
  replay.frame = requestAnimationFrame(step);
}

async function loadBundled() {
  const response = await fetch("data/eu_stock_markets.csv");
  if (!response.ok) {
    showMessage(`the bundled data could not be loaded (${response.status})`);
    return;
  }
  if (loadCsv(await response.text(), "the bundled daily closes (data/eu_stock_markets.csv)")) {
    $("column").value = "DAX";
  }
}

function readFile(file) {
  file.text().then((text) => loadCsv(text, file.name));
}

// The package is ready at once in today's browsers; ready() also covers those that compile the
// module in the background.
async function start() {
  await sf.ready();
  buildLines();
  buildControls();
  await loadBundled();
}

$("replay").addEventListener("click", startReplay);
$("nan").addEventListener("change", () => {
  stopReplay();
  if (data) drawAll();
});
$("bundled").addEventListener("click", loadBundled);
$("file").addEventListener("change", () => $("file").files[0] && readFile($("file").files[0]));
$("column").addEventListener("change", () => {
  stopReplay();
  try {
    useColumn($("column").value);
    showMessage("");
    drawAll();
  } catch (error) {
    showMessage(error.message);
  }
});
for (const name of ["dragover", "dragenter"]) {
  document.addEventListener(name, (event) => {
    event.preventDefault();
    $("data").classList.add("dragging");
  });
}
document.addEventListener("dragleave", () => $("data").classList.remove("dragging"));
document.addEventListener("drop", (event) => {
  event.preventDefault();
  $("data").classList.remove("dragging");
  const file = event.dataTransfer?.files?.[0];
  if (file) readFile(file);
});

// For tests and the console: what the page computed, as the hex bits of each float, each call
// written as the native table program reads it.
function hexBits(values) {
  const floats = values instanceof Float32Array ? values : Float32Array.from(values);
  const words = new Uint32Array(floats.buffer, floats.byteOffset, floats.length);
  return Array.from(words, (w) => w.toString(16).padStart(8, "0").toUpperCase());
}

function callText(filter, values) {
  const parts = filter.parameters.map((name, i) =>
    filter.kinds[i] === "period" ? `${name}=${values[i]}` : `${name}=${hexBits([values[i]])[0]}`,
  );
  return [filter.name, ...parts].join(" ");
}

window.seriesfiltersPage = {
  ready: start(),
  loadCsv,
  replaying: () => replay !== null,
  state: () => ({
    series: data && { name: data.name, bits: hexBits(data.closes) },
    nan: nanPolicy(),
    message: $("message").hidden ? "" : $("message").textContent,
    filters: filters.map((f) => ({
      name: f.name,
      call: callText(f, f.values),
      bits: f.output && hexBits(f.output),
      error: $(`${f.name}-error`).textContent,
    })),
    replayed: Object.entries(replayed).map(([name, r]) => ({
      name,
      call: callText(
        filters.find((f) => f.name === name),
        r.parameters,
      ),
      nan: r.nan,
      bits: hexBits(r.values),
    })),
  }),
};
