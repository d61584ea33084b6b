"""Parameters at the edges of their domains, through every way into the library: the functions
(fast path, general path, many series, grids), streams, banks (one value, one per symbol) and the
Dask partition function. A value outside the catalogue's domain, a factor that is NaN or not
finite in float32, or an integer beyond 32 bits is refused with a ValueError that names the
filter and the argument before the library is called; a value at a bound is taken and gives the
export's bits."""

import math
import re

import numpy as np
import pandas as pd
import pytest

import seriesfilters as sf
from seriesfilters import stream
from support import FILTERS, bits, export, function_of

FLOAT32_MAX = float(np.finfo(np.float32).max)
SERIES = (100 + np.cumsum(np.random.default_rng(5).normal(size=150))).astype(np.float32)


def edge_values(parameter):
    """(value, refused) around the parameter's domain, from the catalogue."""
    low, high = parameter.domain
    if parameter.type is int:
        cases = [(low - 1, True), (low, False), (-2**31 - 1, True), (2**31, True)]
        cases += [(2**31 - 1, False)] if high is None else [(high, False), (high + 1, True)]
        return cases
    cases = [(float(np.nextafter(low, -math.inf)), True), (low, False), (math.nan, True),
             (math.inf, True), (-math.inf, True), (1e39, True), (3.5e38, True)]
    if high is None:
        cases += [(FLOAT32_MAX, False)]
    else:
        cases += [(high, False), (float(np.nextafter(high, math.inf)), True)]
    return cases


CASES = [pytest.param(described, k, value, refused,
                      id=f"{described.name}-{p.name}={value!r}-{'refused' if refused else 'taken'}")
         for described in FILTERS for k, p in enumerate(described.parameters)
         for value, refused in edge_values(p)]


def fronts(described, parameters, k):
    """Each way into the library with these parameters, by name, as a call that returns the
    values for SERIES (one series, float32) and, for a list of values, the index it names."""
    name = described.name
    function = function_of(described)
    bank_class = stream.banks()[described.export + "Bank"]
    stream_class = stream.classes()[described.export]
    typical = described.typical[k]
    grid = parameters[:k] + ([typical, parameters[k]],) + parameters[k + 1:]

    def bank_tick_by_tick(bank, column):
        return np.array([bank.update(np.array([x, x]))[column] for x in SERIES.tolist()],
                        dtype=np.float32)

    return {
        "function, numpy": (lambda: function(SERIES.astype(np.float64), *parameters), None),
        "function, list": (lambda: function(SERIES.tolist(), *parameters), None),
        "function, many series": (lambda: function(np.stack([SERIES, SERIES]),
                                                   *parameters, workers=2)[1], None),
        "function, grid": (lambda: function(SERIES, *grid)[1], 1),
        "stream": (lambda: stream_class(*parameters).update_many(SERIES), None),
        "bank": (lambda: bank_tick_by_tick(bank_class(*parameters, symbols=["a", "b"]), 1),
                 None),
        "bank, per symbol": (lambda: bank_tick_by_tick(bank_class(*grid), 1), 1),
        "dask partition": (lambda: sf.dask.filter_long(
            pd.DataFrame({"symbol": "a", "time": np.arange(SERIES.size), "value": SERIES}),
            name, parameters).to_numpy(), None),
    }


@pytest.mark.parametrize("described, k, value, refused", CASES)
def test_a_parameter_outside_its_domain_is_refused_everywhere(described, k, value, refused):
    parameter = described.parameters[k]
    parameters = described.typical[:k] + (value,) + described.typical[k + 1:]
    want = None if refused else export(described.export, SERIES, parameters)
    for front, (call, index) in fronts(described, parameters, k).items():
        if refused:
            argument = parameter.name if index is None else f"{parameter.name}[{index}]"
            with pytest.raises(ValueError, match=re.escape(f"{described.name}: {argument} must "
                                                           )) as error:
                call()
            assert repr(value) in str(error.value) or "NaN" in str(error.value), front
        else:
            # A stream scales an oscillator's first 99 bars by the bars so far: from bar 99 on
            # it is the whole-series function's.
            first = 99 if described.unwritten == "all-when-scale-zero" and (
                front.startswith(("stream", "bank"))) else 0
            got = call()
            assert (bits(got)[first:] == bits(want)[first:]).all(), front
