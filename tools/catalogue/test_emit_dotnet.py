"""The C# sources made from the catalogue: every export takes its place in listing order in each
file, a new one included, and a parameter the binding cannot name is refused, naming the export
and the parameter."""

from __future__ import annotations

import unittest

import emit_dotnet
from test_catalogue import GeneratorTest, edited, entry, ninth

# Where each file has an export's part.
ANCHORS = {
    f"{emit_dotnet.GENERATED}/Banks.g.cs": "public sealed class {}Bank ",
    f"{emit_dotnet.GENERATED}/Filters.g.cs": "public static float[] {}(",
    f"{emit_dotnet.GENERATED}/NativeMethods.g.cs": 'EntryPoint = "{}"',
    f"{emit_dotnet.GENERATED}/Streams.g.cs": "public sealed class {}Stream ",
    "README.md": "| `Filters.{}(input, ",
}


def texts(catalogue) -> dict[str, str]:
    return {output.path: output.text for output in emit_dotnet.outputs(catalogue)}


def renamed(name: str):
    def change(data):
        entry(data, "HighPass")["parameters"][0]["name"] = name
    return change


class DotnetEmitterTest(unittest.TestCase):
    load = GeneratorTest.load

    def test_exports_in_listing_order(self):
        catalogue = self.load(edited(ninth))
        names = [f.name for f in catalogue.filters]
        made = texts(catalogue)
        for path, anchor in ANCHORS.items():
            with self.subTest(path):
                text = made[path]
                places = [text.find(anchor.format(name)) for name in names]
                self.assertNotIn(-1, places)
                self.assertEqual(places, sorted(places))
        linear = made["docs/dotnet.md"]
        places = [linear.find(f.name) for f in catalogue.linear]
        self.assertNotIn(-1, places)
        self.assertEqual(places, sorted(places))

    def test_refuses_names_the_binding_cannot_take(self):
        def wide(data):
            entry(data, "HighPass")["parameters"][0]["domain"] = [1, 2**31]

        cases = {
            "a name the generated code uses": (renamed("count"), "parameter named 'count'"),
            "a plural the generated code uses": (renamed("symbol"), "named 'symbol'"),
            "a property that hides a member": (renamed("reset"), "hide"),
            "an int32 bound out of range": (wide, "not an int32"),
        }
        for case, (change, words) in cases.items():
            with self.subTest(case):
                catalogue = self.load(edited(change))
                with self.assertRaises(SystemExit) as caught:
                    texts(catalogue)
                self.assertIn("HighPass", str(caught.exception))
                self.assertIn(words, str(caught.exception))

    def test_a_keyword_takes_an_at(self):
        catalogue = self.load(edited(renamed("lock")))
        filters = texts(catalogue)[f"{emit_dotnet.GENERATED}/Filters.g.cs"]
        self.assertIn("float[] input, int @lock)", filters)
        self.assertIn('Domain.Check("lock", @lock, 1, null);', filters)


if __name__ == "__main__":
    unittest.main()
