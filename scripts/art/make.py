#!/usr/bin/env python3
"""Writes the SVG source of every picture under assets/art/<group>/, sized
by assets/manifest.json. Run it after changing a drawing here; the written
SVGs are committed, and the build renders them."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
REPO = os.path.dirname(os.path.dirname(HERE))
ART = os.path.join(REPO, "assets", "art")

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


def main():
    with open(os.path.join(REPO, "assets", "manifest.json"), encoding="utf-8") as f:
        images = json.load(f)["images"]

    def size(name):
        e = images[name + ".png"]
        return e["w"], e["h"]

    only = set(sys.argv[1:])
    for g in GROUPS:
        if not only or g.__name__ in only:
            g.build(ART, size)


if __name__ == "__main__":
    main()
