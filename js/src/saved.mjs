// Saved streams and banks, one path for both: save() copies out the bytes that the module writes
// into the scratch, restore() copies the caller's bytes in and has the module check them against
// the stream or bank. `form` gives the kind's calls and how it reports a refusal.
import { bytesOf, describe } from "./arguments.mjs";
import { RESTORED, SAVED_WRONG_SIZE } from "./generated/constants.mjs";
import { scratch, u8 } from "./memory.mjs";

export function saveState(owner, form) {
  const address = form.live(owner);
  const size = form.size(address);
  if (size < 0) form.fail(owner, size);
  const at = scratch(owner.name, size, form.what);
  const written = form.save(address, at, size);
  if (written !== size) form.fail(owner, written);
  return u8.slice(at, at + size);
}

// Takes `state` (any typed array, DataView or ArrayBuffer of a saved form) back into `owner`. A
// form of a fixed size (form.bytes) refuses other lengths before the module is called.
export function restoreState(owner, form, state) {
  const bytes = bytesOf(state);
  if (bytes === null) {
    throw new TypeError(
      `${owner.name}: state must be the bytes that save() gave (a Uint8Array, a Buffer, ` +
        `another view of them or an ArrayBuffer), not ${describe(state)}`,
    );
  }
  const address = form.live(owner);
  let status = SAVED_WRONG_SIZE;
  let at = 0;
  if (form.bytes === undefined || bytes.length === form.bytes) {
    at = scratch(owner.name, bytes.length, form.what);
    u8.set(bytes, at);
    status = form.restore(address, at, bytes.length);
  }
  if (form.fails(status)) form.fail(owner, status);
  if (status !== RESTORED) throw form.refusal(owner, address, status, at, bytes);
  return owner;
}
