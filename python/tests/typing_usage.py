"""Checked by mypy --strict against the installed package's stubs (suite_installed.sh), never
run: the types a user's checker sees, and the calls it must refuse (each "type: ignore" must be
needed, with --warn-unused-ignores)."""

from typing import assert_type

import numpy as np
import polars as pl
import seriesfilters as sf
from numpy.typing import NDArray

closes = np.linspace(100.0, 120.0, 50)
assert_type(sf.super_smoother(closes, 20), NDArray[np.float32])
assert_type(sf.super_smoother([1.0, 2.0], [10, 20], workers=4), NDArray[np.float32])
assert_type(sf.laguerre_filter(closes, 0.8, 20, nan="propagate"), NDArray[np.float32])
assert_type(sf.one_euro_filter(closes, 10, 0.5, out=np.empty(50, np.float32)),
            NDArray[np.float32])
assert_type(sf.band_pass(pl.Series([1.0, 2.0]), 48, 10), pl.Series)
assert_type(sf.band_pass(pl.DataFrame({"a": [1.0]}), [30, 48], 10), pl.DataFrame)

stream = sf.stream.SuperSmoother(20)
assert_type(stream.update(101.5), float)
assert_type(stream.copy(), sf.stream.SuperSmoother)
assert_type(stream.bars, int)
assert_type(sf.filters()[0].parameters[0].name, str)
assert_type(sf.__version__, str)

sf.super_smoother(closes, "20")  # type: ignore[arg-type]
sf.super_smoother(closes, 20, 4)  # type: ignore[call-overload]
sf.laguerre_filter(closes, 0.8)  # type: ignore[call-overload]
sf.stream.OneEuroFilter(10)  # type: ignore[call-arg]
sf.stream.SuperSmoother(20).update("1.0")  # type: ignore[arg-type]
sf.super_smoother(closes, 20, nan="drop")  # type: ignore[call-overload]

bank = sf.stream.SuperSmootherBank([10, 20], symbols=["A", "B"])
assert_type(bank.update(closes[:2]), NDArray[np.float32])
assert_type(bank.stream("A"), sf.stream.SuperSmoother)
assert_type(bank.bars("B"), int)
assert_type(sf.settling_bars("super_smoother", 20), int)
