"""The suite runs against the package that Python imports: the staged one in the build tree
(ctest sets PYTHONPATH=<build>/python) or an installed one."""

import importlib.util

import pytest

if importlib.util.find_spec("seriesfilters") is None:
    raise pytest.UsageError("seriesfilters is not importable: run the suite through ctest, or "
                            "with PYTHONPATH=<build>/python, or after pip install ./python")
