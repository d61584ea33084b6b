#!/usr/bin/env python3
"""Draws what each filter of the catalogue does, computed by the real library, with its
typical parameters:

  filters_on_prices.png   the bundled DAX closes with the smoothers over them (the filters whose
                          output follows the level of the series)
  oscillators.png         the others (swinging about zero) under them
  response_<names>.png    per family of linear filters (those that take the same parameters),
                          gain and delay against the period of a cycle, from
                          seriesfilters.response
  oscillator_start.png    the oscillators on the whole series and on the series started 100 bars
                          later: the same bars, other values, since the first 100 bars set the
                          scale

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


def families():
    """The linear filters grouped by the names of their parameters (those that take one period,
    say), in listing order."""
    groups = {}
    for described in sf.filters():
        if described.linear:
            groups.setdefault(tuple(p.name for p in described.parameters), []).append(described)
    return list(groups.values())


def variants(members):
    """What each family's picture shows: every filter with its typical parameters, and for a
    family of one filter, its first parameter also at other values."""
    if len(members) > 1:
        return [(d, d.typical) for d in members]
    described = members[0]
    first = described.parameters[0]
    values = ([first.typical // 2, first.typical, first.typical * 2] if first.type is int
              else [0.5, first.typical, 0.9])
    return [(described, (value, *described.typical[1:])) for value in values]


def response_image(members) -> str:
    return "response_" + "_".join(d.name for d in members) + ".png"


def plot_responses(output: Path):
    periods = np.geomspace(2, 400, 400)
    names = []
    shown = periods >= 3  # near 2 bars, where some gains fall to 0, the delay runs off
    for members in families():
        low, high = 0.0, 1.0
        figure, (gain_axes, delay_axes) = plt.subplots(2, 1, figsize=(10, 7), sharex=True)
        for number, (described, parameters) in enumerate(variants(members)):
            frame = sf.response(described.name, *parameters, periods=list(periods) + [np.inf])
            lag = frame["delay"].iloc[-1]
            values = ", ".join(f"{p.name} {v}" for p, v in zip(described.parameters, parameters))
            text = f"{described.export}({values})"
            if frame["gain"].iloc[-1] > 0.5:
                text += f": lag at the trend {lag:.1f} bars"
            gain_axes.plot(periods, frame["gain"].iloc[:-1], color=f"C{number}", label=text)
            delay = frame["delay"].to_numpy()[:-1]
            delay_axes.plot(periods, delay, color=f"C{number}")
            low = min(low, float(np.nanmin(delay[shown])))
            high = max(high, float(np.nanmax(delay[shown])))
        gain_axes.axhline(1.0, color="black", linewidth=0.6)
        gain_axes.axhline(0.5 ** 0.5, color="0.5", linewidth=0.6, linestyle="--")
        gain_axes.set_ylabel("gain")
        gain_axes.set_ylim(0, 1.35)
        gain_axes.legend(loc="upper left", fontsize=9)
        delay_axes.axhline(0.0, color="black", linewidth=0.6)
        delay_axes.set_ylabel("delay, in bars")
        delay_axes.set_xlabel("period of a cycle, in bars (log scale)")
        delay_axes.set_xscale("log")
        delay_axes.set_xlim(2, 400)
        margin = 0.08 * (high - low)
        delay_axes.set_ylim(low - margin, high + margin)
        for axes in (gain_axes, delay_axes):
            axes.grid(alpha=0.3, which="both")
        title = ", ".join(d.export for d in members)
        gain_axes.set_title(f"{title}: gain and delay against period (seriesfilters.response)")
        figure.tight_layout()
        name = response_image(members)
        figure.savefig(output / name, dpi=100)
        plt.close(figure)
        names.append(name)
    return names


def plot_oscillator_start(t, prices, column, output: Path, later=100):
    """Each oscillator on the whole series and on the series from bar `later` on, over the same
    bars: their first 100 bars set the scale, so the two differ everywhere."""
    oscillators = [d for d in sf.filters() if d.unwritten == "all-when-scale-zero"]
    figure, panels = plt.subplots(len(oscillators), 1, figsize=(11, 2.6 * len(oscillators) + 1),
                                  sharex=True)
    for axes, described in zip(np.atleast_1d(panels), oscillators):
        whole = apply(described, prices)
        late = np.full_like(whole, np.nan)
        late[later:] = apply(described, prices[later:])
        shown = slice(later, later + 400)
        axes.plot(t[shown], whole[shown], color="C0", linewidth=1.0,
                  label=f"{label(described)} on the whole series")
        axes.plot(t[shown], late[shown], color="C3", linewidth=1.0,
                  label=f"the same on the series from bar {later} on")
        axes.axhline(0.0, color="black", linewidth=0.6)
        axes.set_ylabel("units of RMS")
        axes.legend(loc="upper left", fontsize=9)
        axes.grid(alpha=0.3)
        # Scaled to the body: the late start's own start-up transient would flatten the rest.
        body = np.concatenate([whole[later + 30:later + 400], late[later + 30:later + 400]])
        low, high = np.nanpercentile(body, [0.5, 99.5])
        axes.set_ylim(low - 0.3 * (high - low), high + 0.3 * (high - low))
    np.atleast_1d(panels)[0].set_title(
        f"Where the history starts sets the oscillators' scale ({column} daily closes)")
    np.atleast_1d(panels)[-1].set_xlabel("year")
    figure.tight_layout()
    figure.savefig(output / "oscillator_start.png", dpi=100)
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
    responses = plot_responses(options.output)
    plot_oscillator_start(t, prices, options.column, options.output)
    print(f"plot_filters: wrote {3 + len(responses)} images to {options.output}")


if __name__ == "__main__":
    main()
