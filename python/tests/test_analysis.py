"""What the package says about a filter, checked against what the filter does: the settling bars,
the frequency response (against the filter's own impulse response through scipy.signal.freqz,
and against the lag measured on a slow sine and on a ramp), the first element written; and the
refusal of pandas data whose times do not run forward."""

import ctypes
import importlib
import math
import os
import re
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import seriesfilters as sf
from support import FILTERS, export, function_of

LINEAR = [pytest.param(d, id=d.name) for d in FILTERS if d.linear]
NONLINEAR = [pytest.param(d, id=d.name) for d in FILTERS if not d.linear]
# The linear filters whose gain at the trend is 1: their output follows a ramp, some bars late.
FOLLOWERS = [pytest.param(d, id=d.name) for d in FILTERS
             if d.linear and abs(sf.response(d.name, *d.typical, periods=[math.inf])["gain"]
                                 .iloc[0] - 1) < 1e-9]


def need(module):
    if module.partition(".")[0] in os.environ.get("SERIESFILTERS_TEST_NEEDS", "").split():
        return importlib.import_module(module)
    return pytest.importorskip(module, reason=f"{module} is not installed (the suite on the "
                               "index's packages, python.SuiteOnIndexPackages, has it)")


# ---- Settling ----

@pytest.mark.parametrize("described", [pytest.param(d, id=d.name) for d in FILTERS])
def test_settling_bars_by_any_name_and_growing_with_the_period(described):
    bars = sf.settling_bars(described.name, *described.typical)
    assert isinstance(bars, int) and bars >= described.first_written
    assert sf.settling_bars(described.export, *described.typical) == bars
    assert sf.settling_bars(described, *described.typical, tolerance=0.01) == bars
    assert sf.settling_bars(described.name, *described.typical, tolerance=0.1) <= bars
    assert sf.settling_bars(described.name, *described.typical, tolerance=0.001) >= bars
    longer = tuple(value * 2 if p.type is int else value for p, value in
                   zip(described.parameters, described.typical))
    assert sf.settling_bars(described.name, *longer) > bars


def test_settling_bars_is_where_the_step_response_stays_within_the_tolerance():
    """The definition, on SuperSmoother: after a step from 100 to 110 at bar 50, every value
    from bar 50 + n on lies within 1% of the step of 110, and value 50 + n - 1 does not."""
    n = sf.settling_bars("super_smoother", 20)
    step = np.where(np.arange(1000) < 50, 100.0, 110.0)
    y = sf.super_smoother(step, 20).astype(np.float64)
    inside = np.abs(y - y[-1]) <= 0.1
    assert inside[50 + n:].all() and not inside[50 + n - 1]


@pytest.mark.parametrize("call, error, words", [
    (lambda: sf.settling_bars("super_smoother", 20, tolerance=0), ValueError, "tolerance"),
    (lambda: sf.settling_bars("super_smoother", 20, tolerance=1), ValueError, "tolerance"),
    (lambda: sf.settling_bars("super_smoother", 20, tolerance=-0.5), ValueError, "tolerance"),
    (lambda: sf.settling_bars("super_smoother", 20, tolerance=math.nan), ValueError,
     "tolerance"),
    (lambda: sf.settling_bars("super_smoother", 20, tolerance=math.inf), ValueError,
     "tolerance"),
    (lambda: sf.settling_bars("super_smoother", 20, tolerance=True), TypeError, "tolerance"),
    (lambda: sf.settling_bars("super_smoother", 20, tolerance="0.01"), TypeError, "tolerance"),
    (lambda: sf.settling_bars("one_euro_filter", 2**31 - 1, 0.5), ValueError,
     "never settles (within 2**20 bars"),
    (lambda: sf.settling_bars("super_smoother", 20.0), TypeError, "period"),
    (lambda: sf.settling_bars("super_smoother", [10, 20]), TypeError, "period"),
    (lambda: sf.settling_bars("super_smoother"), TypeError, "1 parameter (period)"),
    (lambda: sf.settling_bars("supersmoother", 20), ValueError, "no filter named"),
    (lambda: sf.settling_bars(7, 20), TypeError, "name"),
    (lambda: sf.response("cybernetic_oscillator", 48, 10), ValueError, "not a linear filter"),
    (lambda: sf.response("super_smoother", 20, periods=[1.5]), ValueError, "2 bars or more"),
    (lambda: sf.response("super_smoother", 20, periods=[np.nan]), ValueError, "NaN"),
    (lambda: sf.response("super_smoother", 20, periods=[[10.0]]), ValueError, "periods"),
    (lambda: sf.response("super_smoother", 20, periods=["10"]), TypeError, "periods"),
    (lambda: sf.response("band_pass", 48), TypeError, "lp_period"),
])
def test_bad_arguments_are_refused_naming_them(call, error, words):
    with pytest.raises(error, match=re.escape(words)):
        call()


