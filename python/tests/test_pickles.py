"""The pickles of streams and banks: one checksummed blob, every edit of it refused, every edit of
pickle's own framing harmless, labels given back with their types, pickles of earlier versions
refused."""

import json
import pickle
import struct
import subprocess
import sys
import textwrap
from pathlib import Path

import numpy as np
import pytest

import seriesfilters as sf
from seriesfilters import _pickling, stream
from support import python_environment

# The sweep runs in a child process, so that an edit that crashes the interpreter is reported
# with the edit that did it. For each byte of the pickle and each of the flips, the child
# records what pickle.loads did: "same" (an object that pickles to the very same bytes, so the
# same filter, parameters, policy, symbols and state), "ValueError" or another error's name, or
# "other" (an object that is not the original).
SWEEP = textwrap.dedent("""
    import json, pickle, sys
    import numpy as np
    from seriesfilters import stream

    case = sys.argv[1]
    if case == "stream":
        made = stream.OneEuroFilter(10, 0.37)
        made.update_many(np.linspace(100.0, 120.0, 30))
    else:
        made = stream.LaguerreFilterBank([0.3, 0.7], 5, symbols=["SAP", 7])
        made.update(np.array([10.0, 20.0]))
    original = pickle.dumps(made)
    blob = made.__reduce__()[1][0]
    start = original.index(blob)
    outcomes = {}
    for at in range(len(original)):
        for flip in (0x01, 0x80, 0xFF):
            edited = original[:at] + bytes([original[at] ^ flip]) + original[at + 1:]
            print(at, flip, flush=True, file=sys.stderr)  # the edit, should it crash
            try:
                loaded = pickle.loads(edited)
                outcome = "same" if pickle.dumps(loaded) == original else "other"
            except Exception as error:
                outcome = type(error).__name__
            outcomes[f"{at} {flip}"] = outcome
    print(json.dumps({"start": start, "end": start + len(blob), "size": len(original),
                      "outcomes": outcomes}))
""")


@pytest.mark.parametrize("case", ["stream", "bank"])
def test_every_single_byte_edit_of_a_pickle_is_refused_or_harmless(case):
    """Each byte of a pickle, flipped three ways: an edit inside the blob raises ValueError; an
    edit of pickle's framing raises or gives back the original; nothing crashes."""
    here = Path(sf.__file__).resolve().parents[1]  # so that -c imports this very package
    run = subprocess.run([sys.executable, "-c", SWEEP, case], capture_output=True, text=True,
                         env=python_environment(), cwd=here, timeout=600)
    if run.returncode != 0:
        last = run.stderr.strip().splitlines()[-5:]
        pytest.fail(f"the sweep ended with status {run.returncode}; its last lines: {last}")
    report = json.loads(run.stdout)
    start, end = report["start"], report["end"]
    wrong = []
    for edit, outcome in report["outcomes"].items():
        at = int(edit.split()[0])
        inside = start <= at < end
        if (inside and outcome != "ValueError") or (not inside and outcome == "other"):
            wrong.append((edit, "payload" if inside else "framing", outcome))
    assert not wrong, f"{len(wrong)} edits of {report['size']} bytes x 3: {wrong[:5]}"
    assert end - start > 0.75 * report["size"]  # the blob is nearly all of the pickle


class _Earlier:
    """An object that pickles as earlier versions pickled streams and banks: their fields."""

    def __init__(self, reduced):
        self.reduced = reduced

    def __reduce__(self):
        return self.reduced


def test_pickles_of_earlier_versions_are_refused():
    state = bytes(stream.SuperSmoother(10)._state)
    bank = stream.SuperSmootherBank([10, 20], symbols=["a", "b"])
    saved = bank.__reduce__()[1][0]  # any bytes stand for the saved form here
    earlier = [
        (stream._restore, (stream.SuperSmoother, (10,), state)),
        (stream._restore, (stream.SuperSmoother, "SuperSmoother", (10,), "skip", state)),
        (stream._restore_bank, (stream.SuperSmootherBank, "SuperSmoother", ("a", "b"),
                                (np.array([10, 20]),), "skip", saved)),
    ]
    for reduced in earlier:
        with pytest.raises(ValueError, match="made by another version of seriesfilters"):
            pickle.loads(pickle.dumps(_Earlier(reduced)))


LABELS = [
    ("str", ["SAP", "MAP", "", "Ünïcødé €", "a\x00b"]),
    ("bytes and str", [b"SAP", "SAP"]),
    ("int", [0, -1, 127, 128, -128, -129, 2**64, -(2**200), 7]),
    ("bool, None, float", [True, None, 1.5, -2.5e300, float("inf")]),
    ("tuple", [("AAPL", "XNAS"), ("AAPL", "XETR"), (), ((1, b"x"), None)]),
    ("numpy scalars", [np.int64(5), np.str_("x"), np.float64(2.5)]),
]


