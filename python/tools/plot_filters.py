#!/usr/bin/env python3
"""Draws what each filter does, computed by the real library:

  filters_on_prices.png   the bundled DAX closes with SuperSmoother, UltimateSmoother,
                          LaguerreFilter and OneEuroFilter over them
  oscillators.png         BandPass, CyberneticOscillator and LaguerreOscillator under them
  magnitude_response.png  gain against period in bars of SuperSmoother, HighPass,
                          UltimateSmoother and BandPass, from the library's impulse responses

Usage: plot_filters.py [--data CSV] [--column NAME] [--output DIR]
The library is found as the package finds it (SERIESFILTERS_LIBRARY, next to the package, or the
system's library path).
"""

import argparse
import os
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
if not os.environ.get("SERIESFILTERS_TEST_INSTALLED"):  # the tests of an installed copy
    sys.path.insert(0, str(ROOT / "python"))

import matplotlib  # noqa: E402

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import seriesfilters as sf  # noqa: E402

# The defaults of the demo host.
PERIOD, HP_PERIOD, LP_PERIOD, GAMMA, MIN_PERIOD, BETA = 20, 48, 10, 0.8, 10, 0.5


def read_column(path: Path, column: str):
    table = np.genfromtxt(path, delimiter=",", names=True)
    if column not in table.dtype.names:
        raise SystemExit(f"plot_filters: no column '{column}' in {path}")
    return table["t"], table[column].astype(np.float32)


def plot_prices(t, prices, column, output: Path):
    figure, axes = plt.subplots(figsize=(11, 5.5))
    axes.plot(t, prices, color="0.65", linewidth=1.0, label=f"{column} close")
    axes.plot(t, sf.super_smoother(prices, PERIOD), label=f"SuperSmoother({PERIOD})")
    axes.plot(t, sf.ultimate_smoother(prices, PERIOD), label=f"UltimateSmoother({PERIOD})")
    axes.plot(t, sf.laguerre_filter(prices, GAMMA, PERIOD),
              label=f"LaguerreFilter(gamma {GAMMA}, {PERIOD})")
    axes.plot(t, sf.one_euro_filter(prices, MIN_PERIOD, BETA),
              label=f"OneEuroFilter({MIN_PERIOD}, beta {BETA})")
    # The last year, where the lines can be told apart.
    last = t >= t[-1] - 1.0
    axes.set_xlim(t[last][0], t[-1])
    low, high = prices[last].min(), prices[last].max()
    axes.set_ylim(low - 0.05 * (high - low), high + 0.05 * (high - low))
    axes.set_xlabel("year")
    axes.set_ylabel("index points")
    axes.set_title(f"Smoothers over the {column} daily closes (last year of the sample)")
    axes.legend(loc="upper left")
    axes.grid(alpha=0.3)
    figure.tight_layout()
    figure.savefig(output / "filters_on_prices.png", dpi=110)
    plt.close(figure)


def plot_oscillators(t, prices, column, output: Path):
    figure, panels = plt.subplots(4, 1, figsize=(11, 9), sharex=True,
                                  gridspec_kw={"height_ratios": [1.2, 1, 1, 1]})
    panels[0].plot(t, prices, color="0.4", linewidth=1.0)
    panels[0].set_ylabel(f"{column} close")
    panels[0].set_title(f"Oscillators under the {column} daily closes")
    lines = [
        (sf.band_pass(prices, HP_PERIOD, LP_PERIOD), f"BandPass({HP_PERIOD}, {LP_PERIOD})",
         "index points"),
        (sf.cybernetic_oscillator(prices, HP_PERIOD, LP_PERIOD),
         f"CyberneticOscillator({HP_PERIOD}, {LP_PERIOD})", "units of RMS"),
        (sf.laguerre_oscillator(prices, GAMMA, PERIOD),
         f"LaguerreOscillator(gamma {GAMMA}, {PERIOD})", "units of RMS"),
    ]
    for axes, (values, label, unit), colour in zip(panels[1:], lines, ["C0", "C1", "C2"]):
        axes.plot(t, values, color=colour, linewidth=1.0, label=label)
        axes.axhline(0.0, color="black", linewidth=0.6)
        axes.set_ylabel(unit)
        axes.legend(loc="upper left")
        # Scaled to the body of the series: the Laguerre oscillator's start-up transient, which
        # also sets its scale, would otherwise flatten the rest.
        low, high = np.nanpercentile(values, [0.5, 99.5])
        margin = 0.15 * (high - low)
        axes.set_ylim(low - margin, high + margin)
    for axes in panels:
        axes.grid(alpha=0.3)
    panels[-1].set_xlabel("year")
    figure.tight_layout()
    figure.savefig(output / "oscillators.png", dpi=110)
    plt.close(figure)


def impulse_response(function, *arguments, length=8192, at=16):
    """The filter's response to a unit impulse placed after its warm-up elements."""
    impulse = np.zeros(length, dtype=np.float32)
    impulse[at] = 1.0
    return function(impulse, *arguments)[at:].astype(np.float64)


def plot_magnitude(output: Path):
    responses = {
        f"SuperSmoother({PERIOD})": impulse_response(sf.super_smoother, PERIOD),
        f"HighPass({HP_PERIOD})": impulse_response(sf.high_pass, HP_PERIOD),
        f"UltimateSmoother({PERIOD})": impulse_response(sf.ultimate_smoother, PERIOD),
        f"BandPass({HP_PERIOD}, {LP_PERIOD})": impulse_response(sf.band_pass, HP_PERIOD,
                                                                LP_PERIOD),
    }
    figure, axes = plt.subplots(figsize=(10, 5.5))
    for label, response in responses.items():
        gain = np.abs(np.fft.rfft(response))
        frequency = np.fft.rfftfreq(response.size)  # cycles per bar
        keep = frequency > 0
        axes.plot(1.0 / frequency[keep], gain[keep], label=label)
    axes.set_xscale("log")
    axes.set_xlim(2, 400)
    axes.set_ylim(0, 1.35)
    axes.axhline(1.0, color="black", linewidth=0.6)
    axes.axhline(0.5 ** 0.5, color="0.5", linewidth=0.6, linestyle="--")
    axes.set_xlabel("period of a cycle, in bars (log scale)")
    axes.set_ylabel("gain")
    axes.set_title("Magnitude response, from the library's impulse responses")
    axes.legend(loc="center right")
    axes.grid(alpha=0.3, which="both")
    figure.tight_layout()
    figure.savefig(output / "magnitude_response.png", dpi=110)
    plt.close(figure)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", type=Path, default=ROOT / "data" / "eu_stock_markets.csv")
    parser.add_argument("--column", default="DAX")
    parser.add_argument("--output", type=Path, default=ROOT / "docs")
    options = parser.parse_args()
    if not options.data.is_file():
        raise SystemExit(f"plot_filters: cannot read {options.data}")
    options.output.mkdir(parents=True, exist_ok=True)
    t, prices = read_column(options.data, options.column)
    plot_prices(t, prices, options.column, options.output)
    plot_oscillators(t, prices, options.column, options.output)
    plot_magnitude(options.output)
    print(f"plot_filters: wrote 3 images to {options.output}")


if __name__ == "__main__":
    main()
