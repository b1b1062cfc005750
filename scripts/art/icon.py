"""The game's icon: Mofu's face on a butter tile."""
from kit import (BUTTER, INK, WHITE, path, poly, rect, star)
from cat import face
from picture import picture


@picture("mofutama", group="icon", out="icon/mofutama.svg", size=(512, 512), title="mofutama")
def icon(pic):
    body = [rect(16, 16, 480, 480, 110, BUTTER, INK, 16)]
    body.append(path("M40,360 Q256,300 472,360 L472,380 Q472,480 380,480 L132,480 Q40,480 40,380 Z", "#FFD98A", None, 0))
    body.append(face(256, 290, 150, 16, "open", "closed"))
    body.append(poly(star(418, 104, 40, 16), WHITE, INK, 8))
    return "\n".join(body)
