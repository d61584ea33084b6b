"""The streams against the whole-series functions: the value for bar k is element k of the
function called on bars 0 to k with the same NaN policy, bit for bit, however the bars arrive
(one at a time, in chunks, peeked first, through a copy or a pickle). Also their arguments, their
state, their pickles (which refuse every edit), and how the companion library is found."""

import copy
import ctypes
import ctypes.util
import doctest
import math
import os
import pickle
import re
import shutil
import subprocess
import sys
import zlib
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import seriesfilters as sf
from seriesfilters import _loading, _pickling, stream
from support import CATALOGUE, export, filter_named, python_environment, with_gaps

try:
    from hypothesis import HealthCheck, given, settings
    from hypothesis import strategies as st
except ImportError:  # Debian's python3-hypothesis
    given = None

PACKAGE = Path(sf.__file__).resolve().parent
DATA_FILE = Path(__file__).resolve().parents[2] / "data" / "eu_stock_markets.csv"
NAN, INF = math.nan, math.inf

# Each stream with its whole-series function, and its typical parameters, from the catalogue.
FILTERS = {d.export: (getattr(stream, d.export), getattr(sf, d.name)) for d in sf.filters()}
OSCILLATORS = {d.export for d in sf.filters() if d.unwritten == "all-when-scale-zero"}
TYPICAL = {d.export: d.typical for d in sf.filters()}
FLOAT32_MAX = float(np.finfo(np.float32).max)


def domain_edges(parameter):
    """The values at the edges of a parameter's domain: a period's least, the next ones and the
    largest of 32 bits; a factor's least, the least subnormal float32 above it, the float32
    below its greatest and its greatest (the largest float32 when unbounded)."""
    low, high = parameter.domain
    if parameter.type is int:
        return (low, low + 1, low + 2, 2**31 - 1)
    high = FLOAT32_MAX if high is None else high
    below = float(np.nextafter(np.float32(high), np.float32(0)))
    return (low, float(np.nextafter(np.float32(low), np.float32(1))), below, high)


# The edges of the parameters' domains, one parameter at a time.
ODD = [(d.export, d.typical[:k] + (odd,) + d.typical[k + 1:])
       for d in sf.filters() for k, p in enumerate(d.parameters) for odd in domain_edges(p)]


def float32_from_bits(*patterns):
    return np.array(patterns, dtype=np.uint32).view(np.float32)


def make_series():
    """The test series by name, as float32."""
    rng = np.random.default_rng(20240611)

    def walk(n):
        return np.cumsum(rng.normal(size=n)).astype(np.float32)

    dax = pd.read_csv(DATA_FILE)["DAX"].to_numpy(np.float32)

    # Finite for the oscillators' first 100 bars (zeros and subnormals among them), then huge
    # values, infinities and NaNs of every kind: quiet with payloads, negative, signalling.
    wild = walk(300) * 10
    wild[rng.choice(120, size=4, replace=False)] = float32_from_bits(0x00000001, 0x807FFFFF,
                                                                      0x80000000, 0)
    specials = float32_from_bits(0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00000, 0x7FC12345,
                                 0x7FA00001, 0xFF812345, 0x7F7FFFFF, 0xFF7FFFFF)
    wild[rng.choice(np.arange(120, 300), size=20, replace=False)] = rng.choice(specials, size=20)

    tiny = (walk(200) * np.float32(1e-41)).astype(np.float32)  # all subnormal
    # NaNs in the bars that the filters copy (and HighPass and BandPass never read).
    nan_start = walk(130) + 100
    nan_start[:2] = float32_from_bits(0xFFC0BEEF, 0x7F800BAD)
    # A scale that is zero over bars 0 to 99: the oscillators write nothing, ever.
    flat_start = np.concatenate([np.zeros(110, np.float32), walk(40) + 5])
    return {"dax": dax, "wild": wild, "tiny": tiny, "nan_start": nan_start,
            "flat_start": flat_start}


