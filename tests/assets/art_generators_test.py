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
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MAKE = os.path.join(REPO, "scripts", "art", "make.py")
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


if __name__ == "__main__":
    unittest.main()
