# Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
"""The filters, for the tests and the benchmark."""

FILTERS = [
    ('band_pass', 'BandPass', 'none', [('hp_period', 'int', 48, (1, None)), ('lp_period', 'int', 10, (1, None))]),
    ('cybernetic_oscillator', 'CyberneticOscillator', 'all-when-scale-zero', [('hp_period', 'int', 48, (1, None)), ('lp_period', 'int', 10, (1, None))]),
    ('high_pass', 'HighPass', 'none', [('period', 'int', 20, (1, None))]),
    ('laguerre_filter', 'LaguerreFilter', 'first', [('gamma', 'float', 0.8, (0, 1)), ('period', 'int', 20, (1, None))]),
    ('laguerre_oscillator', 'LaguerreOscillator', 'all-when-scale-zero', [('gamma', 'float', 0.8, (0, 1)), ('period', 'int', 20, (1, None))]),
    ('one_euro_filter', 'OneEuroFilter', 'first', [('min_period', 'int', 10, (0, None)), ('beta', 'float', 0.5, (0, None))]),
    ('super_smoother', 'SuperSmoother', 'none', [('period', 'int', 20, (1, None))]),
    ('ultimate_smoother', 'UltimateSmoother', 'none', [('period', 'int', 20, (1, None))]),
]