SERIES = make_series()
CASES = [pytest.param(name, TYPICAL[name], series, id=f"{name}{TYPICAL[name]}-{series}")
         for name in FILTERS for series in SERIES]
CASES += [pytest.param(name, parameters, series, id=f"{name}{parameters}-{series}")
          for name, parameters in ODD for series in ("dax", "wild")]


def contract(name, parameters, series, nan="propagate"):
    """The value of each bar by the contract: element k of the whole-series function on bars 0 to
    k with the same policy. One call gives every bar but the oscillators' first 99 (their first
    99 bars that are not gaps, with nan="skip"), which take a call each."""
    function = FILTERS[name][1]
    values = function(series, *parameters, nan=nan)
    if name in OSCILLATORS:
        bars = np.flatnonzero(~np.isnan(series)) if nan == "skip" else np.arange(len(series))
        for k in bars[:99]:
            values[k] = function(series[: k + 1], *parameters, nan=nan)[k]
    return values


_contracts = {}


def expected(name, parameters, series_name, through_python=False, nan="propagate"):
    """contract() of a named series, once per case. through_python: of the bars as update()
    hands them over, via a Python float (a signalling NaN arrives quiet)."""
    key = (name, repr(parameters), series_name, through_python, nan)
    if key not in _contracts:
        series = SERIES[series_name]
        if through_python:
            with np.errstate(invalid="ignore"):  # signalling NaNs made quiet
                series = series.astype(np.float64).astype(np.float32)
        _contracts[key] = contract(name, parameters, series, nan)
    return _contracts[key]


def assert_bits(got, want, what="bars"):
    got, want = np.asarray(got, dtype=np.float32), np.asarray(want, dtype=np.float32)
    assert got.shape == want.shape, f"{what}: {got.shape} values, expected {want.shape}"
    wrong = np.flatnonzero(got.view(np.uint32) != want.view(np.uint32))
    if wrong.size:
        k = wrong[0]
        pytest.fail(f"{what}: {wrong.size} of {got.size} differ; first bar {k}: got "
                    f"{got[k]!r} (0x{got.view(np.uint32)[k]:08X}), expected {want[k]!r} "
                    f"(0x{want.view(np.uint32)[k]:08X})")


def make(name, parameters, nan="propagate"):
    return FILTERS[name][0](*parameters, nan=nan)


def bars_seen(series, nan):
    return int((~np.isnan(series)).sum()) if nan == "skip" else len(series)


# ---- The contract, every bar, every way the bars arrive ----

@pytest.mark.parametrize("nan", ["propagate", "skip"])
@pytest.mark.parametrize("name, parameters, series", CASES)
def test_update_one_bar_at_a_time(name, parameters, series, nan):
    filter_ = make(name, parameters, nan)
    values = [filter_.update(float(x)) for x in SERIES[series]]
    assert all(type(value) is float for value in values)
    assert filter_.bars == bars_seen(SERIES[series], nan)
    assert_bits(values, expected(name, parameters, series, through_python=True, nan=nan))


@pytest.mark.parametrize("nan", ["propagate", "skip"])
@pytest.mark.parametrize("name, parameters, series", CASES)
def test_update_many_in_chunks(name, parameters, series, nan):
    bars = SERIES[series]
    for size in (1, 2, 3, 7, 13, 100, len(bars)):
        filter_ = make(name, parameters, nan)
        chunks = [filter_.update_many(bars[start:start + size])
                  for start in range(0, len(bars), size)]
        assert all(type(chunk) is np.ndarray and chunk.dtype == np.float32 for chunk in chunks)
        assert filter_.bars == bars_seen(bars, nan)
        assert_bits(np.concatenate(chunks), expected(name, parameters, series, nan=nan),
                    f"chunks of {size}")


