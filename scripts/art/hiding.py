"""The hiding places the cat slips under: seen from the front and a little
above, feet on the bottom of the box, outline 4 (they are small pictures
shown 1.2 to 2.4 times larger)."""
import math

from kit import (BUTTER, CARDBOARD, CORAL, EYE, INK, LEAF, MINT, SAKURA, SKY, WHITE, circle,
                 ellipse, heart_path, line, path, poly, rect, shade, soft_shadow)
from picture import picture

SW = 4


def danbo(w, h):
    """A cardboard box, flaps open."""
    c, d = CARDBOARD, shade(CARDBOARD, 0.82)
    out = [soft_shadow(w / 2, h - 5, w * 0.44, 5)]
    out.append(poly([(8, 30), (w - 8, 30), (w - 12, h - 6), (12, h - 6)], c, INK, SW))
    out.append(poly([(8, 30), (w / 2, 40), (w - 8, 30), (w / 2, 22)], shade(c, 0.6), INK, SW))
    out.append(poly([(8, 30), (2, 14), (w / 2 - 6, 8), (w / 2, 22)], d, INK, SW))
    out.append(poly([(w - 8, 30), (w - 2, 14), (w / 2 + 6, 8), (w / 2, 22)], d, INK, SW))
    out.append(rect(w / 2 - 9, 38, 18, h - 46, 0, "#E9CFA0", None, 0, ' opacity="0.8"'))
    out.append(path(f"M{w * 0.3:g},{h * 0.68:g} q6,-6 12,0 M{w * 0.58:g},{h * 0.68:g} q6,-6 12,0", "none", shade(c, 0.6), 3))
    out.append(path(f"M{w * 0.42:g},{h * 0.8:g} q{w * 0.08:g},6 {w * 0.16:g},0", "none", shade(c, 0.6), 3))
    return "\n".join(out)


@picture("kuma", group="hiding")
def kuma(pic):
    """A big sitting teddy bear."""
    w, h = pic.w, pic.h
    f, d = "#D9A877", "#C08C5C"
    out = [soft_shadow(w / 2, h - 5, w * 0.42, 5)]
    for s in (-1, 1):
        out.append(circle(w / 2 + s * 28, 18, 12, f, INK, SW) + circle(w / 2 + s * 28, 18, 6, d, None, 0))
    out.append(ellipse(w / 2, h - 32, 38, 30, f, INK, SW))
    out.append(ellipse(w / 2, h - 28, 20, 18, "#F3D9B8", None, 0))
    for s in (-1, 1):
        out.append(ellipse(w / 2 + s * 30, h - 12, 14, 10, f, INK, SW) + ellipse(w / 2 + s * 30, h - 12, 7, 5, "#F3D9B8", None, 0))
        out.append(ellipse(w / 2 + s * 38, h - 42, 10, 16, f, INK, SW))
    out.append(circle(w / 2, 40, 30, f, INK, SW))
    out.append(ellipse(w / 2, 50, 13, 10, "#F3D9B8", INK, 2.5))
    out.append(ellipse(w / 2, 46, 4.5, 3.5, EYE, None, 0))
    for s in (-1, 1):
        out.append(circle(w / 2 + s * 12, 36, 3.6, EYE, None, 0))
    out.append(path(f"M{w / 2 - 14:g},{h - 62:g} l14,8 l14,-8 l0,10 l-14,-4 l-14,4 z", CORAL, INK, 2.5))
    return "\n".join(out)


@picture("nekoBed", group="hiding")
def neko_bed(pic):
    """A round cat bed with a soft rim."""
    w, h = pic.w, pic.h
    out = [soft_shadow(w / 2, h - 4, w * 0.46, 5)]
    out.append(ellipse(w / 2, h * 0.6, w / 2 - 4, h * 0.36, "#8FB3D9", INK, SW))
    out.append(ellipse(w / 2, h * 0.5, w / 2 - 14, h * 0.22, "#F5F0E6", INK, 3))
    out.append(ellipse(w / 2, h * 0.54, w / 2 - 24, h * 0.13, "#E8DFCF", None, 0))
    out.append(path(f"M14,{h * 0.62:g} Q{w / 2:g},{h * 0.98:g} {w - 14:g},{h * 0.62:g}", "none", shade("#8FB3D9", 0.82), 4))
    for x in (30, 55, 80):
        out.append(path(heart_path(x, h * 0.8, 9), WHITE, None, 0, ' opacity="0.8"'))
    return "\n".join(out)


