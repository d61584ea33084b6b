"""The plot script runs against the real library and writes its images."""

import subprocess
import sys
from pathlib import Path

import pytest

pytest.importorskip("matplotlib")

from support import CATALOGUE, python_environment  # noqa: E402

SCRIPT = Path(__file__).resolve().parents[1] / "tools" / "plot_filters.py"
IMAGES = ["filters_on_prices.png", "oscillators.png", "oscillator_start.png"]


def test_plot_script_writes_non_empty_images(tmp_path):
    run = subprocess.run([sys.executable, str(SCRIPT), "--output", str(tmp_path)],
                         capture_output=True, text=True, env=python_environment())
    assert run.returncode == 0, run.stderr
    # The response pictures, one per family of linear filters, named after their filters: each
    # linear filter of the catalogue in exactly one of them.
    responses = sorted(image.name for image in tmp_path.glob("response_*.png"))
    shown = [f.snake for f in CATALOGUE.linear for name in responses
             if f"_{f.snake}_" in name.replace("response_", "_").replace(".png", "_")]
    assert sorted(shown) == sorted(f.snake for f in CATALOGUE.linear), responses
    for name in IMAGES + responses:
        image = tmp_path / name
        assert image.stat().st_size > 10_000, name
        assert image.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n", name


def test_plot_script_reports_a_missing_column(tmp_path):
    run = subprocess.run([sys.executable, str(SCRIPT), "--output", str(tmp_path),
                          "--column", "Nikkei"], capture_output=True, text=True,
                         env=python_environment())
    assert run.returncode != 0
    assert "no column 'Nikkei'" in run.stderr
