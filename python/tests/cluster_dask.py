"""seriesfilters.dask on a local cluster of worker processes: long frames and arrays of series,
bit for bit the in-process functions, and gaps skipped as the exports on the series without them
give."""

import os

import numpy as np
import pandas as pd
import pytest

dask = pytest.importorskip("dask")
dd = pytest.importorskip("dask.dataframe")
da = pytest.importorskip("dask.array")
distributed = pytest.importorskip("distributed")

import seriesfilters as sf  # noqa: E402
import seriesfilters.dask as sfd  # noqa: E402
from support import export, python_environment  # noqa: E402

CASES = [("super_smoother", (20,)), ("cybernetic_oscillator", (48, 10)),
         ("laguerre_filter", (0.8, 20)), ("one_euro_filter", (10, 0.5))]


@pytest.fixture(scope="module")
def client():
    # The worker processes import the package that this process imported.
    os.environ["PYTHONPATH"] = python_environment()["PYTHONPATH"]
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=":0") as cluster, \
            distributed.Client(cluster) as client:
        yield client


def bits(array):
    return np.asarray(array, dtype=np.float32).view(np.uint32)


def long_frame(symbols=23, bars=180, seed=3):
    """Symbols of different lengths, some starting late with NaN and with random gaps, rows
    shuffled in time."""
    rng = np.random.default_rng(seed)
    parts = []
    for k in range(symbols):
        count = bars - 7 * (k % 5)
        close = 100 + np.cumsum(rng.normal(size=count))
        close[: (k % 3) * 11] = np.nan
        close[rng.random(count) < 0.04 * (k % 4)] = np.nan
        parts.append(pd.DataFrame({"symbol": f"S{k:02d}", "time": np.arange(count),
                                   "close": close}))
    frame = pd.concat(parts, ignore_index=True)
    frame = frame.sample(frac=1.0, random_state=seed).reset_index(drop=True)
    return frame.assign(row=frame.index)


def in_process(frame, name, parameters, nan="skip"):
    """The export on each symbol's series in time order (without its gaps, with nan="skip"), as
    one Series per row."""
    export_name = next(d.export for d in sf.filters() if d.name == name)
    expected = pd.Series(np.nan, index=frame.index, dtype=np.float32)
    for _, rows in frame.sort_values("time").groupby("symbol"):
        expected[rows.index] = export(export_name, rows["close"].to_numpy(), parameters, nan)
    return expected


def has_shuffle(collection):
    graph = collection.__dask_graph__()
    names = getattr(graph, "layers", None) or {key[0] if isinstance(key, tuple) else key
                                               for key in graph}
    return any("shuffle" in str(name) for name in names)


@pytest.mark.parametrize("name, parameters", CASES)
@pytest.mark.parametrize("layout", ["indexed", "partitioned", "unordered"])
def test_long_frames_equal_the_in_process_function(client, name, parameters, layout):
    frame = long_frame()
    expected = in_process(frame, name, parameters)
    if layout == "indexed":
        data = dd.from_pandas(frame.set_index("symbol"), npartitions=4, sort=True)
        partitioned = False
    elif layout == "partitioned":  # each symbol in one partition, by a column
        ordered = frame.sort_values(["symbol", "time"])  # already grouped: no sort
        data = dd.from_delayed([dask.delayed(part) for _, part in
                                ordered.groupby(ordered["symbol"].str[1:].astype(int) % 3)],
                               meta=frame.iloc[:0])
        partitioned = True
    else:
        data = dd.from_pandas(frame, npartitions=5)
        partitioned = False
    result = getattr(sfd, name)(data, *parameters, value="close", partitioned=partitioned)
    assert has_shuffle(result) == (layout == "unordered")
    if layout == "unordered":
        data = data.shuffle(on="symbol")  # the same rows as the result's
    got = client.compute(data.assign(out=result)).result()
    assert got["out"].dtype == np.float32 and len(got) == len(frame)
    assert (bits(got["out"].to_numpy()) == bits(expected[got["row"]].to_numpy())).all()


@pytest.mark.parametrize("name, parameters", CASES)
def test_long_frames_propagate_nan_when_told(client, name, parameters):
    frame = long_frame(symbols=7)
    data = dd.from_pandas(frame.set_index("symbol"), npartitions=3, sort=True)
    result = getattr(sfd, name)(data, *parameters, value="close", nan="propagate")
    got = client.compute(data.assign(out=result)).result()
    expected = in_process(frame, name, parameters, "propagate")
    assert (bits(got["out"].to_numpy()) == bits(expected[got["row"]].to_numpy())).all()


@pytest.mark.parametrize("name, parameters", CASES)
def test_arrays_of_series_equal_the_in_process_function(client, name, parameters):
    rng = np.random.default_rng(5)
    rows = 100 + np.cumsum(rng.normal(size=(30, 400)), axis=1)
    rows[3, :50] = np.nan
    expected = getattr(sf, name)(rows, *parameters)
    chunked_in_time = da.from_array(rows, chunks=(7, 100))
    result = getattr(sfd, name)(chunked_in_time, *parameters)
    assert result.chunks[1] == (400,)
    got = client.compute(result).result()
    assert (bits(got) == bits(expected)).all()
    one = client.compute(getattr(sfd, name)(da.from_array(rows[3], chunks=100),
                                            *parameters)).result()
    assert (bits(one) == bits(expected[3])).all()


