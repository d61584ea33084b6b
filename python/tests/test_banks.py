"""Banks against single streams: symbol s of a bank, after the bars of the ticks it was present
in, gives bit for bit what a stream of its filter and parameters gives after the same bars,
whatever the ages, parameters and presence of the other symbols, NaN gaps included; on the
compiled module and through ctypes. Also their arguments, pandas Series by symbol, the streams
they exchange, resets, copies and pickles."""

import copy
import pickle
import re
import threading
import zlib

import numpy as np
import pandas as pd
import pytest

import seriesfilters as sf
from seriesfilters import _pickling, stream
from support import FILTERS, bits, filter_named

try:
    from hypothesis import HealthCheck, given, settings
    from hypothesis import strategies as st
except ImportError:  # Debian's python3-hypothesis
    given = None

BANKS = {d.export: stream.banks()[d.export + "Bank"] for d in FILTERS}
STREAMS = stream.classes()
TYPICAL = {d.export: d.typical for d in FILTERS}


@pytest.fixture(params=["compiled", "ctypes"])
def path(request):
    """Runs a test with the ticks through the compiled module and through ctypes."""
    library = stream._bind()
    if request.param == "compiled":
        if library.fast_tick is None:
            pytest.fail("the compiled module is not in use")
        yield request.param
        return
    saved = (stream._fast_tick, stream._fast_peek_tick, library.tick, library.peek_tick)
    stream._fast_tick = stream._fast_peek_tick = None
    library.tick, library.peek_tick = library.ctypes_tick, library.ctypes_peek_tick
    try:
        yield request.param
    finally:
        stream._fast_tick, stream._fast_peek_tick, library.tick, library.peek_tick = saved


def assert_bits(got, want, what):
    got, want = np.asarray(got, dtype=np.float32), np.asarray(want, dtype=np.float32)
    wrong = np.flatnonzero(bits(got) != bits(want))
    if wrong.size:
        k = wrong[0]
        pytest.fail(f"{what}: {wrong.size} of {got.size} differ; first at {k}: got {got[k]!r}, "
                    f"expected {want[k]!r}")


def varied_parameters(described, count, rng):
    """One parameter set per symbol: the typical values, and each parameter moved a little for
    some symbols."""
    columns = []
    for p in described.parameters:
        if p.type is int:
            column = p.typical + rng.integers(-3, 4, size=count)
        else:
            column = np.clip(p.typical + rng.choice([-0.2, 0.0, 0.1], size=count), 0, 1)
        columns.append(column)
    return columns


def ticks(rng, count, symbols, gaps=True):
    """Price-like walks, one row per tick; with gaps, some NaN bars and infinities."""
    bars = (1000 + np.cumsum(rng.normal(size=(count, symbols)), axis=0)).astype(np.float32)
    if gaps:
        bars[rng.random(bars.shape) < 0.05] = np.nan
        bars[rng.random(bars.shape) < 0.002] = np.inf
    return bars


