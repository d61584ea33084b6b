#!/usr/bin/env python3
"""Draws what each filter of the catalogue does, computed by the real library, with its
typical parameters:

  filters_on_prices.png   the bundled DAX closes with the smoothers over them (the filters whose
                          output follows the level of the series)
  oscillators.png         the others (swinging about zero) under them
  magnitude_response.png  gain against period in bars of the linear filters, from the library's
                          impulse responses

Usage: plot_filters.py [--data CSV] [--column NAME] [--output DIR]
Runs with the seriesfilters package that Python imports (installed, or PYTHONPATH=<build>/python).
"""

import argparse
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import seriesfilters as sf  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]


def label(described):
    values = ", ".join(f"{p.name} {p.typical}" for p in described.parameters)
    return f"{described.export}({values})"


def apply(described, series):
    return getattr(sf, described.name)(series, *described.typical)


def smoothers_and_oscillators(prices):
    """The filters whose output stays within the range of the prices on the bundled data, and
    the others."""
    low, high = float(np.nanmin(prices)), float(np.nanmax(prices))
    smoothers, oscillators = [], []
    for described in sf.filters():
        values = apply(described, prices)
        middle = float(np.nanmedian(values))
        (smoothers if low <= middle <= high else oscillators).append(described)
    return smoothers, oscillators


def read_column(path: Path, column: str):
    table = np.genfromtxt(path, delimiter=",", names=True)
    if column not in table.dtype.names:
        raise SystemExit(f"plot_filters: no column '{column}' in {path}")
    return table["t"], table[column].astype(np.float32)


def plot_prices(t, prices, column, smoothers, output: Path):
    figure, axes = plt.subplots(figsize=(11, 5.5))
    axes.plot(t, prices, color="0.65", linewidth=1.0, label=f"{column} close")
    for described in smoothers:
        axes.plot(t, apply(described, prices), label=label(described))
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


def plot_oscillators(t, prices, column, oscillators, output: Path):
    count = len(oscillators)
    figure, panels = plt.subplots(count + 1, 1, figsize=(11, 2 + 1.8 * count), sharex=True,
                                  gridspec_kw={"height_ratios": [1.2] + [1] * count})
    panels[0].plot(t, prices, color="0.4", linewidth=1.0)
    panels[0].set_ylabel(f"{column} close")
    panels[0].set_title(f"Oscillators under the {column} daily closes")
    for number, (axes, described) in enumerate(zip(panels[1:], oscillators)):
        values = apply(described, prices)
        unit = ("units of RMS" if described.unwritten == "all-when-scale-zero"
                else "index points")
        axes.plot(t, values, color=f"C{number}", linewidth=1.0, label=label(described))
        axes.axhline(0.0, color="black", linewidth=0.6)
        axes.set_ylabel(unit)
        axes.legend(loc="upper left")
        # Scaled to the body of the series: an oscillator's start-up transient, which may also
        # set its scale, would otherwise flatten the rest.
        low, high = np.nanpercentile(values, [0.5, 99.5])
        margin = 0.15 * (high - low)
        axes.set_ylim(low - margin, high + margin)
    for axes in panels:
        axes.grid(alpha=0.3)
    panels[-1].set_xlabel("year")
    figure.tight_layout()
    figure.savefig(output / "oscillators.png", dpi=110)
    plt.close(figure)


def impulse_response(described, length=8192, at=16):
    """The filter's response to a unit impulse placed after its warm-up elements."""
    impulse = np.zeros(length, dtype=np.float32)
    impulse[at] = 1.0
    return apply(described, impulse)[at:].astype(np.float64)


def plot_magnitude(output: Path):
    responses = {label(d): impulse_response(d) for d in sf.filters() if d.linear}
    figure, axes = plt.subplots(figsize=(10, 5.5))
    for name, response in responses.items():
        gain = np.abs(np.fft.rfft(response))
        frequency = np.fft.rfftfreq(response.size)  # cycles per bar
        keep = frequency > 0
        axes.plot(1.0 / frequency[keep], gain[keep], label=name)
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
    smoothers, oscillators = smoothers_and_oscillators(prices)
    plot_prices(t, prices, options.column, smoothers, options.output)
    plot_oscillators(t, prices, options.column, oscillators, options.output)
    plot_magnitude(options.output)
    print(f"plot_filters: wrote 3 images to {options.output}")


if __name__ == "__main__":
    main()
