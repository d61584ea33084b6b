"""Writes a table of bits through the installed package, for comparing the wheels of two platforms
byte for byte: every filter at its typical parameters and at edge ones, on series with gaps,
infinities and subnormals, each through one call (float32 and float64 input, NaN as gaps and
propagated), many series on four workers (the many-series kernels), a grid, a bank's ticks and a
stream's bars. One line per case: its name, then each result element's bits in hex."""

import numpy as np

import seriesfilters as sf


def series():
    walk = 100 + np.cumsum(np.sin(np.arange(300) * 0.37) + np.cos(np.arange(300) * 0.051))
    gaps = walk.copy()
    gaps[[0, 1, 50, 51, 52, 200]] = np.nan
    edges = walk.copy()
    edges[[10, 20, 30]] = [np.inf, -np.inf, 1e-40]
    return {"walk": walk, "gaps": gaps, "edges": edges}


def parameter_sets(described):
    """The typical values, then each parameter at the low end of its sensible range."""
    typical = list(described.typical)
    sets = [typical]
    for k, parameter in enumerate(described.parameters):
        low = parameter.sensible[0]
        if low is not None:
            sets.append(typical[:k] + [low] + typical[k + 1:])
    return sets


def line(name, values):
    bits = np.ascontiguousarray(values, dtype=np.float32).reshape(-1).view(np.uint32)
    return name + ": " + " ".join(f"{b:08x}" for b in bits)


def main():
    lines = []
    data = series()
    rows = np.stack(list(data.values())).astype(np.float32)
    for described in sf.filters():
        function = getattr(sf, described.name)
        for parameters in parameter_sets(described):
            label = f"{described.name}{tuple(parameters)}"
            for name, values in data.items():
                for nan in ("skip", "propagate"):
                    lines.append(line(f"{label} {name} {nan} float64",
                                      function(values, *parameters, nan=nan)))
                    lines.append(line(f"{label} {name} {nan} float32",
                                      function(values.astype(np.float32), *parameters, nan=nan)))
            for nan in ("skip", "propagate"):
                lines.append(line(f"{label} many {nan}",
                                  function(rows, *parameters, nan=nan, workers=4)))
        first = described.parameters[0]
        # The typical value and its double, or its half where the double lies above the domain
        # (gamma's 0.8).
        other = first.type(described.typical[0] * 2)
        if first.domain[1] is not None and other > first.domain[1]:
            other = first.type(described.typical[0] / 2)
        grid = [described.typical[0], other]
        lines.append(line(f"{described.name} grid {first.name}={grid}",
                          function(rows, grid, *described.typical[1:], workers=4)))
        bank = sf.stream.banks()[described.export + "Bank"](*described.typical, symbols=range(len(rows)))
        ticks = [bank.update(rows[:, t]) for t in range(rows.shape[1])]
        lines.append(line(f"{described.name} bank", np.stack(ticks)))
        stream = sf.stream.classes()[described.export](*described.typical)
        lines.append(line(f"{described.name} stream",
                          [stream.update(float(x)) for x in data["gaps"]]))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