@pytest.mark.parametrize("name, parameters, tolerance, words", [
    # The float recursion comes to rest short of the level: the message says from where.
    ("super_smoother", (2000,), 0.01, "the float recursion stops short of the tolerance from "
                                      "period 1024"),
    ("super_smoother", (400,), 0.001, "stops short of the tolerance from period 329"),
    ("laguerre_filter", (0.8, 2000), 0.01, "stops short of the tolerance from period 1024"),
    ("band_pass", (30000, 10), 0.01, "stops short of the tolerance from hp_period 28997"),
    # A step that hardly moves the output meets the tolerance without the filter settling.
    ("band_pass", (2**31 - 1, 2**31 - 1), 0.01, "hardly moves: a step moves its output by less "
                                                "than the tolerance"),
    ("cybernetic_oscillator", (48, 100000), 0.01, "hardly moves"),
])
def test_no_figure_says_why(name, parameters, tolerance, words):
    with pytest.raises(ValueError, match=re.escape(words)):
        sf.settling_bars(name, *parameters, tolerance=tolerance)


@pytest.mark.parametrize("name, parameters, tolerance", [
    ("laguerre_filter", (0.0, 10), 0.99),
    ("one_euro_filter", (0, 0.0), 0.6),
    ("one_euro_filter", (10, 0.5), 0.8),
])
def test_within_the_tolerance_from_the_first_written_bar_is_0(name, parameters, tolerance):
    assert sf.settling_bars(name, *parameters, tolerance=tolerance) == 0


def _domain_cases():
    """(filter, index, value, refused) from the catalogue's domains: just outside each bound, at
    it, and the factors that are not finite once rounded to float32."""
    for d in FILTERS:
        for k, p in enumerate(d.parameters):
            low, high = p.domain
            step = 1 if p.type is int else 1e-3
            for bound, outside in ((low, -step), (high, step)):
                if bound is not None:
                    yield d, k, p.type(bound), False
                    yield d, k, p.type(bound + outside), True
            if p.type is float:
                for value in (math.nan, math.inf, -math.inf, 1e39, 3.5e38):
                    yield d, k, value, True
            else:
                yield d, k, 2**31, True


@pytest.mark.parametrize("described, index, value, refused",
                         [pytest.param(*case, id=f"{case[0].name}-"
                                       f"{case[0].parameters[case[1]].name}={case[2]}")
                          for case in _domain_cases()])
def test_parameters_outside_the_domain_are_refused_naming_them(described, index, value, refused):
    parameters = list(described.typical)
    parameters[index] = value
    name = described.parameters[index].name
    calls = [lambda: sf.settling_bars(described.name, *parameters)]
    if described.linear:
        calls.append(lambda: sf.response(described.name, *parameters, periods=[10.0]))
    for call in calls:
        if refused:
            with pytest.raises(ValueError, match=re.escape(name)):
                call()
        else:
            try:
                call()
            except ValueError as error:  # no figure, which is not a refusal of the value
                assert "must" not in str(error), error