@pytest.mark.parametrize("name", FILTERS)
def test_a_stream_skips_random_gaps_as_the_whole_series_function_does(name):
    rng = np.random.default_rng(list(FILTERS).index(name))
    for trial in range(5):
        series = with_gaps(rng, 100 + np.cumsum(rng.normal(size=int(rng.integers(1, 400)))),
                           share=rng.uniform(0, 0.5))
        filter_ = make(name, TYPICAL[name], "skip")
        assert_bits(filter_.update_many(series), contract(name, TYPICAL[name], series, "skip"),
                    f"trial {trial}")


@pytest.mark.parametrize("name, parameters, series", CASES)
def test_peek_then_update(name, parameters, series):
    filter_ = make(name, parameters)
    values = []
    for k, x in enumerate(SERIES[series].tolist()):
        what_if = x * 2 + 1
        assert_bits(filter_.peek(what_if), filter_.copy().update(what_if), f"peek at bar {k}")
        peeked = filter_.peek(x)
        assert filter_.bars == k
        values.append(filter_.update(x))
        assert_bits(peeked, values[-1], f"peek at bar {k}")
    assert_bits(values, expected(name, parameters, series, through_python=True))


@pytest.mark.parametrize("how", ["copy", "pickle"])
@pytest.mark.parametrize("name, parameters, series", CASES)
def test_copy_or_pickle_in_the_middle_and_both_go_on(name, parameters, series, how):
    bars = SERIES[series]
    for split in (50, len(bars) // 2):
        original = make(name, parameters)
        head = original.update_many(bars[:split])
        twin = original.copy() if how == "copy" else pickle.loads(pickle.dumps(original))
        assert repr(twin) == repr(original) and twin.bars == split
        # The twin goes on with other bars first: the original must not feel them.
        other = bars[split:][::-1].copy()
        twin_tail = twin.update_many(other)
        assert_bits(np.concatenate([head, original.update_many(bars[split:])]),
                    expected(name, parameters, series), f"original after a {how} at {split}")
        assert_bits(np.concatenate([head, twin_tail]),
                    contract(name, parameters, np.concatenate([bars[:split], other])),
                    f"{how} at {split}")


def _property_test():
    """Any mix of update, update_many, peek, copy and pickle, on any float32 bit patterns and any
    parameters, follows the contract."""
    specials = [0x7FC00000, 0xFFC00000, 0x7FA00001, 0x7F800000, 0xFF800000, 0x00000001,
                0x80000000, 0x007FFFFF]
    bar = st.one_of(st.floats(width=32).map(lambda x: int(np.float32(x).view(np.uint32))),
                    st.integers(0, 2**32 - 1), st.sampled_from(specials))
    def inside(parameter):  # any value of the parameter's domain, its edges often
        low, high = parameter.domain
        if parameter.type is int:
            return st.one_of(st.sampled_from([v for v in (0, 1, 2, 3, 10, 20, 48) if v >= low]),
                             st.integers(low, 2**31 - 1))
        high = FLOAT32_MAX if high is None else high
        return st.one_of(st.sampled_from([v for v in (0.0, 0.5, 0.8, 1.0, high) if v <= high]),
                         st.floats(low, high, width=32))

    kinds = {d.export: tuple(inside(p) for p in d.parameters) for d in sf.filters()}
    steps = st.sampled_from(["update", "peek", "update_many", "copy", "pickle"])

    @settings(max_examples=200, deadline=None, database=None,
              suppress_health_check=[HealthCheck.too_slow])
    @given(data=st.data())
    def test_any_mix_of_calls_follows_the_contract(data):
        name = data.draw(st.sampled_from(sorted(FILTERS)), label="filter")
        parameters = tuple(data.draw(kind, label="parameter") for kind in kinds[name])
        nan = data.draw(st.sampled_from(["propagate", "skip"]), label="nan")
        bars = float32_from_bits(*data.draw(st.lists(bar, max_size=160), label="bits"))
        received = bars.copy()  # what the library is given: update() goes via a Python float
        filter_, values, k = make(name, parameters, nan), [], 0
        while k < len(bars):
            step = data.draw(steps, label="step")
            if step == "update_many":
                size = data.draw(st.integers(0, 40), label="size")
                values.append(filter_.update_many(bars[k:k + size]))  # float32: bits as they are
                k += len(bars[k:k + size])
            elif step in ("update", "peek"):
                x = float(bars[k])
                received[k] = x
                peeked = filter_.peek(x) if step == "peek" else None
                values.append(np.float32([filter_.update(x)]))
                if peeked is not None:
                    assert_bits(peeked, values[-1][0], f"peek at bar {k}")
                k += 1
            else:
                previous = filter_
                filter_ = filter_.copy() if step == "copy" else pickle.loads(pickle.dumps(filter_))
                previous.update(1.0)  # must not reach the copy
        assert filter_.bars == bars_seen(received, nan)
        assert_bits(np.concatenate([np.float32([])] + values),
                    contract(name, parameters, received, nan))

    return test_any_mix_of_calls_follows_the_contract


if given is not None:
    test_any_mix_of_calls_follows_the_contract = _property_test()
else:
    @pytest.mark.skip(reason="needs hypothesis (Debian's python3-hypothesis)")
    def test_any_mix_of_calls_follows_the_contract():
        pass


# ---- Arguments ----

BAD_PERIODS = [10.0, "10", True, None, np.float64(20), 2**31, -2**31 - 1]
BAD_FACTORS = ["0.8", None, True, 1j, np.bool_(False)]
BAD_PARAMETERS = [
    pytest.param(name, slot, bad, id=f"{name}-{slot}-{bad!r}")
    for name, typical in TYPICAL.items() for slot, value in enumerate(typical)
    for bad in (BAD_PERIODS if isinstance(value, int) else BAD_FACTORS)
]


@pytest.mark.parametrize("name, slot, bad", BAD_PARAMETERS)
def test_parameters_are_checked_as_the_whole_series_functions_check_them(name, slot, bad):
    cls, function = FILTERS[name]
    parameters = list(TYPICAL[name])
    parameters[slot] = bad
    with pytest.raises((TypeError, ValueError)) as batch_error:
        function([1.0, 2.0], *parameters)
    with pytest.raises(batch_error.type) as stream_error:
        cls(*parameters)
    assert str(stream_error.value) == str(batch_error.value)


def test_parameters_of_numpy_types_are_taken():
    assert repr(stream.LaguerreFilter(np.float32(0.5), np.int64(20))) == \
        "LaguerreFilter(gamma=0.5, period=20, nan='skip', bars=0)"
    assert stream.OneEuroFilter(np.int32(10), 1).parameters == {"min_period": 10, "beta": 1.0}


def test_update_many_takes_what_the_whole_series_functions_take():
    zigzag = [100, 101, 103, 102, 105, 104, 108, 107, 106, 109, 111, 110]
    want = stream.HighPass(4).update_many(np.array(zigzag, dtype=np.float32))
    for series in [zigzag, *(np.array(zigzag, dtype=t) for t in (np.float16, np.float64,
                                                                   np.int32, np.uint8)),
                   np.repeat(np.array(zigzag, dtype=np.float64), 2)[::2]]:
        assert_bits(stream.HighPass(4).update_many(series), want, f"{type(series)}")
    index = pd.date_range("2024-01-01", periods=len(zigzag), freq="D")
    result = stream.HighPass(4).update_many(pd.Series(zigzag, index=index, name="close"))
    assert isinstance(result, pd.Series) and result.index.equals(index)
    assert result.name == "close" and result.dtype == np.float32
    assert_bits(result.to_numpy(), want)
    assert stream.HighPass(4).update_many([]).shape == (0,)
    with pytest.raises(ValueError, match="one series"):
        stream.HighPass(4).update_many(np.zeros((2, 3)))  # many series are for high_pass


@pytest.mark.parametrize("series", [
    ["a", "b"], [1 + 2j, 3j], 5.0, np.zeros((2, 2, 2)), np.array([True, False]),
])
def test_update_many_refuses_what_the_whole_series_functions_refuse(series):
    with pytest.raises((TypeError, ValueError)) as batch_error:
        sf.high_pass(series, 4)
    filter_ = stream.HighPass(4)
    with pytest.raises(batch_error.type):
        filter_.update_many(series)
    assert filter_.bars == 0


@pytest.mark.parametrize("method", ["update", "peek"])
def test_a_bar_must_be_a_real_number(method):
    filter_ = stream.SuperSmoother(10)
    for good in (1, 2.5, np.float32(3.5), np.int64(4), np.float64(5)):
        assert type(getattr(filter_, method)(good)) is float
    bars = filter_.bars
    for bad in ("1.0", None, 1j, [1.0], True, np.bool_(False)):
        with pytest.raises(TypeError, match="x must be a real number"):
            getattr(filter_, method)(bad)
    with pytest.raises(ValueError, match="x is too large"):
        getattr(filter_, method)(10**400)
    assert filter_.bars == bars


# ---- State, repr, copies ----

@pytest.mark.parametrize("name", FILTERS)
def test_repr_shows_the_parameters_and_the_bars(name):
    filter_ = make(name, TYPICAL[name])
    arguments = ", ".join(f"{key}={value!r}" for key, value in filter_.parameters.items())
    assert repr(filter_) == f"{name}({arguments}, nan='propagate', bars=0)"
    filter_.update_many(SERIES["dax"][:1234])
    assert repr(filter_) == f"{name}({arguments}, nan='propagate', bars=1234)"
    assert filter_.bars == 1234
    for twin in (copy.copy(filter_), copy.deepcopy(filter_)):
        twin.update(1.0)
        assert twin.bars == 1235 and filter_.bars == 1234
    assert ctypes.sizeof(filter_._state) == stream.STATE_BYTES == CATALOGUE.constant(
        "SERIESFILTERS_STREAM_BYTES")


def saved_form(filter_):
    """The fields of a stream's pickle, the library's saved form among them."""
    function, (blob,) = filter_.__reduce__()
    assert function is stream._unpickle
    fields, _ = _pickling.decode(blob, sf.filters())
    assert len(fields.saved) == stream.SAVED_BYTES == CATALOGUE.constant(
        "SERIESFILTERS_SAVED_STREAM_BYTES")
    return fields


def sealed(fields, **changes) -> bytes:
    """A pickle's blob of `fields` with some changed, sealed with a right checksum."""
    changed = _pickling.Fields(**{name: changes.get(name, getattr(fields, name))
                                  for name in _pickling.Fields.__slots__})
    return _pickling.encode(changed, filter_named(changed.export))


def with_checksum(saved: bytearray) -> bytes:
    """The saved form with its CRC-32 (IEEE 802.3, as zlib computes it) made right again."""
    saved[-4:] = zlib.crc32(bytes(saved[:-4])).to_bytes(4, "little")
    return bytes(saved)


@pytest.mark.parametrize("name", FILTERS)
def test_every_single_byte_edit_of_a_saved_stream_is_refused(name):
    """Each of the 308 bytes of the saved form, given each of its 255 other values: unpickling
    refuses all of them, with the library's reason; the untouched form loads and goes on."""
    filter_ = make(name, TYPICAL[name], "skip")
    filter_.update_many(SERIES["dax"][:150])
    fields = saved_form(filter_)
    cls = type(filter_)
    twin = cls._restored(fields)
    assert_bits(twin.update(5000.0), filter_.copy().update(5000.0))
    accepted, reasons = [], set()
    edited = bytearray(fields.saved)
    for at in range(len(edited)):
        original = edited[at]
        for value in range(256):
            if value == original:
                continue
            edited[at] = value
            fields.saved = bytes(edited)
            try:
                cls._restored(fields)
                accepted.append((at, value))
            except ValueError as error:
                reasons.add(str(error).rsplit(": ", 1)[1])
        edited[at] = original
    assert not accepted, f"{len(accepted)} edits accepted, the first (byte, value): {accepted[0]}"
    assert reasons == {"the saved stream is damaged or was edited (its checksum or its contents "
                       "do not match), or is not a saved stream"}


PICKLE_REFUSALS = [
    ("another filter", "the state of another filter"),
    ("other parameters", "the filter with other parameters"),
    ("another NaN policy", "(or another NaN policy)"),
    ("another version", "another version of the library"),
    ("another platform", "a platform whose memory layout differs"),
    ("truncated", f"a saved stream is {stream.SAVED_BYTES} bytes"),
    ("an earlier pickle", "made by another version of seriesfilters"),
    ("an unknown filter", "the pickle names the filter 'NoSuchFilter'"),
]


@pytest.mark.parametrize("case, reason", PICKLE_REFUSALS, ids=[c for c, _ in PICKLE_REFUSALS])
def test_a_pickle_of_something_else_is_refused_saying_what(case, reason):
    filter_ = stream.SuperSmoother(10)
    filter_.update_many(SERIES["dax"][:20])
    fields = saved_form(filter_)
    saved = fields.saved
    other = stream.HighPass(10)  # the same parameters, another filter
    if case == "an earlier pickle":  # the fields themselves, as earlier versions pickled them
        with pytest.raises(ValueError, match=re.escape(reason)):
            stream._restore(type(filter_), fields.parameters, bytes(filter_._state))
        return
    if case == "an unknown filter":
        blob = sealed(fields)
        body = blob[:7] + bytes([12]) + b"NoSuchFilter" + blob[8 + len("SuperSmoother"):-4]
        blob = _pickling.seal(body)
    else:
        blob = sealed(fields, **{
            "another filter": {"saved": saved_form(other).saved},
            "other parameters": {"parameters": (11,)},
            "another NaN policy": {"nan": "propagate"},
            "another version": {"saved": with_checksum(bytearray(saved[:8])
                                                       + (1).to_bytes(4, "little")
                                                       + bytearray(saved[12:]))},
            "another platform": {"saved": with_checksum(bytearray(saved[:12])
                                                        + bytes([saved[12] ^ 1])
                                                        + bytearray(saved[13:]))},
            "truncated": {"saved": saved[:-1]},
        }[case])
    with pytest.raises(ValueError, match=re.escape(reason)):
        stream._unpickle(blob)
    # An edit through pickle itself, as a user meets it
    edited = pickle.dumps(filter_).replace(saved, saved[:40] + bytes([saved[40] ^ 4])
                                           + saved[41:])
    with pytest.raises(ValueError, match="damaged or was edited"):
        pickle.loads(edited)


def test_a_bad_state_raises_value_error_everywhere():
    filter_ = stream.OneEuroFilter(10, 0.5)
    ctypes.memset(ctypes.addressof(filter_._state), 0, stream.STATE_BYTES)
    for call in (lambda: filter_.update(1.0), lambda: filter_.peek(1.0),
                 lambda: filter_.update_many([1.0, 2.0]), lambda: filter_.bars):
        with pytest.raises(ValueError, match="bad stream state"):
            call()
    assert repr(filter_) == "OneEuroFilter(min_period=10, beta=0.5, nan='skip', bars=bad state)"


def test_docstring_examples():
    assert doctest.testmod(stream).failed == 0


# ---- Finding the companion library ----

def run_package_copy(tmp_path, script, environment):
    """Runs script against a copy of the package in tmp_path/package, without its libraries and
    compiled module, with only the given environment variables (and PATH), so that nothing else
    tells it where the libraries are."""
    package = tmp_path / "package" / "seriesfilters"
    package.mkdir(parents=True, exist_ok=True)
    for source in PACKAGE.iterdir():
        if source.suffix in (".py", ".pyi", ".json"):
            shutil.copy(source, package)
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "SERIESFILTERS_NO_NATIVE": "1",
                   **environment}
    return subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          env=environment, cwd=package.parent)


