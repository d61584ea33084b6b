"""The pickled form of streams and banks: one blob of plain bytes, checked whole before anything
in it is used.

Layout, little-endian throughout::

    magic            4 bytes   b"SFPK"
    format version   u16       FORMAT_VERSION
    kind             u8        1 a stream, 2 a bank
    filter           u8 n, then n ASCII bytes: the export's name ("SuperSmoother")
    NaN policy       u8        the library's number of it (SERIESFILTERS_NAN_<POLICY>)
    a bank:          u32 symbols; u8 0 (numbered 0 to n - 1) or 1 (labelled), then the n labels
    parameters       each parameter in the export's order, its value (a stream's) or its n values
                     (a bank's): int32 (a period) or float64 (a factor)
    saved state      u64 n, then the n bytes the library saved
    checksum         u32       CRC-32 (zlib's) of every byte before it

A label is a tag byte and its value: 0 None, 1 False, 2 True, 3 an int (u16 n, then its n
bytes, two's complement, no more than it needs), 4 a float (float64), 5 a str (u32 n, then n
bytes of UTF-8), 6 bytes (u32 n, then the bytes), 7 a tuple (u32 n, then n labels). Decoding is
strict: the exact lengths, valid UTF-8, no byte left over.
"""

from __future__ import annotations

import numbers
import struct
import zlib

import numpy as np

from ._arguments import counted
from ._constants import NAN_POLICIES

MAGIC = b"SFPK"
FORMAT_VERSION = 1
STREAM, BANK = 1, 2
_POLICY_NAMES = {number: name for name, number in NAN_POLICIES.items()}
# Each parameter type's layout in the blob, and the dtype it is read back as.
_LAYOUTS = {int: ("<i4", np.int64), float: ("<f8", np.float64)}
_TUPLE_DEPTH = 32  # the deepest tuple of tuples a label may be

__all__ = ["MAGIC", "FORMAT_VERSION", "STREAM", "BANK", "Fields", "encode", "decode", "seal"]


def _int_size(value: int) -> int:
    """The fewest bytes that hold value in two's complement."""
    return ((value if value >= 0 else ~value).bit_length() + 8) // 8


class Fields:
    """What a pickle holds: kind (STREAM or BANK), export, nan, parameters (a stream's values, or
    a bank's arrays: int64 for a period, float64 for a factor), labels (a bank's, or None when
    numbered), count (a bank's symbols) and saved (the library's bytes)."""

    __slots__ = ("kind", "export", "nan", "parameters", "labels", "count", "saved")

    def __init__(self, kind, export, nan, parameters, saved, labels=None, count=None):
        self.kind, self.export, self.nan, self.parameters = kind, export, nan, parameters
        self.saved, self.labels, self.count = saved, labels, count


# ---- Writing ----

def _label(value, out: bytearray, depth: int = 0) -> None:
    if value is None:
        out.append(0)
    elif isinstance(value, (bool, np.bool_)):
        out.append(2 if value else 1)
    elif isinstance(value, numbers.Integral):
        value = int(value)
        size = _int_size(value)
        if size > 0xFFFF:
            raise ValueError("symbols: an int label too large to pickle")
        out += b"\x03" + struct.pack("<H", size) + value.to_bytes(size, "little", signed=True)
    elif isinstance(value, float):
        out += b"\x04" + struct.pack("<d", value)
    elif isinstance(value, str):
        try:
            text = value.encode("utf-8")
        except UnicodeEncodeError as error:
            raise ValueError(f"symbols: the label {value!r} is not valid Unicode text, which "
                             f"a pickle cannot hold: {error}") from None
        out += b"\x05" + struct.pack("<I", len(text)) + text
    elif isinstance(value, bytes):
        out += b"\x06" + struct.pack("<I", len(value)) + value
    elif isinstance(value, tuple) and depth < _TUPLE_DEPTH:
        out += b"\x07" + struct.pack("<I", len(value))
        for item in value:
            _label(item, out, depth + 1)
    else:
        raise TypeError(f"symbols: a bank whose labels include {type(value).__name__} "
                        f"{value!r} cannot be pickled; labels that pickle are str, bytes, int, "
                        "float, bool, None and tuples of them")


def encode(fields: Fields, described) -> bytes:
    """The blob for `fields` of the filter `described`, its checksum appended."""
    name = fields.export.encode("ascii")
    out = bytearray(MAGIC + struct.pack("<HBB", FORMAT_VERSION, fields.kind, len(name)) + name)
    out.append(NAN_POLICIES[fields.nan])
    values = fields.parameters
    if fields.kind == STREAM:
        values = [[value] for value in values]  # a stream's parameters: one value each
    else:
        out += struct.pack("<IB", fields.count, fields.labels is not None)
        if fields.labels is not None:
            for label in fields.labels:
                _label(label, out)
    for parameter, of_parameter in zip(described.parameters, values):
        out += np.ascontiguousarray(of_parameter, _LAYOUTS[parameter.type][0]).tobytes()
    out += struct.pack("<Q", len(fields.saved)) + fields.saved
    return seal(bytes(out))


