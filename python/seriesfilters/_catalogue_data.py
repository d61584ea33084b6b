# Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
"""The catalogue of the library's exports in Python's names, in the order of every
listing (by name). seriesfilters._catalogue makes its Filter and Parameter entries from it.

Each filter: its Python name, the export's C name, its frozen ordinal (an ABI field only), its
summary, the output elements it may leave unwritten, whether it is linear, and its parameters
in the order of the export's arguments: Python name, C name, type, typical value, domain and
sensible range ((low, high), None where unbounded) and summary."""

FILTERS = (
    {"name": "band_pass", "export": "BandPass", "ordinal": 1,
     "summary": "high_pass with hp_period, then super_smoother with lp_period: the cycles between "
                "the two periods.",
     "unwritten": "none", "linear": True,
     "parameters": (
         {"name": "hp_period", "c_name": "hpPeriod", "type": int, "typical": 48,
          "domain": (1, None), "sensible": (2, None),
          "summary": "The high-pass period in bars: slower swings are removed (typically 48)."},
         {"name": "lp_period", "c_name": "lpPeriod", "type": int, "typical": 10,
          "domain": (1, None), "sensible": (2, None),
          "summary": "The low-pass (super_smoother) period in bars: faster swings are smoothed "
                     "away (typically 10)."},
     )},
    {"name": "cybernetic_oscillator", "export": "CyberneticOscillator", "ordinal": 2,
     "summary": "band_pass divided by its root mean square over the first 100 elements.",
     "unwritten": "all-when-scale-zero", "linear": False,
     "parameters": (
         {"name": "hp_period", "c_name": "hpPeriod", "type": int, "typical": 48,
          "domain": (1, None), "sensible": (2, None),
          "summary": "The high-pass period in bars: slower swings are removed (typically 48)."},
         {"name": "lp_period", "c_name": "lpPeriod", "type": int, "typical": 10,
          "domain": (1, None), "sensible": (2, None),
          "summary": "The low-pass (super_smoother) period in bars: faster swings are smoothed "
                     "away (typically 10)."},
     )},
    {"name": "high_pass", "export": "HighPass", "ordinal": 3,
     "summary": "Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 "
                "are 0.",
     "unwritten": "none", "linear": True,
     "parameters": (
         {"name": "period", "c_name": "period", "type": int, "typical": 20,
          "domain": (1, None), "sensible": (2, None),
          "summary": "The cutoff period in bars (typically 10 to 50)."},
     )},
    {"name": "laguerre_filter", "export": "LaguerreFilter", "ordinal": 4,
     "summary": "ultimate_smoother, then a five-stage Laguerre smoother with feedback gamma.",
     "unwritten": "first", "linear": True,
     "parameters": (
         {"name": "gamma", "c_name": "gamma", "type": float, "typical": 0.8,
          "domain": (0.0, 1.0), "sensible": (0, 1),
          "summary": "The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8)."},
         {"name": "period", "c_name": "period", "type": int, "typical": 20,
          "domain": (1, None), "sensible": (2, None),
          "summary": "The ultimate_smoother period in bars that feeds the Laguerre stages."},
     )},
    {"name": "laguerre_oscillator", "export": "LaguerreOscillator", "ordinal": 5,
     "summary": "ultimate_smoother minus one Laguerre stage of itself, over its root mean square.",
     "unwritten": "all-when-scale-zero", "linear": False,
     "parameters": (
         {"name": "gamma", "c_name": "gamma", "type": float, "typical": 0.8,
          "domain": (0.0, 1.0), "sensible": (0, 1),
          "summary": "The Laguerre feedback, from 0 to 1 (typically 0.5 to 0.8)."},
         {"name": "period", "c_name": "period", "type": int, "typical": 20,
          "domain": (1, None), "sensible": (2, None),
          "summary": "The ultimate_smoother period in bars that feeds the Laguerre stage."},
     )},
    {"name": "one_euro_filter", "export": "OneEuroFilter", "ordinal": 6,
     "summary": "Adaptive exponential average whose period, min_period plus beta times the size "
                "of the smoothed change, grows as the series moves.",
     "unwritten": "first", "linear": False,
     "parameters": (
         {"name": "min_period", "c_name": "minPeriod", "type": int, "typical": 10,
          "domain": (0, None), "sensible": (1, None),
          "summary": "The smallest smoothing period in bars, when the series is still."},
         {"name": "beta", "c_name": "beta", "type": float, "typical": 0.5,
          "domain": (0.0, None), "sensible": (0, None),
          "summary": "How fast the period grows with the smoothed change (typically 0 to 1)."},
     )},
    {"name": "super_smoother", "export": "SuperSmoother", "ordinal": 7,
     "summary": "Two-pole low-pass filter; elements 0 and 1 are copies of the input.",
     "unwritten": "none", "linear": True,
     "parameters": (
         {"name": "period", "c_name": "period", "type": int, "typical": 20,
          "domain": (1, None), "sensible": (2, None),
          "summary": "The cutoff period in bars (typically 10 to 50)."},
     )},
    {"name": "ultimate_smoother", "export": "UltimateSmoother", "ordinal": 8,
     "summary": "Two-pole low-lag smoother; elements 0 to 3 are copies of the input.",
     "unwritten": "none", "linear": True,
     "parameters": (
         {"name": "period", "c_name": "period", "type": int, "typical": 20,
          "domain": (1, None), "sensible": (2, None),
          "summary": "The cutoff period in bars (typically 10 to 50)."},
     )},
)

# The linear filters, whose gain and delay a frequency response describes.
LINEAR = ("band_pass", "high_pass", "laguerre_filter", "super_smoother", "ultimate_smoother")