@picture("kussyonHiraOrange", group="hiding", fill="#FFB36B")
def flat_cushion(pic, fill):
    """A square floor cushion, seen from above at an angle."""
    w, h = pic.w, pic.h
    out = [soft_shadow(w / 2, h - 5, w * 0.46, 5)]
    out.append(path(f"M10,18 Q{w / 2:g},8 {w - 10:g},18 Q{w - 2:g},{h / 2:g} {w - 10:g},{h - 12:g} Q{w / 2:g},{h - 2:g} 10,{h - 12:g} Q2,{h / 2:g} 10,18 Z",
                    fill, INK, SW))
    out.append(path(f"M18,{h - 16:g} Q{w / 2:g},{h - 8:g} {w - 18:g},{h - 16:g}", "none", shade(fill, 0.82), 4))
    out.append(circle(w / 2, h / 2 - 2, 5, shade(fill, 0.8), INK, 2.5))
    for x, y in ((12, 19), (w - 12, 19), (12, h - 13), (w - 12, h - 13)):
        out.append(circle(x, y, 5, shade(fill, 0.8), INK, 2.5))
    return "\n".join(out)


def round_cushion(w, h, fill, pattern):
    out = [soft_shadow(w / 2, h - 6, w * 0.44, 6)]
    out.append(ellipse(w / 2, h / 2 + 6, w / 2 - 5, h / 2 - 12, shade(fill, 0.84), INK, SW))
    out.append(ellipse(w / 2, h / 2, w / 2 - 5, h / 2 - 14, fill, INK, SW))
    for a in range(8):
        ang = a * math.pi / 4
        out.append(line(w / 2 + 10 * math.cos(ang), h / 2 + 8 * math.sin(ang), w / 2 + (w / 2 - 14) * math.cos(ang),
                        h / 2 + (h / 2 - 22) * math.sin(ang), shade(fill, 0.86), 2.5))
    out.append(circle(w / 2, h / 2, 7, pattern, INK, 2.5))
    return "\n".join(out)


@picture("pett", group="hiding")
def pett(pic):
    """A pet carrier with a barred door."""
    w, h = pic.w, pic.h
    f = "#F2A6A0"
    out = [soft_shadow(w / 2, h - 5, w * 0.44, 5)]
    out.append(path(f"M{w / 2 - 16:g},24 Q{w / 2:g},4 {w / 2 + 16:g},24", "none", INK, 9))
    out.append(path(f"M{w / 2 - 16:g},24 Q{w / 2:g},4 {w / 2 + 16:g},24", "none", "#9FB5C9", 4))
    out.append(rect(6, 24, w - 12, h - 32, 18, f, INK, SW))
    out.append(rect(20, 40, w - 40, h - 58, 12, "#5B4C5A", INK, 3))
    for x in range(28, w - 22, 9):
        out.append(line(x, 42, x, h - 20, "#E6E9EE", 3))
    out.append(rect(6, h - 20, w - 12, 10, 5, shade(f, 0.8), INK, 3))
    return "\n".join(out)


@picture("gomibako", group="hiding")
def gomibako(pic):
    """A pedal bin with a round lid."""
    w, h = pic.w, pic.h
    f = MINT
    out = [soft_shadow(w / 2, h - 4, w * 0.42, 5)]
    out.append(path(f"M12,30 L{w - 12:g},30 L{w - 18:g},{h - 8:g} L18,{h - 8:g} Z", f, INK, SW))
    for x in (28, 40, 52):
        out.append(line(x, 40, x + (x - 40) * 0.1, h - 18, shade(f, 0.84), 3))
    out.append(path(f"M6,30 Q{w / 2:g},2 {w - 6:g},30 Z", shade(f, 0.9), INK, SW))
    out.append(circle(w / 2, 12, 5, WHITE, INK, 3))
    out.append(rect(w / 2 - 10, h - 14, 20, 8, 3, "#9FB5C9", INK, 2.5))
    return "\n".join(out)


