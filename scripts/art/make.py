#!/usr/bin/env python3
"""Writes the SVG source of every picture under assets/art/<group>/, sized
by assets/manifest.json. Run it after changing a drawing here; the written
SVGs are committed, and the build renders them.

    scripts/art/make.py [MODULE...] [--assets DIR] [--manifest FILE]

`--assets` writes into another folder laid out as assets/ (art/, icon/), as
the test that regenerating changes nothing does."""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
REPO = os.path.dirname(os.path.dirname(HERE))

import food  # noqa: E402
import icon  # noqa: E402
import ui  # noqa: E402
import backdrops  # noqa: E402
import hiding  # noqa: E402
import story  # noqa: E402
import diary  # noqa: E402
import store  # noqa: E402
import howto  # noqa: E402

GROUPS = [food, icon, ui, backdrops, hiding, story, diary, store, howto]


class ArtError(Exception):
    pass


def shown(path):
    """A path as a developer reads it: from the repository's root when inside it."""
    rel = os.path.relpath(os.path.abspath(path), REPO)
    return path if rel.startswith("..") else rel


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("modules", nargs="*", metavar="MODULE")
    ap.add_argument("--assets", default=os.path.join(REPO, "assets"))
    ap.add_argument("--manifest", default=os.path.join(REPO, "assets", "manifest.json"))
    args = ap.parse_args(argv)
    with open(args.manifest, encoding="utf-8") as f:
        images = json.load(f)["images"]

    def size(name):
        e = images.get(name + ".png")
        if e is None:
            raise ArtError(f'picture "{name}" has no entry "{name}.png" in {shown(args.manifest)}')
        return e["w"], e["h"]

    known = {g.__name__ for g in GROUPS}
    unknown = sorted(set(args.modules) - known)
    if unknown:
        raise ArtError(f"no such module: {', '.join(unknown)} (there are {', '.join(sorted(known))})")
    for g in GROUPS:
        if not args.modules or g.__name__ in args.modules:
            g.build(os.path.join(args.assets, "art"), size)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except ArtError as e:
        sys.exit(f"make.py: {e}")
