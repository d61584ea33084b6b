// Saved forms edited as a forger would: a word changed and the checksum made again, for the tests
// of refused saved states.

// CRC-32 (IEEE 802.3), to make saved forms that differ only in what they say about themselves.
const CRC_TABLE = Uint32Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// The saved form with the 32-bit word at `offset` changed and its checksum (the last four bytes,
// of all before them) made again: the word at 8 is the library's version, at 12 the platform's.
export function reworded(saved, offset, change) {
  const bytes = saved.slice();
  const view = new DataView(bytes.buffer);
  view.setUint32(offset, change(view.getUint32(offset, true)) >>> 0, true);
  view.setUint32(bytes.length - 4, crc32(bytes.subarray(0, bytes.length - 4)), true);
  return bytes;
}