@picture("planter", group="hiding")
def planter(pic):
    """A long planter of tulips."""
    w, h = pic.w, pic.h
    out = [soft_shadow(w / 2, h - 4, w * 0.46, 5)]
    for x, c, hh in ((22, CORAL, 18), (40, BUTTER, 10), (60, SAKURA, 16), (78, CORAL, 12)):
        out.append(line(x, 56, x, hh + 12, shade(LEAF, 0.8), 4))
        out.append(ellipse(x - 7, 48, 5, 10, LEAF, INK, 2.4, f' transform="rotate(-30 {x - 7} 48)"'))
        out.append(path(f"M{x - 8:g},{hh + 12:g} l0,-12 l5,6 l3,-8 l3,8 l5,-6 l0,12 q-8,8 -16,0 z", c, INK, 2.5))
    out.append(path(f"M6,50 L{w - 6:g},50 L{w - 14:g},{h - 6:g} L14,{h - 6:g} Z", "#E39A6E", INK, SW))
    out.append(rect(4, 46, w - 8, 12, 4, "#EFB08A", INK, 3))
    return "\n".join(out)


@picture("hosepipe", group="hiding")
def hosepipe(pic):
    """A garden hose coiled on its reel."""
    w, h = pic.w, pic.h
    g = "#7CC49A"
    out = [soft_shadow(w / 2, h - 4, w * 0.42, 4)]
    out.append(rect(10, h - 16, w - 20, 10, 4, "#F0C36A", INK, 3))
    out.append(circle(w / 2, h / 2 - 2, 28, g, INK, SW))
    for r in (22, 16, 10):
        out.append(circle(w / 2, h / 2 - 2, r, "none", shade(g, 0.8), 3))
    out.append(circle(w / 2, h / 2 - 2, 5, "#F0C36A", INK, 3))
    out.append(path(f"M{w / 2 + 26:g},{h / 2 + 6:g} q12,8 6,22 q-4,6 -12,4", "none", INK, 9))
    out.append(path(f"M{w / 2 + 26:g},{h / 2 + 6:g} q12,8 6,22 q-4,6 -12,4", "none", g, 5))
    return "\n".join(out)


@picture("bucket", group="hiding")
def bucket(pic):
    w, h = pic.w, pic.h
    f = SKY
    out = [soft_shadow(w / 2, h - 5, w * 0.42, 5)]
    out.append(path(f"M20,40 Q{w / 2:g},-6 {w - 20:g},40", "none", INK, 7))
    out.append(path(f"M20,40 Q{w / 2:g},-6 {w - 20:g},40", "none", "#E6E9EE", 3))
    out.append(path(f"M12,40 L{w - 12:g},40 L{w - 22:g},{h - 8:g} L22,{h - 8:g} Z", f, INK, SW))
    out.append(ellipse(w / 2, 40, w / 2 - 12, 8, shade(f, 0.75), INK, SW))
    out.append(rect(16, 58, w - 32, 8, 3, WHITE, None, 0, ' opacity="0.6"'))
    out.append(path(f"M{w - 34:g},52 l-6,{h - 70:g}", "none", WHITE, 5, ' opacity="0.6"'))
    return "\n".join(out)


@picture("beachball", group="hiding")
def beachball(pic):
    w, h = pic.w, pic.h
    cx, cy, r = w / 2, h / 2 - 2, w / 2 - 8
    out = [soft_shadow(cx, h - 6, w * 0.36, 5)]
    out.append(circle(cx, cy, r, WHITE, INK, SW))
    cols = [CORAL, BUTTER, SKY]
    for i in range(3):
        a0 = math.radians(-90 + i * 120)
        a1 = math.radians(-30 + i * 120)
        p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
        p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
        out.append(path(f"M{cx:g},{cy:g} L{p0[0]:g},{p0[1]:g} A{r:g},{r:g} 0 0 1 {p1[0]:g},{p1[1]:g} Z", cols[i], None, 0))
    out.append(circle(cx, cy, r, "none", INK, SW))
    out.append(circle(cx, cy, 8, WHITE, INK, 3))
    out.append(ellipse(cx - r * 0.45, cy - r * 0.5, 9, 5, WHITE, None, 0, f' opacity="0.8" transform="rotate(-35 {cx - r * 0.45:g} {cy - r * 0.5:g})"'))
    return "\n".join(out)


@picture("danbo", group="hiding")
def danbo_picture(pic):
    return danbo(pic.w, pic.h)


@picture("kussyonMaruYellow", group="hiding", fill="#FFE08A", pattern=CORAL)
@picture("kussyonMaruBague", group="hiding", fill="#E8D5B9", pattern="#B98E63")
def round_cushion_picture(pic, fill, pattern):
    return round_cushion(pic.w, pic.h, fill, pattern)


def kussyonMaru():
    """The yellow round cushion as the how-to pages show it."""
    return round_cushion(100, 100, "#FFE08A", CORAL)