def seal(body: bytes) -> bytes:
    """body with its CRC-32 appended."""
    return body + struct.pack("<I", zlib.crc32(body))


# ---- Reading ----

class _Reader:
    """Takes the blob's bytes in order; running out, or a byte left over, is a malformed
    pickle."""

    __slots__ = ("data", "at")

    def __init__(self, data: bytes, at: int = 0):
        self.data, self.at = data, at

    def take(self, size: int) -> bytes:
        end = self.at + size
        if size < 0 or end > len(self.data):
            raise _malformed("it ends early")
        piece = self.data[self.at:end]
        self.at = end
        return piece

    def unpack(self, layout: str):
        values = struct.unpack(layout, self.take(struct.calcsize(layout)))
        return values[0] if len(values) == 1 else values

    def label(self, depth: int = 0):
        tag = self.unpack("<B")
        if tag == 0:
            return None
        if tag in (1, 2):
            return tag == 2
        if tag == 3:
            size = self.unpack("<H")
            raw = self.take(size)
            value = int.from_bytes(raw, "little", signed=True)
            if size != _int_size(value):
                raise _malformed("an int label is not in its shortest form")
            return value
        if tag == 4:
            return self.unpack("<d")
        if tag == 5:
            try:
                return self.take(self.unpack("<I")).decode("utf-8")
            except UnicodeDecodeError:
                raise _malformed("a label is not valid UTF-8") from None
        if tag == 6:
            return self.take(self.unpack("<I"))
        if tag == 7 and depth < _TUPLE_DEPTH:
            return tuple(self.label(depth + 1) for _ in range(self.unpack("<I")))
        raise _malformed(f"a label of unknown kind {tag}")


def _malformed(why: str) -> ValueError:
    return ValueError(f"seriesfilters: cannot unpickle: the pickle is malformed ({why})")


def decode(blob, filters) -> tuple[Fields, object]:
    """The fields of a blob, and the filter (of `filters`) that it names, after checking its
    magic, its version and its checksum, then every field; a ValueError says what is wrong."""
    if not isinstance(blob, bytes):
        raise ValueError(f"seriesfilters: cannot unpickle: the pickle holds "
                         f"{type(blob).__name__}, not the bytes of a stream or a bank")
    if blob[:4] != MAGIC or len(blob) < 10:
        raise ValueError("seriesfilters: cannot unpickle: not a pickle of a seriesfilters stream "
                         "or bank")
    version = struct.unpack_from("<H", blob, 4)[0]
    if version != FORMAT_VERSION:
        raise ValueError(f"seriesfilters: cannot unpickle: the pickle was made by another "
                         f"version of seriesfilters (its format {version}; this one reads "
                         f"{FORMAT_VERSION})")
    body, checksum = blob[:-4], struct.unpack_from("<I", blob, len(blob) - 4)[0]
    if zlib.crc32(body) != checksum:
        raise ValueError("seriesfilters: cannot unpickle: the pickle is damaged or was edited "
                         "(its checksum does not match)")
    reader = _Reader(body, 6)
    kind, size = reader.unpack("<BB")
    if kind not in (STREAM, BANK):
        raise _malformed(f"of unknown kind {kind}")
    try:
        export = reader.take(size).decode("ascii")
    except UnicodeDecodeError:
        raise _malformed("the filter's name is not ASCII") from None
    described = next((entry for entry in filters if entry.export == export), None)
    if described is None:
        raise ValueError(f"seriesfilters: cannot unpickle: the pickle names the filter "
                         f"{export!r}, which this version of seriesfilters does not have")
    policy = reader.unpack("<B")
    if policy not in _POLICY_NAMES:
        raise _malformed(f"NaN policy {policy}")
    labels = count = None
    if kind == BANK:
        count, labelled = reader.unpack("<IB")
        if not 0 < count < 2**31 or labelled > 1:
            raise _malformed("its symbols")
        if labelled:
            labels = tuple(reader.label() for _ in range(count))
    values = []
    for p in described.parameters:
        layout, kind_read = _LAYOUTS[p.type]
        stored = np.dtype(layout)
        taken = reader.take((1 if count is None else count) * stored.itemsize)
        values.append(np.frombuffer(taken, dtype=stored).astype(kind_read))
    # A stream's parameters are plain numbers; a bank's, arrays of one value per symbol.
    parameters = (tuple(v.item() for v in values) if kind == STREAM else tuple(values))
    saved = reader.take(reader.unpack("<Q"))
    if reader.at != len(body):
        raise _malformed(f"{counted(len(body) - reader.at, 'byte')} left over")
    return Fields(kind, export, _POLICY_NAMES[policy], parameters, saved, labels, count), described