@pytest.mark.parametrize("case, labels", LABELS, ids=[case for case, _ in LABELS])
def test_labels_come_back_with_their_values_and_types(case, labels):
    bank = stream.HighPassBank(10, symbols=labels)
    bank.update(np.arange(len(labels), dtype=np.float32))
    again = pickle.loads(pickle.dumps(bank))
    assert again.symbols == bank.symbols, case
    assert [type(label) for label in again.symbols] == [
        {np.int64: int, np.str_: str, np.float64: float}.get(type(label), type(label))
        for label in bank.symbols], case
    assert [again.bars(label) for label in labels] == [1] * len(labels), case


def test_labels_that_cannot_be_pickled_are_named():
    import datetime

    bank = stream.HighPassBank(10, symbols=[datetime.date(2024, 1, 2), "b"])
    with pytest.raises(TypeError, match="labels include date"):
        pickle.dumps(bank)
    bank = stream.HighPassBank(10, symbols=["\udc80", "b"])  # a lone surrogate
    with pytest.raises(ValueError, match="not valid Unicode"):
        pickle.dumps(bank)


def _blob(made) -> bytes:
    return made.__reduce__()[1][0]


STREAM_BLOB = _blob(stream.SuperSmoother(10))
BANK_BLOB = _blob(stream.HighPassBank(10, symbols=["a", 1]))
HEADER = len(_pickling.MAGIC) + 3 + 1 + len("HighPass") + 1 + 5  # to the first label


def _resealed(blob, at, removed=0, inserted=b""):
    """blob's body with bytes removed at `at` and others put there, sealed again."""
    body = blob[:-4]
    return _pickling.seal(body[:at] + inserted + body[at + removed:])


# Blobs whose checksum is right but whose contents are not a pickle of this version.
MALFORMED = [
    ("trailing byte", _resealed(STREAM_BLOB, len(STREAM_BLOB) - 4, inserted=b"\x00"),
     "1 byte left over"),
    ("short", _resealed(STREAM_BLOB, len(STREAM_BLOB) - 5, removed=1), "ends early"),
    ("unknown kind", _resealed(STREAM_BLOB, 6, 1, b"\x03"), "unknown kind 3"),
    ("policy", _resealed(STREAM_BLOB, 8 + len("SuperSmoother"), 1, b"\x02"), "NaN policy 2"),
    ("filter name", _resealed(STREAM_BLOB, 8, 1, b"\xff"), "not ASCII"),
    ("bad UTF-8", _resealed(BANK_BLOB, HEADER + 5, 1, b"\xff"), "not valid UTF-8"),
    ("int not shortest", _resealed(BANK_BLOB, HEADER + 6, 4, b"\x03\x02\x00\x01\x00"),
     "shortest form"),
    ("unknown label", _resealed(BANK_BLOB, HEADER, 1, b"\x09"), "unknown kind 9"),
    ("no symbols", _resealed(BANK_BLOB, HEADER - 5, 4, struct.pack("<I", 0)), "its symbols"),
    ("bank as stream", _resealed(BANK_BLOB, 6, 1, b"\x01"), "malformed"),
    ("magic", b"SFPk" + STREAM_BLOB[4:], "not a pickle of a seriesfilters"),
    ("version", _resealed(STREAM_BLOB, 4, 2, struct.pack("<H", 2)),
     "made by another version of seriesfilters (its format 2"),
    ("not bytes", bytearray(STREAM_BLOB), "holds bytearray"),
]


@pytest.mark.parametrize("case, blob, words", MALFORMED, ids=[case for case, _, _ in MALFORMED])
def test_a_blob_is_read_strictly(case, blob, words):
    assert stream._unpickle(STREAM_BLOB).bars == 0 and len(stream._unpickle(BANK_BLOB)) == 2
    with pytest.raises(ValueError, match=words.replace("(", r"\(")):
        stream._unpickle(blob)


def test_every_filter_round_trips_as_stream_and_bank():
    for described in sf.filters():
        made = stream.classes()[described.export](*described.typical, nan="propagate")
        made.update_many(np.linspace(100, 130, 120))
        again = pickle.loads(pickle.dumps(made))
        assert (type(again), again.parameters, again.nan, again.bars) == (
            type(made), made.parameters, made.nan, 120), described.name
        assert np.float32(again.update(3.0)).tobytes() == np.float32(made.update(3.0)).tobytes()
        bank = stream.banks()[described.export + "Bank"](*described.typical, symbols=["x", "y"])
        bank.update([1.0, 2.0])
        twin = pickle.loads(pickle.dumps(bank))
        assert (twin.symbols, twin.nan) == (bank.symbols, bank.nan), described.name
        assert {k: v.tolist() for k, v in twin.parameters.items()} == {
            k: v.tolist() for k, v in bank.parameters.items()}, described.name
        assert twin.update([3.0, 4.0]).tobytes() == bank.update([3.0, 4.0]).tobytes()
