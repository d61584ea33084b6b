# Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
"""The filters as polars expressions: functions and the ``sf`` namespace."""

from __future__ import annotations

import polars as pl

from ._plugin import IntoExpr, NanPolicy, call

__all__ = ['band_pass', 'cybernetic_oscillator', 'high_pass', 'laguerre_filter', 'laguerre_oscillator', 'one_euro_filter', 'super_smoother', 'ultimate_smoother']


def band_pass(expr: IntoExpr, hp_period: int, lp_period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
    """BandPass: HighPass with hpPeriod, then SuperSmoother with lpPeriod: the cycles between the two periods.

    Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
    makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

    Parameters:
        hp_period: The high-pass period in bars: slower swings are removed (typically 48).
        lp_period: The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10).
    """
    return call("band_pass", expr, nan, hp_period=hp_period, lp_period=lp_period)


def cybernetic_oscillator(expr: IntoExpr, hp_period: int, lp_period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
    """CyberneticOscillator: BandPass divided by its root mean square over the first 100 elements.

    Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
    makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

    Parameters:
        hp_period: The high-pass period in bars: slower swings are removed (typically 48).
        lp_period: The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10).
    """
    return call("cybernetic_oscillator", expr, nan, hp_period=hp_period, lp_period=lp_period)


def high_pass(expr: IntoExpr, period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
    """HighPass: Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 are 0.

    Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
    makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

    Parameters:
        period: The cutoff period in bars (typically 10 to 50).
    """
    return call("high_pass", expr, nan, period=period)


def laguerre_filter(expr: IntoExpr, gamma: float, period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
    """LaguerreFilter: UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma.

    Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
    makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

    Parameters:
        gamma: The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).
        period: The UltimateSmoother period in bars that feeds the Laguerre stages.
    """
    return call("laguerre_filter", expr, nan, gamma=gamma, period=period)


def laguerre_oscillator(expr: IntoExpr, gamma: float, period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
    """LaguerreOscillator: UltimateSmoother minus one Laguerre stage of itself, over its root mean square.

    Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
    makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

    Parameters:
        gamma: The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).
        period: The UltimateSmoother period in bars that feeds the Laguerre stage.
    """
    return call("laguerre_oscillator", expr, nan, gamma=gamma, period=period)


def one_euro_filter(expr: IntoExpr, min_period: int, beta: float, *, nan: NanPolicy = "skip") -> pl.Expr:
    """OneEuroFilter: Adaptive exponential average whose period, minPeriod plus beta times the size of the smoothed change, grows as the series moves.

    Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
    makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

    Parameters:
        min_period: The smallest smoothing period in bars, when the series is still.
        beta: How fast the period grows with the smoothed change (typically 0 to 1).
    """
    return call("one_euro_filter", expr, nan, min_period=min_period, beta=beta)


def super_smoother(expr: IntoExpr, period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
    """SuperSmoother: Two-pole low-pass filter; elements 0 and 1 are copies of the input.

    Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
    makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

    Parameters:
        period: The cutoff period in bars (typically 10 to 50).
    """
    return call("super_smoother", expr, nan, period=period)


def ultimate_smoother(expr: IntoExpr, period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
    """UltimateSmoother: Two-pole low-lag smoother; elements 0 to 3 are copies of the input.

    Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
    makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

    Parameters:
        period: The cutoff period in bars (typically 10 to 50).
    """
    return call("ultimate_smoother", expr, nan, period=period)


@pl.api.register_expr_namespace("sf")
class SeriesFiltersNamespace:
    """The filters on an expression: ``pl.col("close").sf.super_smoother(20)``."""

    def __init__(self, expr: pl.Expr) -> None:
        self._expr = expr

    def band_pass(self, hp_period: int, lp_period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
        """BandPass: HighPass with hpPeriod, then SuperSmoother with lpPeriod: the cycles between the two periods.

        Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
        makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

        Parameters:
            hp_period: The high-pass period in bars: slower swings are removed (typically 48).
            lp_period: The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10).
        """
        return band_pass(self._expr, hp_period, lp_period, nan=nan)

    def cybernetic_oscillator(self, hp_period: int, lp_period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
        """CyberneticOscillator: BandPass divided by its root mean square over the first 100 elements.

        Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
        makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

        Parameters:
            hp_period: The high-pass period in bars: slower swings are removed (typically 48).
            lp_period: The low-pass (SuperSmoother) period in bars: faster swings are smoothed away (typically 10).
        """
        return cybernetic_oscillator(self._expr, hp_period, lp_period, nan=nan)

    def high_pass(self, period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
        """HighPass: Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 are 0.

        Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
        makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

        Parameters:
            period: The cutoff period in bars (typically 10 to 50).
        """
        return high_pass(self._expr, period, nan=nan)

    def laguerre_filter(self, gamma: float, period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
        """LaguerreFilter: UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma.

        Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
        makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

        Parameters:
            gamma: The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).
            period: The UltimateSmoother period in bars that feeds the Laguerre stages.
        """
        return laguerre_filter(self._expr, gamma, period, nan=nan)

    def laguerre_oscillator(self, gamma: float, period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
        """LaguerreOscillator: UltimateSmoother minus one Laguerre stage of itself, over its root mean square.

        Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
        makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

        Parameters:
            gamma: The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8).
            period: The UltimateSmoother period in bars that feeds the Laguerre stage.
        """
        return laguerre_oscillator(self._expr, gamma, period, nan=nan)

    def one_euro_filter(self, min_period: int, beta: float, *, nan: NanPolicy = "skip") -> pl.Expr:
        """OneEuroFilter: Adaptive exponential average whose period, minPeriod plus beta times the size of the smoothed change, grows as the series moves.

        Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
        makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

        Parameters:
            min_period: The smallest smoothing period in bars, when the series is still.
            beta: How fast the period grows with the smoothed change (typically 0 to 1).
        """
        return one_euro_filter(self._expr, min_period, beta, nan=nan)

    def super_smoother(self, period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
        """SuperSmoother: Two-pole low-pass filter; elements 0 and 1 are copies of the input.

        Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
        makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

        Parameters:
            period: The cutoff period in bars (typically 10 to 50).
        """
        return super_smoother(self._expr, period, nan=nan)

    def ultimate_smoother(self, period: int, *, nan: NanPolicy = "skip") -> pl.Expr:
        """UltimateSmoother: Two-pole low-lag smoother; elements 0 to 3 are copies of the input.

        Float32 or Float64 in (rounded to float), Float32 out. ``nan='skip'`` (the default)
        makes nulls and NaN gaps, null out; ``'propagate'`` lets them into the recursion.

        Parameters:
            period: The cutoff period in bars (typically 10 to 50).
        """
        return ultimate_smoother(self._expr, period, nan=nan)