def place(path, source):
    path.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy(source, path)
    return path


MAIN_NAME = _loading.library_names()[0]
EXT_NAME = _loading.library_names("seriesfilters_ext")[0]
FOUND_SCRIPT = """
from seriesfilters import stream
assert stream.SuperSmoother(10).update_many([100, 101]).tolist() == [100, 101]
print(stream.library_path())
"""


@pytest.mark.parametrize("where", ["environment", "next to the main library",
                                   "next to the package"])
def test_the_companion_library_is_found_in_order(tmp_path, where):
    main = place(tmp_path / "lib" / MAIN_NAME, sf.library_path())
    places = {
        "environment": tmp_path / "elsewhere" / EXT_NAME,
        "next to the main library": tmp_path / "lib" / EXT_NAME,
        "next to the package": tmp_path / "package" / "seriesfilters" / EXT_NAME,
    }
    order = list(places)
    for later in order[order.index(where):]:
        place(places[later], stream.library_path())
    environment = {"SERIESFILTERS_LIBRARY": str(main)}
    if where == "environment":
        environment["SERIESFILTERS_EXT_LIBRARY"] = str(places[where])
    run = run_package_copy(tmp_path, FOUND_SCRIPT, environment)
    assert run.returncode == 0, run.stderr
    assert Path(run.stdout.strip()) == places[where]


