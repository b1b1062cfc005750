#!/usr/bin/env python3
"""Writes the SVG source of every picture under assets/art/<group>/, sized
by assets/manifest.json. Run it after changing a drawing here; the written
SVGs are committed, and the build renders them.

    scripts/art/make.py [NAME...] [--assets DIR] [--manifest FILE]

A NAME picks the pictures of a module here, of a group (a folder under
assets/art/) or one picture; none picks all. `--assets` writes into another
folder laid out as assets/ (art/, icon/), as the test that regenerating
changes nothing does.

A new picture: its size in the manifest, and one function in a module here
marked `@picture("name", group="folder")`; every module beside this script
is read."""
import argparse
import importlib
import json
import os
import pkgutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
REPO = os.path.dirname(os.path.dirname(HERE))

from picture import ArtError, collect, render, write  # noqa: E402


def shown(path):
    """A path as a developer reads it: from the repository's root when inside it."""
    rel = os.path.relpath(os.path.abspath(path), REPO)
    return path if rel.startswith("..") else rel


def modules():
    names = sorted(m.name for m in pkgutil.iter_modules([HERE]) if m.name != "make")
    return [importlib.import_module(n) for n in names]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("names", nargs="*", metavar="NAME", help="a module here, a group or a picture (default: all)")
    ap.add_argument("--assets", metavar="DIR", default=os.path.join(REPO, "assets"),
                    help="the folder to write art/ and icon/ into (default: the repository's assets/)")
    ap.add_argument("--manifest", metavar="FILE", default=os.path.join(REPO, "assets", "manifest.json"),
                    help="where the sizes come from (default: assets/manifest.json)")
    args = ap.parse_args(argv)
    with open(args.manifest, encoding="utf-8") as f:
        images = json.load(f)["images"]

    def size_of(entry):
        e = images.get(entry.mark.name + ".png")
        if e is None:
            raise ArtError(f'picture "{entry.mark.name}" ({entry.module.__name__}.py) has no entry '
                           f'"{entry.mark.name}.png" in {shown(args.manifest)}: give it its size there')
        return e["w"], e["h"]

    entries = collect(modules())
    keys = lambda e: (e.module.__name__, e.mark.group, e.mark.name)
    unknown = sorted(set(args.names) - {k for e in entries for k in keys(e)})
    if unknown:
        raise ArtError(f"no module, group or picture named {', '.join(unknown)}")
    picked = [e for e in entries if not args.names or set(keys(e)) & set(args.names)]
    # Every picture is drawn before any is written: a fault leaves no half-done run.
    files = [(os.path.join(args.assets, e.mark.out), render(e, size_of)) for e in picked]
    for path, text in files:
        write(path, text)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except ArtError as e:
        sys.exit(f"make.py: {e}")
