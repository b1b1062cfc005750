"""The hiding places the cat slips under: seen from the front and a little
above, feet on the bottom of the box, outline 4 (they are small pictures
shown 1.2 to 2.4 times larger). Each reaches every edge of its box with its
outline: the trick under it is as large as the room lets the box be, and
whatever of the box a picture leaves empty shows the cat."""
import math

from kit import (BUTTER, CARDBOARD, CORAL, EYE, INK, LEAF, MINT, SAKURA, SKY, WHITE, circle,
                 ellipse, heart_path, line, path, poly, rect, shade, soft_shadow)
from picture import picture

SW = 4


def danbo(w, h):
    """A cardboard box, flaps open."""
    c, d = CARDBOARD, shade(CARDBOARD, 0.82)
    out = [soft_shadow(w / 2, h - 4, w * 0.46, 4)]
    out.append(poly([(8, 28), (w - 8, 28), (w - 11, h - 2), (11, h - 2)], c, INK, SW))
    out.append(poly([(8, 28), (w / 2, 38), (w - 8, 28), (w / 2, 20)], shade(c, 0.6), INK, SW))
    out.append(poly([(8, 28), (2, 11), (w / 2 - 6, 2), (w / 2, 20)], d, INK, SW))
    out.append(poly([(w - 8, 28), (w - 2, 11), (w / 2 + 6, 2), (w / 2, 20)], d, INK, SW))
    out.append(rect(w / 2 - 9, 36, 18, h - 40, 0, "#E9CFA0", None, 0, ' opacity="0.8"'))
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
        out.append(circle(w / 2 + s * 28, 14, 12, f, INK, SW) + circle(w / 2 + s * 28, 15, 6, d, None, 0))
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
    rim = "#8FB3D9"
    out = [ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, rim, INK, SW)]
    out.append(ellipse(w / 2, h * 0.4, w / 2 - 15, h * 0.22, "#F5F0E6", INK, 3))
    out.append(ellipse(w / 2, h * 0.44, w / 2 - 25, h * 0.13, "#E8DFCF", None, 0))
    out.append(path(f"M10,{h * 0.56:g} Q{w / 2:g},{h * 0.98:g} {w - 10:g},{h * 0.56:g}", "none", shade(rim, 0.82), 4))
    for x in (30, 55, 80):
        out.append(path(heart_path(x, h * 0.8 - (3 if x == 55 else 0), 9), WHITE, None, 0, ' opacity="0.8"'))
    return "\n".join(out)


@picture("kussyonHiraOrange", group="hiding", fill="#FFB36B")
def flat_cushion(pic, fill):
    """A square floor cushion, seen from above at an angle."""
    w, h = pic.w, pic.h
    out = [path(f"M9,9 Q{w / 2:g},-5 {w - 9:g},9 Q{w + 5:g},{h / 2:g} {w - 9:g},{h - 9:g} Q{w / 2:g},{h + 5:g} 9,{h - 9:g} Q-5,{h / 2:g} 9,9 Z",
                 fill, INK, SW)]
    out.append(path(f"M16,{h - 14:g} Q{w / 2:g},{h - 4:g} {w - 16:g},{h - 14:g}", "none", shade(fill, 0.82), 4))
    out.append(circle(w / 2, h / 2 - 1, 5, shade(fill, 0.8), INK, 2.5))
    for x, y in ((10, 10), (w - 10, 10), (10, h - 10), (w - 10, h - 10)):
        out.append(circle(x, y, 5, shade(fill, 0.8), INK, 2.5))
    return "\n".join(out)


def round_cushion(w, h, fill, pattern):
    cy = h / 2 - 5
    out = [ellipse(w / 2, h / 2 + 3, w / 2 - 2, h / 2 - 5, shade(fill, 0.84), INK, SW)]
    out.append(ellipse(w / 2, cy, w / 2 - 2, h / 2 - 7, fill, INK, SW))
    for a in range(8):
        ang = a * math.pi / 4
        out.append(line(w / 2 + 10 * math.cos(ang), cy + 9 * math.sin(ang), w / 2 + (w / 2 - 12) * math.cos(ang),
                        cy + (h / 2 - 16) * math.sin(ang), shade(fill, 0.86), 2.5))
    out.append(circle(w / 2, cy, 7, pattern, INK, 2.5))
    return "\n".join(out)