@pytest.mark.parametrize("call, error, words", [
    (lambda: sfd.super_smoother(da.zeros((2, 3, 4)), 10), ValueError, "dimension"),
    (lambda: sfd.super_smoother(da.zeros((2, 3)), [10, 20]), TypeError, "period"),
    (lambda: sfd.super_smoother(da.zeros((2, 3)), 10.0), TypeError, "period"),
    (lambda: sfd.super_smoother(dd.from_pandas(long_frame(), 2), 10, value="price"),
     ValueError, "price"),
    (lambda: sfd.super_smoother(dd.from_pandas(long_frame(), 2), 10, symbol="ticker"),
     ValueError, "ticker"),
    (lambda: sfd.super_smoother(np.zeros(3), 10), TypeError, "series"),
    (lambda: sfd.super_smoother(da.zeros((2, 3)), 10, nan="drop"), ValueError,
     "'skip' or 'propagate'"),
])
def test_bad_arguments_raise_before_any_task(call, error, words):
    with pytest.raises(error, match=words):
        call()


def frame_with(flaw, seed=9):
    """A long frame with one flawed row: no symbol (NaN, None) or no time (NaN, NaT)."""
    frame = long_frame(symbols=6, bars=40, seed=seed).drop(columns="row")
    if flaw in ("NaN time", "NaT time"):
        frame["time"] = (frame["time"].astype(float) if flaw == "NaN time"
                         else pd.Timestamp("2024-01-01") + pd.to_timedelta(frame["time"], "D"))
        frame.loc[17, "time"] = np.nan if flaw == "NaN time" else pd.NaT
    else:  # as a column of Python strings, or categorical (as read from a directory per symbol)
        frame["symbol"] = frame["symbol"].astype("category" if "categorical" in flaw else object)
        frame.loc[17, "symbol"] = None if flaw == "None symbol" else np.nan
    return frame


@pytest.mark.parametrize("flaw, words", [("NaN symbol", "symbol: 1 row has no symbol"),
                                         ("None symbol", "symbol: 1 row has no symbol"),
                                         ("NaN categorical symbol",
                                          "symbol: 1 row has no symbol"),
                                         ("NaN time", "time: 1 row has no time"),
                                         ("NaT time", "time: 1 row has no time")])
@pytest.mark.parametrize("partitions", [1, 2, 3])
@pytest.mark.parametrize("partitioned", [False, True])
def test_rows_without_symbol_or_time_are_refused_however_partitioned(client, flaw, words,
                                                                      partitions, partitioned):
    frame = frame_with(flaw)
    data = dd.from_pandas(frame, npartitions=partitions, sort=False)
    result = sfd.super_smoother(data, 20, value="close", partitioned=partitioned)
    with pytest.raises(ValueError, match=words):
        client.compute(result).result()
    with pytest.raises(ValueError, match=words):
        sfd.filter_long(frame, "super_smoother", (20,), value="close")


@pytest.mark.parametrize("shuffled", [False, True])
@pytest.mark.parametrize("symbols", ["str", "category", "object"])
def test_a_symbol_with_two_rows_at_one_time_is_refused(shuffled, symbols):
    frame = long_frame(symbols=4, bars=30, seed=2).sort_values(["symbol", "time"])
    frame = frame.reset_index(drop=True).astype({"symbol": symbols})
    frame.loc[40, "time"] = frame.loc[41, "time"]  # symbol S01, two rows at one time
    if shuffled:
        frame = frame.sample(frac=1.0, random_state=1)
    with pytest.raises(ValueError, match="time: 1 row repeats the time.*'S01'"):
        sfd.filter_long(frame, "super_smoother", (20,), value="close")


@pytest.mark.parametrize("layout", ["a directory per symbol", "files of symbol groups"])
def test_parquet_files_of_whole_symbols_are_filtered_where_they_are_read(client, tmp_path,
                                                                          layout):
    # The recipe of docs/python.md: the workers read the files, one partition per file, each
    # file whole symbols, and filter them with no shuffle.
    if "pyarrow" in os.environ.get("SERIESFILTERS_TEST_NEEDS", "").split():
        import pyarrow  # noqa: F401
    else:
        pytest.importorskip("pyarrow", reason="pyarrow is not installed (the suite on the "
                            "index's packages, python.SuiteOnIndexPackages, has it)")
    frame = long_frame()
    if layout == "a directory per symbol":
        frame.to_parquet(tmp_path / "bars", partition_cols=["symbol"])
    else:
        (tmp_path / "bars").mkdir()
        for k, (_, part) in enumerate(frame.groupby(frame["symbol"].str[1:].astype(int) % 4)):
            part.sample(frac=1.0, random_state=k).to_parquet(tmp_path / "bars" / f"{k}.parquet")
    data = dd.read_parquet(tmp_path / "bars", split_row_groups=False)
    result = sfd.super_smoother(data, 20, value="close", partitioned=True, column="out")
    assert not has_shuffle(result)
    got = client.compute(result).result()
    expected = in_process(frame, "super_smoother", (20,))
    assert len(got) == len(frame)
    assert (bits(got["out"].to_numpy()) == bits(expected[got["row"]].to_numpy())).all()