@pytest.mark.parametrize("level, step", [(10_000.0, 100.0), (10_000.0, 300.0), (1.0, 0.001)])
@pytest.mark.parametrize("nan", ["skip", "propagate"])
def test_hide_unsettled_holds_at_the_series_own_scale(level, step, nan):
    """one_euro_filter's period grows with the change between bars in the series' units: what
    hide_unsettled shows lies within 1% of the level of the filter after a long flat history,
    however far the series moves."""
    rng = np.random.default_rng(11)
    walk = (level + np.cumsum(rng.normal(scale=step, size=400))).astype(np.float32)
    if nan == "skip":
        walk[[0, 1, 7, 30]] = np.nan
    shown = sf.one_euro_filter(walk, 10, 0.5, nan=nan, hide_unsettled=True)
    first = walk[~np.isnan(walk)][0]
    history = np.full(4096, first, dtype=np.float32)
    settled = export("OneEuroFilter", np.concatenate([history, walk]), (10, 0.5), nan)[4096:]
    visible = ~np.isnan(shown)
    assert visible.sum() > 300
    assert (np.abs(shown[visible] - settled[visible]) <= 0.01 * abs(first)).all()
    hidden = np.flatnonzero(~visible & ~np.isnan(walk))
    assert np.abs(sf.one_euro_filter(walk, 10, 0.5, nan=nan)[hidden[-1]]
                  - settled[hidden[-1]]) > 0.01 * abs(first)


@pytest.mark.parametrize("described", NONLINEAR)
def test_only_linear_filters_have_a_response(described):
    with pytest.raises(ValueError, match="linear filters are"):
        sf.response(described.name, *described.typical)


def test_the_first_element_written_is_the_catalogues():
    for described in FILTERS:
        result = function_of(described)(np.linspace(100, 130, 150), *described.typical)
        assert not np.isnan(result[described.first_written]), described.name
        assert np.isnan(result[:described.first_written]).all(), described.name


# ---- Response ----

def impulse_response(described, parameters, length=4096, at=16):
    """The filter's response to a unit impulse after its warm-up elements, from the library."""
    impulse = np.zeros(length, dtype=np.float32)
    impulse[at] = 1.0
    return export(described.export, impulse, parameters, "propagate")[at:].astype(np.float64)


PERIODS = [2.0, 2.5, 3, 4, 6, 8, 10, 15, 20, 30, 48, 70, 100, 200, 500]


@pytest.mark.parametrize("described", LINEAR)
def test_the_response_is_the_freqz_of_the_impulse_response(described):
    signal = need("scipy.signal")
    frame = sf.response(described.name, *described.typical, periods=PERIODS)
    assert list(frame.columns) == ["gain", "phase", "delay"] and frame.index.name == "period"
    assert frame.index.tolist() == PERIODS
    assert ((frame["phase"] > -math.pi) & (frame["phase"] <= math.pi)).all()
    _, h = signal.freqz(impulse_response(described, described.typical), 1,
                        worN=2 * np.pi / np.array(PERIODS))
    ours = frame["gain"].to_numpy() * np.exp(1j * frame["phase"].to_numpy())
    assert np.abs(ours - h).max() < 1e-5, np.abs(ours - h)
    _, delay = signal.group_delay((impulse_response(described, described.typical), 1),
                                  w=2 * np.pi / np.array(PERIODS))
    where = frame["gain"].to_numpy() > 1e-3  # where the delay means something
    assert np.allclose(frame["delay"].to_numpy()[where], delay[where], atol=1e-2)


def fitted_sine(described, period, length):
    """The amplitude and shift of the filter's output on a sine of 10 about 100 (y = g sin(w t +
    shift)), fitted over its second half, where the filter has settled."""
    t = np.arange(length)
    w = 2 * np.pi / period
    y = function_of(described)(100 + 10 * np.sin(w * t), *described.typical).astype(np.float64)
    keep = t >= length // 2
    design = np.column_stack([np.sin(w * t), np.cos(w * t), np.ones(t.size)])[keep]
    (a, b, _), *_ = np.linalg.lstsq(design, y[keep], rcond=None)
    return math.hypot(a, b) / 10, math.atan2(b, a)


@pytest.mark.parametrize("described", LINEAR)
def test_gain_and_phase_are_those_measured_on_a_sine(described):
    for period in (15.0, 200.0):
        gain, shift = fitted_sine(described, period, 4000)
        row = sf.response(described.name, *described.typical, periods=[period]).iloc[0]
        assert gain == pytest.approx(row["gain"], rel=1e-4, abs=1e-6), period
        if row["gain"] > 1e-3:
            assert math.remainder(shift - row["phase"], 2 * math.pi) == \
                pytest.approx(0, abs=1e-4), period


