// The module's exports and memory. The library never allocates, so every byte past the module's
// own belongs to this code: regions (pages of stream states, banks) from the front, and after them
// a scratch tail up to the end of the memory, into which each call copies its series. A region is
// taken from the first free one that fits, or from the front of the tail; the tail grows at the
// end. Nothing ever moves, and the memory never shrinks (WebAssembly cannot). Every region is
// aligned to 64 bytes, a bank's alignment.
import { BANK_ALIGNMENT, STREAM_BYTES } from "./generated/constants.mjs";

export const PAGE = 65536;
export let library = null; // the module's exports, once it is instantiated
export let memory = null;
export let u8 = null; // views of the memory, made again whenever it grows
export let i32 = null;
export let f32 = null;
export let f64 = null;
export let valueAddress = 0; // where the module stores a stream's value
export let valueIndex = 0; // the same as an index of f32
export let probeAddress = 0; // a state block for working out why a saved state was refused
// What runs, with the exports, once the module is attached and again whenever the views are made
// again: code that keeps an export or a view as a constant of a closure makes the closure there.
export const onViews = [];

let tailStart = 0; // the end of the regions: the scratch starts here
const freeRegions = []; // [start, bytes] in address order, apart, none ending at tailStart
const freeStates = [];

function refreshViews() {
  u8 = new Uint8Array(memory.buffer);
  i32 = new Int32Array(memory.buffer);
  f32 = new Float32Array(memory.buffer);
  f64 = new Float64Array(memory.buffer);
  if (library) for (const run of onViews) run(library);
}

function grow(caller, bytes, what) {
  const pages = Math.ceil(bytes / PAGE);
  try {
    memory.grow(pages);
  } catch (error) {
    throw new RangeError(
      `${caller}: ${what} needs ${pages * PAGE} bytes more of WebAssembly memory (it has ` +
        `${memory.buffer.byteLength}), which the engine refuses: ${error.message}`,
    );
  }
  refreshViews();
}

export const roundUp = (bytes) => Math.ceil(bytes / BANK_ALIGNMENT) * BANK_ALIGNMENT;

// The address of `bytes` bytes of scratch, aligned to 64, valid until the next call.
export function scratch(caller, bytes, what) {
  const free = memory.buffer.byteLength - tailStart;
  if (free < bytes) grow(caller, bytes - free, what);
  return tailStart;
}

// A region of `bytes` bytes (rounded up to 64), zeroed, aligned to 64.
export function takeRegion(caller, bytes, what) {
  const size = roundUp(bytes);
  for (let i = 0; i < freeRegions.length; ++i) {
    const region = freeRegions[i];
    if (region[1] < size) continue;
    const start = region[0];
    if (region[1] === size) freeRegions.splice(i, 1);
    else {
      region[0] += size;
      region[1] -= size;
    }
    return start;
  }
  scratch(caller, size, what);
  const start = tailStart;
  tailStart += size;
  u8.fill(0, start, start + size); // the scratch's last contents
  return start;
}

export function giveRegionBack(start, bytes) {
  const size = roundUp(bytes);
  u8.fill(0, start, start + size);
  let i = 0;
  while (i < freeRegions.length && freeRegions[i][0] < start) ++i;
  freeRegions.splice(i, 0, [start, size]);
  const next = freeRegions[i + 1];
  if (next && start + size === next[0]) {
    freeRegions[i][1] += next[1];
    freeRegions.splice(i + 1, 1);
  }
  const previous = freeRegions[i - 1];
  if (previous && previous[0] + previous[1] === start) {
    previous[1] += freeRegions[i][1];
    freeRegions.splice(i, 1);
  }
  const last = freeRegions[freeRegions.length - 1];
  if (last[0] + last[1] === tailStart) {
    tailStart = last[0];
    freeRegions.pop();
  }
}

export function takeState(caller) {
  if (freeStates.length === 0) {
    const page = takeRegion(caller, PAGE, "a new stream");
    for (let address = page + PAGE - STREAM_BYTES; address >= page; address -= STREAM_BYTES) {
      freeStates.push(address);
    }
  }
  return freeStates.pop();
}

export function giveStateBack(address) {
  u8.fill(0, address, address + STREAM_BYTES);
  freeStates.push(address);
}

// Copies `count` elements of `from` (a typed array or an array of numbers), from `start` on,
// into the memory at `address`, rounded to float32 as a Float32Array rounds them.
export function copyIn(from, start, count, address) {
  if (start === 0 && count === from.length) {
    f32.set(from, address / 4);
  } else if (Array.isArray(from)) {
    const base = address / 4 - start;
    for (let i = start; i < start + count; ++i) f32[base + i] = from[i];
  } else {
    f32.set(from.subarray(start, start + count), address / 4);
  }
}

// Takes the instantiated module's exports: its memory, and a stream's value slot and probe.
export function attach(exports) {
  memory = exports.memory;
  tailStart = memory.buffer.byteLength;
  refreshViews();
  valueAddress = takeState("seriesfilters");
  valueIndex = valueAddress / 4;
  probeAddress = takeState("seriesfilters");
  library = exports;
  for (const run of onViews) run(exports);
}
