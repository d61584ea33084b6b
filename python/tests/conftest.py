import os
import sys
from pathlib import Path

# The package from this checkout, whatever is installed; with SERIESFILTERS_TEST_INSTALLED set,
# the installed copy instead.
if not os.environ.get("SERIESFILTERS_TEST_INSTALLED"):
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