@picture("pett", group="hiding")
def pett(pic):
    """A pet carrier with a barred door."""
    w, h = pic.w, pic.h
    f = "#F2A6A0"
    handle = f"M{w / 2 - 18:g},24 Q{w / 2:g},-15 {w / 2 + 18:g},24"
    out = [path(handle, "none", INK, 9), path(handle, "none", "#9FB5C9", 4)]
    out.append(rect(2, 20, w - 4, h - 22, 18, f, INK, SW))
    out.append(rect(17, 36, w - 34, h - 56, 12, "#5B4C5A", INK, 3))
    for x in range(25, w - 19, 9):
        out.append(line(x, 38, x, h - 22, "#E6E9EE", 3))
    out.append(rect(2, h - 15, w - 4, 13, 6, shade(f, 0.8), INK, 3))
    return "\n".join(out)


@picture("gomibako", group="hiding")
def gomibako(pic):
    """A pedal bin with a round lid."""
    w, h = pic.w, pic.h
    f = MINT
    out = [soft_shadow(w / 2, h - 4, w * 0.46, 4)]
    out.append(path(f"M8,32 L{w - 8:g},32 L{w - 14:g},{h - 2:g} L14,{h - 2:g} Z", f, INK, SW))
    for x in (26, 40, 54):
        out.append(line(x, 42, x + (x - 40) * 0.12, h - 16, shade(f, 0.84), 3))
    out.append(circle(w / 2, 6.5, 5, WHITE, INK, 3))
    out.append(path(f"M2,32 Q{w / 2:g},-4 {w - 2:g},32 Z", shade(f, 0.9), INK, SW))
    out.append(rect(w / 2 - 11, h - 12, 22, 8, 3, "#9FB5C9", INK, 2.5))
    return "\n".join(out)


@picture("planter", group="hiding")
def planter(pic):
    """A long planter of tulips."""
    w, h = pic.w, pic.h
    out = [soft_shadow(w / 2, h - 4, w * 0.46, 4)]
    # the tallest tulip's petal tips touch the top edge
    for x, c, hh in ((20, CORAL, 12), (40, BUTTER, 3.25), (60, SAKURA, 9), (80, CORAL, 5)):
        out.append(line(x, 52, x, hh + 12, shade(LEAF, 0.8), 4))
        out.append(ellipse(x - 7, 44, 5, 10, LEAF, INK, 2.4, f' transform="rotate(-30 {x - 7} 44)"'))
        out.append(path(f"M{x - 8:g},{hh + 12:g} l0,-12 l5,6 l3,-8 l3,8 l5,-6 l0,12 q-8,8 -16,0 z", c, INK, 2.5))
    out.append(path(f"M6,50 L{w - 6:g},50 L{w - 13:g},{h - 2:g} L13,{h - 2:g} Z", "#E39A6E", INK, SW))
    out.append(rect(1.5, 46, w - 3, 12, 4, "#EFB08A", INK, 3))
    return "\n".join(out)


@picture("hosepipe", group="hiding")
def hosepipe(pic):
    """A garden hose coiled on its reel."""
    w, h = pic.w, pic.h
    g = "#7CC49A"
    cx, cy, r = 34, 32, 30
    out = [rect(1.5, h - 13, w - 3, 11.5, 4, "#F0C36A", INK, 3)]
    out.append(circle(cx, cy, r, g, INK, SW))
    for rr in (23.5, 17, 10.5):
        out.append(circle(cx, cy, rr, "none", shade(g, 0.8), 3))
    out.append(circle(cx, cy, 5, "#F0C36A", INK, 3))
    # the loose end hangs off the reel and curls on the ground
    hose = f"M{cx + 26:g},{cy + 10:g} q15.5,3 15.5,14 q0,8 -10,9"
    out.append(path(hose, "none", INK, 9))
    out.append(path(hose, "none", g, 5))
    return "\n".join(out)


@picture("bucket", group="hiding")
def bucket(pic):
    w, h = pic.w, pic.h
    f = SKY
    handle = f"M12,40 Q{w / 2:g},-33 {w - 12:g},40"
    out = [soft_shadow(w / 2, h - 4, w * 0.44, 4)]
    out.append(path(handle, "none", INK, 7))
    out.append(path(handle, "none", "#E6E9EE", 3))
    out.append(path(f"M4,40 L{w - 4:g},40 L{w - 16:g},{h - 2:g} L16,{h - 2:g} Z", f, INK, SW))
    out.append(ellipse(w / 2, 40, w / 2 - 2, 9, shade(f, 0.75), INK, SW))
    out.append(rect(10, 60, w - 20, 8, 3, WHITE, None, 0, ' opacity="0.6"'))
    out.append(path(f"M{w - 30:g},54 l-6,{h - 68:g}", "none", WHITE, 5, ' opacity="0.6"'))
    return "\n".join(out)


@picture("beachball", group="hiding")
def beachball(pic):
    w, h = pic.w, pic.h
    cx, cy, r = w / 2, h / 2, w / 2 - 2
    out = [soft_shadow(cx, h - 5, w * 0.42, 5)]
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
