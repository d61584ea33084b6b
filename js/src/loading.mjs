// Loading: the module, embedded as base64, compiled and instantiated, and what a call made before
// that, or after it failed, is told.
import { attach, library } from "./memory.mjs";

let loadError = null;

// The module's exports, or an Error that says why the module cannot be called yet.
export function need(caller) {
  if (library) return library;
  if (loadError) {
    throw new Error(`${caller}: the WebAssembly module could not be loaded: ${loadError.message}`);
  }
  throw new Error(`${caller}: the WebAssembly module is still loading; await ready() first`);
}

// Base64 to bytes, without atob or Buffer, which not every engine has.
function decode(base64) {
  const digits = new Uint8Array(128);
  const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (let i = 0; i < 64; ++i) digits[alphabet.charCodeAt(i)] = i;
  const padding = base64.endsWith("==") ? 2 : base64.endsWith("=") ? 1 : 0;
  const bytes = new Uint8Array((base64.length / 4) * 3 - padding);
  for (let i = 0, j = 0; i < base64.length; i += 4) {
    const word =
      (digits[base64.charCodeAt(i)] << 18) |
      (digits[base64.charCodeAt(i + 1)] << 12) |
      (digits[base64.charCodeAt(i + 2)] << 6) |
      digits[base64.charCodeAt(i + 3)];
    bytes[j++] = word >> 16;
    if (j < bytes.length) bytes[j++] = (word >> 8) & 255;
    if (j < bytes.length) bytes[j++] = word & 255;
  }
  return bytes;
}

// Compiled at once where the engine allows it (Node.js and today's browsers do for a module of
// this size), so that the functions work as soon as the package is loaded; otherwise compiled
// in the background. Returns the promise that ready() gives, resolving to `api`.
export function load(moduleBase64, api) {
  const bytes = decode(moduleBase64);
  try {
    attach(new WebAssembly.Instance(new WebAssembly.Module(bytes)).exports);
    return Promise.resolve(api);
  } catch (syncError) {
    const loading = WebAssembly.instantiate(bytes).then(
      (result) => {
        attach(result.instance.exports);
        return api;
      },
      (error) => {
        loadError = error;
        throw error;
      },
    );
    loading.catch(() => {}); // reported by ready() and by each call, not as an unhandled rejection
    return loading;
  }
}
