#!/usr/bin/env python3
"""scripts/art/make.py: running it over the committed sources changes no
committed SVG, and a picture missing from the manifest stops it with the
picture and the manifest named."""
import filecmp
import json
import os
import subprocess
import sys
import tempfile
import types
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MAKE = os.path.join(REPO, "scripts", "art", "make.py")
sys.path.insert(0, os.path.dirname(MAKE))
import picture as art  # noqa: E402
ASSETS = os.path.join(REPO, "assets")
# The cat's parts are drawn by hand, not by the generators.
HAND_DRAWN = (os.path.join("art", "cat") + os.sep,)


def make(*args):
    return subprocess.run([sys.executable, MAKE, *args], capture_output=True, text=True)


def svgs(root):
    found = set()
    for sub in ("art", "icon"):
        for d, _, files in os.walk(os.path.join(root, sub)):
            for f in files:
                if f.endswith(".svg"):
                    found.add(os.path.relpath(os.path.join(d, f), root))
    return found


class Regenerate(unittest.TestCase):
    def test_regenerating_changes_no_committed_svg(self):
        with tempfile.TemporaryDirectory() as out:
            r = make("--assets", out)
            self.assertEqual(r.returncode, 0, r.stderr)
            written = svgs(out)
            self.assertGreater(len(written), 50, "the generators wrote almost nothing")
            committed = {p for p in svgs(ASSETS) if not p.startswith(HAND_DRAWN)}
            differ = sorted(p for p in written & committed
                            if not filecmp.cmp(os.path.join(out, p), os.path.join(ASSETS, p), shallow=False))
            problems = ([f"differs: {p}" for p in differ]
                        + [f"not committed: {p}" for p in sorted(written - committed)]
                        + [f"no generator writes it: {p}" for p in sorted(committed - written)])
            self.assertEqual(problems, [], "run scripts/art/make.py and commit what it writes")


class ManifestFaults(unittest.TestCase):
    def test_missing_entry_names_the_picture_and_the_manifest(self):
        with open(os.path.join(ASSETS, "manifest.json"), encoding="utf-8") as f:
            manifest = json.load(f)
        del manifest["images"]["kuma.png"]
        with tempfile.TemporaryDirectory() as out:
            path = os.path.join(out, "lacking.json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump(manifest, f)
            r = make("hiding", "--assets", out, "--manifest", path)
            self.assertEqual(os.listdir(out), ["lacking.json"], "a stopped run wrote pictures")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn('"kuma"', r.stderr)
        self.assertIn(path, r.stderr)
        self.assertNotIn("Traceback", r.stderr)

    def test_unknown_module_is_named(self):
        with tempfile.TemporaryDirectory() as out:
            r = make("hidingg", "--assets", out)
            self.assertNotEqual(r.returncode, 0)
            self.assertIn("hidingg", r.stderr)
            self.assertEqual(os.listdir(out), [])


def module(name, **functions):
    m = types.ModuleType(name)
    for key, f in functions.items():
        f.__module__ = name
        setattr(m, key, f)
    return m


class Collect(unittest.TestCase):
    def test_stacked_pictures_each_get_their_params_in_written_order(self):
        @art.picture("a", group="g", tone=1)
        @art.picture("b", group="h", tone=2)
        def draw(pic, tone):
            return f"{pic.name} {pic.w}x{pic.h} {tone}"
        entries = art.collect([module("m", draw=draw)])
        self.assertEqual([(e.mark.name, e.mark.out) for e in entries], [("a", "art/g/a.svg"), ("b", "art/h/b.svg")])
        self.assertIn("<title>b.png</title>\nb 3x4 2\n", art.render(entries[1], lambda e: (3, 4)))

    def test_a_picture_drawn_twice_names_both_functions(self):
        one = art.picture("a", group="g")(lambda pic: "")
        two = art.picture("a", group="g")(lambda pic: "")
        with self.assertRaisesRegex(art.ArtError, r'"a".*m\.<lambda>.*n\.<lambda>'):
            art.collect([module("m", one=one), module("n", two=two)])

    def test_an_imported_drawing_is_not_counted_again(self):
        draw = art.picture("a", group="g")(lambda pic: "")
        m = module("m", draw=draw)
        n = types.ModuleType("n")
        n.draw = draw
        self.assertEqual(len(art.collect([m, n])), 1)


if __name__ == "__main__":
    unittest.main()