@pytest.mark.parametrize("described", FOLLOWERS)
def test_the_delay_is_the_lag_measured_on_a_slow_sine(described):
    """On a cycle of 1000 bars a smoother's output is its input some bars late: the delay."""
    period = 1000.0
    gain, shift = fitted_sine(described, period, 8000)
    row = sf.response(described.name, *described.typical, periods=[period]).iloc[0]
    assert -shift * period / (2 * math.pi) == pytest.approx(row["delay"], abs=0.03)


@pytest.mark.parametrize("described", FOLLOWERS)
def test_the_delay_at_the_trend_is_the_lag_behind_a_ramp(described):
    t = np.arange(3000, dtype=np.float64)
    y = function_of(described)(0.01 * t, *described.typical).astype(np.float64)
    measured = (0.01 * t[-1] - y[-1]) / 0.01
    lag = sf.response(described.name, *described.typical, periods=[math.inf])["delay"].iloc[0]
    assert measured == pytest.approx(lag, abs=0.02)


def _library_response(described, parameters, periods):
    """<Name>Response called through ctypes by the test itself."""
    library = ctypes.CDLL(sf._loading.companion(described.export)[1])
    function = library[described.export + "Response"]
    doubles = ctypes.POINTER(ctypes.c_double)
    function.argtypes = [*({int: ctypes.c_int32, float: ctypes.c_float}[p.type]
                           for p in described.parameters), ctypes.c_int32, *[doubles] * 4]
    values = np.array(periods, dtype=np.float64)
    arrays = [np.empty_like(values) for _ in range(3)]
    assert function(*parameters, values.size, *(a.ctypes.data_as(doubles)
                                                for a in (values, *arrays))) == 0
    return arrays


@pytest.mark.parametrize("described", LINEAR)
def test_the_response_at_two_bars_is_the_librarys_limit(described):
    """The first period of the default grid: the delay is the one of slightly longer cycles
    (the smoothers' gain is 0 there to within rounding), every bit the library's."""
    periods = [2.0, 2.0000001, 2.001]
    frame = sf.response(described.name, *described.typical, periods=periods)
    for column, library in zip(["gain", "phase", "delay"],
                               _library_response(described, described.typical, periods)):
        assert (frame[column].to_numpy().view(np.uint64) == library.view(np.uint64)).all(), \
            column
    delays = frame["delay"].to_numpy()
    assert abs(delays[0] - delays[1]) < 1e-9 and abs(delays[0] - delays[2]) < 1e-3, delays


def test_laguerre_filter_at_gamma_1_has_the_delay_of_ultimate_smoother():
    periods = [2.0, 3.0, 20.0, 100.0, math.inf]
    laguerre = sf.response("laguerre_filter", 1.0, 20, periods=periods)
    smoother = sf.response("ultimate_smoother", 20, periods=periods)
    assert (laguerre["delay"].to_numpy().view(np.uint64)
            == smoother["delay"].to_numpy().view(np.uint64)).all()
    assert ((laguerre["gain"].to_numpy()).view(np.uint64)
            == (smoother["gain"].to_numpy() / 16).view(np.uint64)).all()


def test_the_default_periods_end_with_the_trend():
    frame = sf.response("super_smoother", 20)
    assert len(frame) == 92 and frame.index[0] == 2 and frame.index[-2] == pytest.approx(1000)
    assert frame.index[-1] == math.inf and frame["gain"].iloc[-1] == pytest.approx(1)


# ---- Time in order ----

DAYS = pd.date_range("2024-01-01", periods=6, freq="D")


