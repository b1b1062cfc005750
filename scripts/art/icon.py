"""The game's icon: Mofu's face on a butter tile."""
import os

from kit import *
from cat import face


def build(root, size):
    s = 512
    body = [rect(16, 16, 480, 480, 110, BUTTER, INK, 16)]
    body.append(path("M40,360 Q256,300 472,360 L472,380 Q472,480 380,480 L132,480 Q40,480 40,380 Z", "#FFD98A", None, 0))
    body.append(face(256, 290, 150, 16, "open", "closed"))
    body.append(poly(star(418, 104, 40, 16), WHITE, INK, 8))
    p = os.path.join(os.path.dirname(root), "icon", "mofutama.svg")
    text = svg(s, s, "\n".join(body), "mofutama")
    os.makedirs(os.path.dirname(p), exist_ok=True)
    if not os.path.exists(p) or open(p, encoding="utf-8").read() != text:
        with open(p, "w", encoding="utf-8") as f:
            f.write(text)
