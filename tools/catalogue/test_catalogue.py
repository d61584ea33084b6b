"""The generator refuses a faulty catalogue, naming the fault, and keeps released ordinals."""

from __future__ import annotations

import copy
import json
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import catalogue as model  # noqa: E402
import expand  # noqa: E402

CATALOGUE = json.loads(model.CATALOGUE_FILE.read_text())
LOCK = model.LOCK_FILE.read_text()


def edited(change):
    data = copy.deepcopy(CATALOGUE)
    change(data)
    return data


def entry(data, name):
    return next(f for f in data["filters"] if f["name"] == name)


def ninth(data):
    """A new export, after the released ones."""
    data["filters"].append({
        "ordinal": len(data["filters"]) + 1, "name": "TrialAverage", "stage": "two_pole.h", "unwritten": "none",
        "linear": True, "summary": "An exponential average.",
        "parameters": [{"name": "period", "type": "int32", "typical": 20, "domain": [1, None],
                        "sensible": [2, None], "summary": "The period in bars."}]})


class GeneratorTest(unittest.TestCase):
    def load(self, data, lock=LOCK):
        with tempfile.TemporaryDirectory() as directory:
            catalogue_file, lock_file = Path(directory, "c.json"), Path(directory, "o.lock")
            catalogue_file.write_text(json.dumps(data))
            lock_file.write_text(lock)
            return model.load(catalogue_file, lock_file)

    def test_refuses_faults(self):
        cases = {
            "released ordinal moved": (
                lambda d: (entry(d, "HighPass").update(ordinal=9)), "ordinal"),
            "released export dropped": (
                lambda d: d["filters"].remove(entry(d, "HighPass")), "ordinal"),
            "two exports swap ordinals": (
                lambda d: (entry(d, "HighPass").update(ordinal=7),
                           entry(d, "SuperSmoother").update(ordinal=3)), "released as"),
            "new export skips an ordinal": (
                lambda d: (ninth(d), d["filters"][-1].update(ordinal=len(d["filters"]) + 1)),
                "no gap"),
            "name not CamelCase": (
                lambda d: entry(d, "HighPass").update(name="high_pass"), "CamelCase"),
            "parameter type": (
                lambda d: entry(d, "HighPass")["parameters"][0].update(type="int64"), "int32"),
            "typical outside domain": (
                lambda d: entry(d, "HighPass")["parameters"][0].update(typical=0), "typical"),
            "fractional period bound": (
                lambda d: entry(d, "HighPass")["parameters"][0].update(domain=[1.5, None]),
                "whole"),
            "one name, two types": (
                lambda d: entry(d, "HighPass")["parameters"][0].update(
                    name="gamma", typical=0.5, domain=[0, 1], sensible=[0, 1]), "gamma"),
            "unknown stage": (
                lambda d: entry(d, "HighPass").update(stage="nowhere.h"), "stage"),
            "unknown field": (lambda d: entry(d, "HighPass").update(colour="red"), "unknown"),
            "unwritten": (lambda d: entry(d, "HighPass").update(unwritten="some"), "unwritten"),
        }
        for case, (change, words) in cases.items():
            with self.subTest(case):
                with self.assertRaises(model.CatalogueError) as caught:
                    self.load(edited(change))
                self.assertIn(words, str(caught.exception))

    def test_new_export_takes_next_ordinal_and_lists_by_name(self):
        catalogue = self.load(edited(ninth))
        names = [f.name for f in catalogue.filters]
        self.assertEqual(names, sorted(names))
        last = catalogue.by_ordinal[-1]
        self.assertEqual(last.name, "TrialAverage")
        self.assertIn(f"{last.ordinal} TrialAverage", model.lock_text(catalogue))
        self.assertIn("TrialAverageStreamInit", catalogue.companion_names())

    def test_blocks_need_their_markers(self):
        text = "a\n// BEGIN GENERATED one\nold\n// END GENERATED one\nb\n"
        self.assertEqual(expand.replace_blocks("f", text, {"one": "new\n"}),
                         "a\n// BEGIN GENERATED one\nnew\n// END GENERATED one\nb\n")
        faults = {
            "no END": ("// BEGIN GENERATED one\nold\n", {"one": ""}),
            "unknown block": ("// BEGIN GENERATED two\n// END GENERATED two\n", {"one": ""}),
            "block missing": ("nothing\n", {"one": ""}),
        }
        for case, (faulty, blocks) in faults.items():
            with self.subTest(case), self.assertRaises(SystemExit):
                expand.replace_blocks("f", faulty, blocks)


if __name__ == "__main__":
    unittest.main()