@pytest.mark.parametrize("index, words", [
    (DAYS[[0, 1, 3, 2, 4, 5]], "not increasing (2024-01-03 00:00:00 at position 3 comes after "
                               "2024-01-04 00:00:00)"),
    (DAYS[::-1], "sort them first with sort_index()"),
    (DAYS[[0, 1, 1, 2, 3, 4]], "repeats 1 times (the first: 2024-01-02 00:00:00)"),
    (pd.DatetimeIndex(["2024-01-01", None, "2024-01-03", "2024-01-04", "2024-01-05",
                       "2024-01-06"]), "1 missing times (NaT)"),
    (DAYS.tz_localize("Europe/Berlin")[::-1], "sort_index()"),
    (pd.period_range("2024-01", periods=6, freq="M")[::-1], "sort_index()"),
])
@pytest.mark.parametrize("kind", ["series", "frame", "stream"])
def test_times_that_do_not_run_forward_are_refused(index, words, kind):
    values = np.linspace(100, 105, 6)
    if kind == "series":
        call = lambda: sf.super_smoother(pd.Series(values, index=index), 10)  # noqa: E731
    elif kind == "frame":
        frame = pd.DataFrame({"a": values, "b": values}, index=index)
        call = lambda: sf.super_smoother(frame, [10, 20], workers=2)  # noqa: E731
    else:
        call = lambda: sf.stream.SuperSmoother(10).update_many(  # noqa: E731
            pd.Series(values, index=index))
    with pytest.raises(ValueError, match=re.escape(words)):
        call()


def test_times_in_order_and_other_indexes_are_taken():
    values = np.linspace(100, 105, 6)
    want = sf.super_smoother(values, 10)
    for index in (DAYS, DAYS.tz_localize("UTC"), pd.Index([5, 3, 1, 2, 4, 0]),
                  pd.Index(list("fedcba"))):
        got = sf.super_smoother(pd.Series(values, index=index), 10)
        assert (got.to_numpy().view(np.uint32) == want.view(np.uint32)).all()
    sorted_later = pd.Series(values, index=DAYS[::-1]).sort_index()
    assert sf.super_smoother(sorted_later, 10).index.equals(DAYS)


# ---- What the docs say ----

ROOT = Path(__file__).resolve().parents[2]


def settling_row(described) -> str:
    """The docs' row of the filter with its typical parameters, as the library gives it."""
    parameters = ", ".join(f"{p.name}={v}" for p, v in zip(described.parameters,
                                                          described.typical))
    settle = sf.settling_bars(described.name, *described.typical)
    lag = at20 = "not linear"
    if described.linear:
        frame = sf.response(described.name, *described.typical, periods=[math.inf, 20])
        trend = frame["delay"].iloc[0]
        lag = "none (gain 0)" if math.isnan(trend) else f"{abs(trend):.2f}"
        at20 = f"{frame['delay'].iloc[1]:.2f}"
    return (f"| `{described.name}` | {parameters} | {settle} | {described.first_written} | "
            f"{lag} | {at20} |")


def test_the_docs_table_of_settling_and_lag_is_the_librarys():
    text = (ROOT / "docs" / "python.md").read_text()
    rows = re.findall(r"^\| `\w+` \| [^|]+ \| \d+ \| \d \| [^|]+ \| [^|]+ \|$", text,
                      re.MULTILINE)
    want = [settling_row(d) for d in FILTERS]
    assert rows == want, "docs/python.md's table of settling and lag should read:\n" + "\n".join(
        want)


def test_the_readme_quotes_the_oscillators_start_as_the_library_gives_it():
    text = " ".join((ROOT / "README.md").read_text().split())
    quoted = re.search(r"bar (\d+) of the DAX closes is −([\d.]+) on the whole series and "
                       r"−([\d.]+) when the series starts (\d+) bars later, and every bar of the "
                       r"two differs \(by (\d+)% here\)", text)
    assert quoted, "the README's sentence on the oscillators' start"
    bar, whole, late, later, percent = quoted.groups()
    bar, later = int(bar), int(later)
    closes = pd.read_csv(ROOT / "data" / "eu_stock_markets.csv")["DAX"].to_numpy(np.float32)
    full = sf.cybernetic_oscillator(closes, 48, 10)
    started = sf.cybernetic_oscillator(closes[later:], 48, 10)
    assert f"{-full[bar]:.4f}" == whole and f"{-started[bar - later]:.4f}" == late
    assert round((full[bar] / started[bar - later] - 1) * 100) == int(percent)