MISSING_SCRIPT = """
import seriesfilters as sf
from seriesfilters import stream
assert sf.super_smoother([1.0, 2.0], 3).shape == (2,)  # no companion needed for these
try:
    stream.SuperSmoother(10.0)
except TypeError:
    pass  # the parameters are checked before any library is looked for
stream.SuperSmoother(10)
"""


@pytest.mark.parametrize("named", [False, True], ids=["nowhere", "named but absent"])
def test_a_missing_companion_library_is_named_with_where_it_was_looked_for(tmp_path, named):
    if not named and ctypes.util.find_library("seriesfilters_ext"):
        pytest.skip("a companion library is installed on the system's library path")
    main = place(tmp_path / "lib" / MAIN_NAME, sf.library_path())
    environment = {"SERIESFILTERS_LIBRARY": str(main)}
    if named:
        environment["SERIESFILTERS_EXT_LIBRARY"] = str(tmp_path / "absent.so")
    run = run_package_copy(tmp_path, MISSING_SCRIPT, environment)
    assert run.returncode != 0
    assert "OSError" in run.stderr and "seriesfilters_ext" in run.stderr
    if named:
        assert "SERIESFILTERS_EXT_LIBRARY" in run.stderr and "absent.so" in run.stderr
    else:
        assert str(tmp_path / "lib" / EXT_NAME) in run.stderr
        assert str(tmp_path / "package" / "seriesfilters" / EXT_NAME) in run.stderr


STREAM_BITS_SCRIPT = """
import sys
import numpy as np
import seriesfilters as sf
bars = np.load(sys.argv[1])
for cls in sf.stream.classes().values():
    stream = cls(*cls.filter.typical)
    values = []
    for x in bars.tolist():
        values += [stream.peek(x), stream.update(x)]
    print(cls.__name__, np.float32(values).view(np.uint32).tobytes().hex())
"""


def test_streams_on_the_ctypes_path_give_the_same_bits(tmp_path):
    """Without the compiled module, update and peek go through ctypes, with the same bits."""
    bars = tmp_path / "bars.npy"
    np.save(bars, SERIES["wild"])
    runs = {}
    for path, setting in [("compiled", ""), ("ctypes", "1")]:
        run = subprocess.run([sys.executable, "-c", STREAM_BITS_SCRIPT, str(bars)],
                             capture_output=True, text=True,
                             env=python_environment(SERIESFILTERS_NO_NATIVE=setting))
        assert run.returncode == 0, run.stderr
        runs[path] = run.stdout.splitlines()
    assert len(runs["compiled"]) == len(FILTERS)
    for compiled, by_ctypes in zip(runs["compiled"], runs["ctypes"]):
        assert compiled == by_ctypes, compiled.split()[0]