@pytest.mark.parametrize("nan", ["skip", "propagate"])
@pytest.mark.parametrize("name", BANKS)
def test_each_symbol_is_its_own_stream(path, name, nan):
    """Symbols of different parameters, present at random ticks, some reset, and one taken out
    and put back as a stream: each matches a stream fed its own bars, peeks included."""
    rng = np.random.default_rng(list(BANKS).index(name))
    symbols = 37  # not a whole number of the library's groups of lanes
    columns = varied_parameters(sf.filters()[list(BANKS).index(name)], symbols, rng)
    bank = BANKS[name](*columns, nan=nan)
    streams = [STREAMS[name](*(column[s].item() for column in columns), nan=nan)
               for s in range(symbols)]
    bars = ticks(rng, 160, symbols)
    for t, row in enumerate(bars):
        present = rng.random(symbols) < 0.8
        if t < 40:
            present[: symbols // 3] = False  # listed late: younger than the others
        what_if = np.where(present, row * 1.01, row)
        peeked = bank.peek(what_if, present)
        values = bank.update(row, present)
        for s in range(symbols):
            want_peek = streams[s].peek(float(what_if[s])) if present[s] else np.nan
            want = streams[s].update(float(row[s])) if present[s] else np.nan
            assert_bits(values[s], want, f"tick {t}, symbol {s}")
            assert_bits(peeked[s], want_peek, f"peek at tick {t}, symbol {s}")
        if t == 70:
            bank.reset(5)
            streams[5].reset()
        if t == 90:  # out as a stream, moved on alone, and back
            alone = bank.stream(7)
            for x in (1001.0, 1002.5):
                assert_bits(alone.update(x), streams[7].update(x), "the stream taken out")
            bank.set_stream(7, alone)
    for s in range(symbols):
        assert bank.bars(s) == streams[s].bars, s


@pytest.mark.parametrize("name", BANKS)
def test_float64_lists_and_present_masks_give_the_float32_bits(path, name):
    rng = np.random.default_rng(11)
    bars = ticks(rng, 120, 9).astype(np.float64)
    banks = [BANKS[name](*TYPICAL[name], symbols=range(9)) for _ in range(3)]
    for t, row in enumerate(bars):
        present = rng.random(9) < 0.9
        want = banks[0].update(row.astype(np.float32), present)
        assert_bits(banks[1].update(row, present), want, f"float64, tick {t}")
        assert_bits(banks[2].update(row.tolist(), present.tolist()), want, f"lists, tick {t}")


@pytest.mark.parametrize("method", ["update", "peek"])
def test_out_receives_the_values(path, method):
    banks = [stream.LaguerreOscillatorBank(0.8, [10, 20, 30]) for _ in range(2)]
    out = np.full(3, 7.0, dtype=np.float32)
    for t in range(120):
        row = np.float32([100 + t % 7, 50 - t % 3, np.nan if t % 5 == 0 else t])
        want = getattr(banks[0], method)(row)
        assert getattr(banks[1], method)(row, out=out) is out
        assert_bits(out, want, f"tick {t}")
    for bad in (np.empty(4, np.float32), np.empty(3), np.empty(6, np.float32)[::2]):
        with pytest.raises(ValueError, match="out must be"):
            getattr(banks[1], method)(row, out=bad)
    with pytest.raises(ValueError, match="overlap"):
        getattr(banks[1], method)(out, out=out)


def test_a_pandas_series_is_taken_by_symbol(path):
    labels = ["AAPL", "MSFT", "SAP", "NESN", "7203"]
    bank = stream.SuperSmootherBank([10, 20, 30, 40, 50], symbols=labels)
    twin = bank.copy()
    rng = np.random.default_rng(2)
    for t in range(30):
        order = rng.permutation(labels)[: rng.integers(1, 6)]  # some symbols, in any order
        row = pd.Series(1000 + rng.normal(size=len(order)), index=order, name="close")
        got = bank.update(row)
        assert isinstance(got, pd.Series) and got.index.equals(row.index)
        assert got.name == "close" and got.dtype == np.float32
        full = np.full(len(labels), np.nan)
        full[[labels.index(s) for s in order]] = row.to_numpy()
        want = twin.update(full, present=~np.isnan(full))
        assert_bits(got.to_numpy(), want[[labels.index(s) for s in order]], f"tick {t}")
    everyone = pd.Series(np.arange(5.0), index=labels)
    assert bank.peek(everyone).index.equals(everyone.index)
    mask = pd.Series([True, False], index=["SAP", "AAPL"])
    peeked = bank.peek(everyone, present=mask)
    assert np.isnan(peeked[["AAPL", "MSFT", "NESN", "7203"]]).all()
    assert not np.isnan(peeked["SAP"])


def test_parameters_by_symbol_from_a_pandas_series():
    periods = pd.Series([10, 20, 30], index=["a", "b", "c"])
    bank = stream.SuperSmootherBank(periods)
    assert bank.symbols == ("a", "b", "c") and len(bank) == 3
    aligned = stream.SuperSmootherBank(periods, symbols=["c", "a", "b"])
    assert aligned.parameters["period"].tolist() == [30, 10, 20]
    assert stream.LaguerreFilterBank(0.5, [10, 20]).parameters["gamma"].tolist() == [0.5, 0.5]
    assert repr(aligned) == "SuperSmootherBank(symbols=3, nan='skip')"


BAD_BANKS = [
    (lambda: stream.SuperSmootherBank(20), TypeError, "symbols="),
    (lambda: stream.SuperSmootherBank([]), ValueError, "symbols"),
    (lambda: stream.SuperSmootherBank(20, symbols=[]), ValueError, "symbols"),
    (lambda: stream.SuperSmootherBank(20, symbols=["a", "b", "a"]), ValueError, "repeated"),
    (lambda: stream.SuperSmootherBank(20, symbols="abc"), TypeError, "symbols"),
    (lambda: stream.SuperSmootherBank(20, symbols=[["a"], ["b"]]), TypeError, "hashable"),
    (lambda: stream.SuperSmootherBank([10, 20], symbols=["a", "b", "c"]), ValueError,
     "period: 2 values for 3 symbols"),
    (lambda: stream.BandPassBank([48, 48], [10, 10, 10]), ValueError, "lp_period: 3 values"),
    (lambda: stream.SuperSmootherBank([10.0, 20.0]), TypeError, "period[0] must be an integer"),
    (lambda: stream.SuperSmootherBank(np.array([10, 2**31])), ValueError,
     "period[1] must fit in 32 bits"),
    (lambda: stream.SuperSmootherBank([True, False]), TypeError, "period"),
    (lambda: stream.SuperSmootherBank(np.zeros((2, 2), dtype=int)), ValueError, "period"),
    (lambda: stream.LaguerreFilterBank(["0.8"], 20), TypeError, "gamma"),
    (lambda: stream.LaguerreFilterBank([0.8, None], 20), TypeError, "gamma"),
    (lambda: stream.SuperSmootherBank(pd.Series([10], index=["a"]), symbols=["a", "b"]),
     ValueError, "period: no value for the symbols ['b']"),
    (lambda: stream.SuperSmootherBank([10, 20], nan="drop"), ValueError, "'skip' or 'propagate'"),
]


@pytest.mark.parametrize("make, error, words", BAD_BANKS)
def test_bad_banks_are_refused_naming_the_argument(make, error, words):
    with pytest.raises(error, match=re.escape(words)):
        make()


BAD_TICKS = [
    (np.zeros(3, np.float32), None, ValueError, "bars: 3 bars for the bank's 4 symbols"),
    (np.zeros(5), None, ValueError, "bars: 5 bars"),
    (np.zeros((2, 2), np.float32), None, ValueError, "bars: one bar per symbol"),
    (np.array([True, False, True, True]), None, TypeError, "bars must be real numbers"),
    (["a", "b", "c", "d"], None, TypeError, "bars"),
    ([1.0, None, 2.0, 3.0], None, TypeError, "bars holds None"),
    (np.zeros(4), np.ones(4, np.uint8), TypeError, "present must be booleans"),
    (np.zeros(4), np.ones(3, bool), ValueError, "present: 3 flags for 4 bars"),
    (np.zeros(8, np.float32)[::2], None, None, None),  # strided: taken, through a copy
    (pd.Series([1.0], index=["nobody"]), None, KeyError, "symbols that are not the bank's"),
    (pd.Series([1.0, 2.0], index=[1, 1]), None, ValueError, "more than once"),
    (pd.DataFrame({"a": [1.0]}), None, TypeError, "Series indexed by symbol"),
]


@pytest.mark.parametrize("method", ["update", "peek"])
@pytest.mark.parametrize("bars, present, error, words", BAD_TICKS)
def test_bad_ticks_are_refused_naming_the_argument(path, method, bars, present, error, words):
    bank = stream.SuperSmootherBank([10, 20, 30, 40])
    if error is None:
        assert getattr(bank, method)(bars, present).shape == (4,)
        return
    with pytest.raises(error, match=re.escape(words)):
        getattr(bank, method)(bars, present)
    assert [bank.bars(s) for s in range(4)] == [0, 0, 0, 0] or method == "peek"


def test_symbols_are_checked():
    bank = stream.SuperSmootherBank(20, symbols=["a", "b"])
    for call in (bank.reset, bank.bars, bank.stream):
        with pytest.raises(stream.UnknownSymbol, match="symbol: 'z' is not one of"):
            call("z")
        with pytest.raises(KeyError):
            call("z")
        with pytest.raises(TypeError, match="symbol must be a label"):
            call(["a"])
    numbered = stream.SuperSmootherBank([10, 20])
    for bad in (2, -1, True, "0", 1.0):
        with pytest.raises(ValueError, match="symbol"):
            numbered.bars(bad)
    assert numbered.bars(np.int64(1)) == 0


def test_streams_go_in_and_out_with_their_parameters():
    bank = stream.LaguerreFilterBank([0.5, 0.8], [10, 20], symbols=["x", "y"])
    bank.update([100.0, 200.0])
    out = bank.stream("y")
    assert isinstance(out, stream.LaguerreFilter) and out.bars == 1
    assert out.parameters == {"gamma": 0.8, "period": 20} and out.nan == "skip"
    other = stream.LaguerreFilter(0.3, 5)
    other.update_many([1.0, 2.0, 3.0])
    bank.set_stream("x", other)
    assert bank.bars("x") == 3 and bank.parameters["gamma"].tolist() == [0.3, 0.8]
    assert bank.parameters["period"].tolist() == [5, 20]
    assert_bits(bank.update([4.0, 201.0])[0], other.update(4.0), "after set_stream")
    with pytest.raises(TypeError, match="stream must be a seriesfilters.stream.LaguerreFilter"):
        bank.set_stream("x", stream.SuperSmoother(10))
    with pytest.raises(ValueError, match="nan policy 'propagate' is not the bank's 'skip'"):
        bank.set_stream("x", stream.LaguerreFilter(0.3, 5, nan="propagate"))
    bank.reset()
    assert [bank.bars(s) for s in bank.symbols] == [0, 0]
    assert bank.parameters["period"].tolist() == [5, 20]  # a reset keeps the parameters


@pytest.mark.parametrize("how", ["copy", "deepcopy", "pickle"])
@pytest.mark.parametrize("name", BANKS)
def test_copies_and_pickles_go_on_as_the_original(name, how):
    """The twin and the original go on with other ticks, each as a bank fed its own ticks from
    the start."""
    rng = np.random.default_rng(4)
    labels = [f"S{k}" for k in range(6)]
    history, more = ticks(rng, 130, 6), ticks(rng, 5, 6)

    def fed(rows):
        bank = BANKS[name](*TYPICAL[name], symbols=labels)
        return bank, [bank.update(row) for row in rows]

    bank, _ = fed(history)
    twin = {"copy": bank.copy, "deepcopy": lambda: copy.deepcopy(bank),
            "pickle": lambda: pickle.loads(pickle.dumps(bank))}[how]()
    assert twin.symbols == bank.symbols and twin.nan == bank.nan and len(twin) == 6
    twin_values = [twin.update(row) for row in more[::-1]]  # the twin goes its own way first
    values = [bank.update(row) for row in more]
    _, want = fed(np.concatenate([history, more]))
    _, want_twin = fed(np.concatenate([history, more[::-1]]))
    assert_bits(values, want[-5:], "the original")
    assert_bits(twin_values, want_twin[-5:], f"the {how}")


def test_a_copy_is_independent():
    bank = stream.HighPassBank([10, 20, 30])
    bank.update([1.0, 2.0, 3.0])
    twin = bank.copy()
    twin.update([5.0, 5.0, 5.0])
    assert [bank.bars(s) for s in range(3)] == [1, 1, 1]
    assert [twin.bars(s) for s in range(3)] == [2, 2, 2]
    again = pickle.loads(pickle.dumps(bank))
    assert_bits(again.update([4.0, 4.0, 4.0]), bank.update([4.0, 4.0, 4.0]), "a pickle's tick")


def bank_pickle(bank):
    """The fields of a bank's pickle, the library's saved form among them."""
    function, (blob,) = bank.__reduce__()
    assert function is stream._unpickle
    return _pickling.decode(blob, sf.filters())[0]


def sealed(fields, **changes) -> bytes:
    """A pickle's blob of `fields` with some changed, sealed with a right checksum."""
    changed = _pickling.Fields(**{name: changes.get(name, getattr(fields, name))
                                  for name in _pickling.Fields.__slots__})
    return _pickling.encode(changed, filter_named(changed.export))


@pytest.mark.parametrize("name", BANKS)
def test_every_byte_of_a_saved_bank_is_checked(name):
    """Each byte of a bank's saved form, flipped in its lowest and its highest bit: unpickling
    refuses every one with the library's reason."""
    bank = BANKS[name](*TYPICAL[name], symbols=["a", "b"])
    bank.update([100.0, 200.0])
    fields = bank_pickle(bank)
    saved = fields.saved
    assert type(bank)._restored(fields).bars("b") == 1
    accepted = []
    for at in range(len(saved)):
        for flip in (0x01, 0x80):
            fields.saved = saved[:at] + bytes([saved[at] ^ flip]) + saved[at + 1:]
            with pytest.raises(ValueError, match="cannot unpickle") as refused:
                type(bank)._restored(fields)
            if "damaged or was edited" not in str(refused.value):
                accepted.append((at, flip, str(refused.value)))
    assert not accepted, accepted[:3]


def test_a_bank_pickle_of_something_else_is_refused_saying_what():
    bank = stream.SuperSmootherBank([10, 20], symbols=["a", "b"])
    fields = bank_pickle(bank)
    saved = fields.saved
    other = bank_pickle(stream.HighPassBank([10, 20], symbols=["a", "b"])).saved
    version = bytearray(saved)
    version[8:12] = (1).to_bytes(4, "little")  # as another version of the library would write
    version[-4:] = zlib.crc32(bytes(version[:-4])).to_bytes(4, "little")
    platform = bytearray(saved)
    platform[12] ^= 1
    platform[-4:] = zlib.crc32(bytes(platform[:-4])).to_bytes(4, "little")
    for changes, reason in [
        ({"saved": other}, "another filter"),
        ({"parameters": (np.array([10, 21]),)}, "other parameters"),
        ({"nan": "propagate"}, "other parameters"),
        ({"labels": ("a", "b", "c"), "count": 3, "parameters": (np.array([10, 20, 30]),)},
         "other"),
        ({"export": "HighPass"}, "another filter"),
        ({"saved": saved[:-1]}, "cannot unpickle"),
        ({"saved": bytes(version)}, "another version of the library"),
        ({"saved": bytes(platform)}, "platform whose memory layout differs"),
    ]:
        with pytest.raises(ValueError, match=reason):
            stream._unpickle(sealed(fields, **changes))


def test_a_bank_shared_by_threads_takes_every_tick_once(path):
    """8 threads tick, peek and pickle one bank of 5,000 symbols (enough for the ticks to run
    without the interpreter lock), feeding the same bar every tick so that their order does not
    matter: every tick counts once, each returns the values of one age for every symbol, as a
    serial run gives them, and each pickle is the bank at one age."""
    symbols, threads, rounds = 5000, 8, 30
    periods = np.arange(symbols) % 40 + 2
    bar = (1000 + np.arange(symbols) % 97).astype(np.float32)
    serial = stream.SuperSmootherBank(periods)
    want = sorted(serial.update(bar).tobytes() for _ in range(threads * rounds + 1))
    ages = set(want)
    bank = stream.SuperSmootherBank(periods)
    got, snapshots, start = [], [], threading.Barrier(threads)

    def work():
        start.wait()
        mine = []
        for k in range(rounds):
            mine.append(bank.update(bar).tobytes())
            bank.peek(bar)
            if k % 10 == 5:
                snapshots.append(pickle.loads(pickle.dumps(bank)).peek(bar).tobytes())
        got.extend(mine)

    workers = [threading.Thread(target=work) for _ in range(threads)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    counts = {bank.bars(s) for s in range(0, symbols, 499)}
    assert counts == {threads * rounds}, f"bar counts {sorted(counts)}"
    assert sorted(got) == want[:-1], "the ticks' values are not those of a serial run"
    assert all(snapshot in ages for snapshot in snapshots), "a pickle of no single age"
    assert bank.peek(bar).tobytes() == want[-1]


BUSY_CALLS = [
    ("bank_reset", lambda bank: bank.reset("b")),
    ("bank_bars", lambda bank: bank.bars("b")),
    ("bank_get", lambda bank: bank.stream("b")),
    ("bank_set", lambda bank: bank.set_stream("b", stream.HighPass(10))),
    ("bank_saved_bytes", lambda bank: pickle.dumps(bank)),
    ("bank_set_policy", lambda bank: bank.reset()),
    ("tick", lambda bank: bank.update([1.0, 2.0])),
    ("peek_tick", lambda bank: bank.peek(pd.Series([1.0], index=["a"]))),
]


@pytest.mark.parametrize("function, call", BUSY_CALLS, ids=[f for f, _ in BUSY_CALLS])
def test_a_busy_bank_is_a_runtime_error(monkeypatch, function, call):
    """The library's status for a bank that another call is using (memory shared with another
    owner) is a RuntimeError that says so, from every call."""
    bank = stream.HighPassBank(10, symbols=["a", "b"])
    library = stream._bind()
    monkeypatch.setattr(library, function, lambda *arguments: stream._BANK_BUSY)
    with pytest.raises(RuntimeError, match="the bank is in use by another call"):
        call(bank)
    if function == "tick":
        monkeypatch.setattr(stream, "_fast_tick", lambda *arguments: stream._BANK_BUSY)
        with pytest.raises(RuntimeError, match="a bank takes one call at a time"):
            bank.update(np.array([1.0, 2.0]))


def test_a_reset_stream_starts_again():
    single = stream.CyberneticOscillator(48, 10)
    first = single.update_many(np.linspace(100, 120, 150))
    single.reset()
    assert single.bars == 0 and single.nan == "skip"
    assert_bits(single.update_many(np.linspace(100, 120, 150)), first, "after reset")


def _property_test():
    """Any sequence of ticks, masks, resets, peeks, copies, pickles and streams taken out and put
    back, on any filter, follows the streams kept beside it."""

    @settings(max_examples=60, deadline=None, database=None,
              suppress_health_check=[HealthCheck.too_slow])
    @given(data=st.data())
    def test_any_mix_of_bank_calls_follows_the_streams(data):
        name = data.draw(st.sampled_from(sorted(BANKS)), label="filter")
        nan = data.draw(st.sampled_from(["skip", "propagate"]), label="nan")
        symbols = data.draw(st.integers(1, 11), label="symbols")
        bank = BANKS[name](*TYPICAL[name], symbols=range(symbols), nan=nan)
        streams = [STREAMS[name](*TYPICAL[name], nan=nan) for _ in range(symbols)]
        bar = st.one_of(st.floats(900, 1100, width=32), st.just(float("nan")),
                        st.sampled_from([0.0, float("inf")]))
        for _ in range(data.draw(st.integers(0, 130), label="ticks")):
            step = data.draw(st.sampled_from(["tick"] * 6 + ["peek", "reset", "swap", "pickle"]),
                             label="step")
            if step in ("tick", "peek"):
                row = np.float32(data.draw(st.lists(bar, min_size=symbols, max_size=symbols)))
                present = np.array(data.draw(st.lists(st.booleans(), min_size=symbols,
                                                      max_size=symbols)))
                got = (bank.update if step == "tick" else bank.peek)(row, present)
                for s in range(symbols):
                    if present[s]:
                        call = streams[s].update if step == "tick" else streams[s].peek
                        want = call(float(row[s]))
                    else:
                        want = np.nan
                    assert_bits(got[s], want, f"{step}, symbol {s}")
            elif step == "reset":
                s = data.draw(st.integers(0, symbols - 1), label="symbol")
                bank.reset(s)
                streams[s].reset()
            elif step == "swap":  # the bank's symbol and its stream change places
                s = data.draw(st.integers(0, symbols - 1), label="symbol")
                taken = bank.stream(s)
                bank.set_stream(s, streams[s])
                streams[s] = taken
            else:
                bank = pickle.loads(pickle.dumps(bank))
        assert [bank.bars(s) for s in range(symbols)] == [x.bars for x in streams]

    return test_any_mix_of_bank_calls_follows_the_streams


if given is not None:
    test_any_mix_of_bank_calls_follows_the_streams = _property_test()
else:
    @pytest.mark.skip(reason="needs hypothesis (Debian's python3-hypothesis)")
    def test_any_mix_of_bank_calls_follows_the_streams():
        pass
