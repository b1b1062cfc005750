"""Mofu as the story and help pages show it: round, butter-white, chibi.
(The cat's own animated parts are drawn with the armature.)"""
from kit import (BLUSH, BUTTER, CORAL, EYE, FUR, FUR_SHADOW, INK, PINK, WHITE, circle, ellipse,
                 path, poly, soft_shadow, star)


def face(cx, cy, r, sw=6, eyes="open", mouth="closed", blush=True):
    """A head of radius `r` centred on (cx, cy): ears, eyes, ω mouth."""
    out = []
    ear = lambda s: poly([(cx + s * r * 0.92, cy - r * 0.18), (cx + s * r * 0.78, cy - r * 1.12),
                          (cx + s * r * 0.22, cy - r * 0.82)], FUR, INK, sw)
    inner = lambda s: poly([(cx + s * r * 0.74, cy - r * 0.38), (cx + s * r * 0.70, cy - r * 0.90),
                            (cx + s * r * 0.36, cy - r * 0.72)], PINK, None, 0)
    for s in (-1, 1):
        out.append(ear(s))
        out.append(inner(s))
    out.append(ellipse(cx, cy, r * 1.05, r * 0.9, FUR, INK, sw))
    out.append(path(f"M{cx - r * 0.75:g},{cy + r * 0.55:g} Q{cx:g},{cy + r * 0.95:g} {cx + r * 0.75:g},{cy + r * 0.55:g}",
                    "none", FUR_SHADOW, sw * 0.8))
    ex, ey, er = r * 0.42, cy + r * 0.02, r * 0.15
    for s in (-1, 1):
        x = cx + s * ex
        if eyes == "open":
            out.append(ellipse(x, ey, er, er * 1.2, EYE, None, 0))
            out.append(circle(x - er * 0.3, ey - er * 0.45, er * 0.38, WHITE, None, 0))
        elif eyes == "happy":
            out.append(path(f"M{x - er:g},{ey + er * 0.4:g} Q{x:g},{ey - er * 1.2:g} {x + er:g},{ey + er * 0.4:g}", "none", EYE, sw * 0.7))
        elif eyes == "closed":
            out.append(path(f"M{x - er:g},{ey:g} Q{x:g},{ey + er * 0.9:g} {x + er:g},{ey:g}", "none", EYE, sw * 0.7))
        elif eyes == "star":
            out.append(poly(star(x, ey, er * 1.4, er * 0.6), BUTTER, EYE, sw * 0.4))
        if blush:
            out.append(ellipse(cx + s * r * 0.68, cy + r * 0.32, r * 0.17, r * 0.1, BLUSH, None, 0))
    out.append(ellipse(cx, cy + r * 0.2, r * 0.08, r * 0.06, PINK, None, 0))
    mw = r * 0.14
    my = cy + r * 0.3
    if mouth == "open":
        out.append(path(f"M{cx - mw:g},{my:g} Q{cx:g},{my + mw * 2.4:g} {cx + mw:g},{my:g} Z", CORAL, INK, sw * 0.5))
    else:
        out.append(path(f"M{cx - mw * 2:g},{my:g} Q{cx - mw:g},{my + mw * 1.4:g} {cx:g},{my:g} Q{cx + mw:g},{my + mw * 1.4:g} {cx + mw * 2:g},{my:g}",
                        "none", INK, sw * 0.55))
    return "\n".join(out)


def sitting(cx, floor, r, sw=6, eyes="open", mouth="closed", tail=1, paws_up=False, extra_head=""):
    """The whole cat sitting on `floor`, head radius `r` (the head is as wide
    as the body). `tail` 1 curls to the right, -1 to the left."""
    out = [soft_shadow(cx, floor, r * 1.2, r * 0.16)]
    by = floor - r * 0.78
    t = tail
    out.append(path(f"M{cx + t * r * 0.8:g},{floor - r * 0.25:g} C{cx + t * r * 1.7:g},{floor - r * 0.2:g} "
                    f"{cx + t * r * 1.75:g},{floor - r * 1.1:g} {cx + t * r * 1.35:g},{floor - r * 1.3:g}",
                    "none", INK, r * 0.42 + sw))
    out.append(path(f"M{cx + t * r * 0.8:g},{floor - r * 0.25:g} C{cx + t * r * 1.7:g},{floor - r * 0.2:g} "
                    f"{cx + t * r * 1.75:g},{floor - r * 1.1:g} {cx + t * r * 1.35:g},{floor - r * 1.3:g}",
                    "none", FUR, r * 0.42))
    out.append(ellipse(cx, by, r * 0.95, r * 0.8, FUR, INK, sw))
    out.append(ellipse(cx, by + r * 0.2, r * 0.55, r * 0.45, FUR_SHADOW, None, 0))
    if paws_up:
        for s in (-1, 1):
            out.append(ellipse(cx + s * r * 0.95, by - r * 0.55, r * 0.24, r * 0.22, FUR, INK, sw))
    else:
        for s in (-1, 1):
            out.append(ellipse(cx + s * r * 0.35, floor - r * 0.12, r * 0.26, r * 0.18, FUR, INK, sw))
    out.append(face(cx, by - r * 1.2, r, sw, eyes, mouth))
    out.append(extra_head)
    return "\n".join(out)


def loaf(cx, floor, r, sw=6, eyes="closed"):
    """Curled up asleep: a round loaf with the tail around it."""
    out = [soft_shadow(cx, floor, r * 1.6, r * 0.18)]
    out.append(ellipse(cx, floor - r * 0.6, r * 1.5, r * 0.62, FUR, INK, sw))
    out.append(path(f"M{cx - r * 1.3:g},{floor - r * 0.1:g} Q{cx:g},{floor + r * 0.1:g} {cx + r * 1.2:g},{floor - r * 0.3:g}",
                    "none", INK, r * 0.3 + sw))
    out.append(path(f"M{cx - r * 1.3:g},{floor - r * 0.1:g} Q{cx:g},{floor + r * 0.1:g} {cx + r * 1.2:g},{floor - r * 0.3:g}",
                    "none", FUR, r * 0.3))
    out.append(face(cx - r * 0.75, floor - r * 0.95, r * 0.75, sw, eyes))
    return "\n".join(out)
