"""The six stage backdrops, 320x568 (drawn twice as big on screen). A wall
strip at the top with the place's character, a calm floor below where the
food, the cat and the hiding places must read."""
import math

from kit import (BUTTER, CORAL, INK, LEAF, MINT, SAKURA, SKY, WHITE, WOOD, circle, ellipse, line,
                 path, poly, rect, shade, star)
from picture import picture

W, H = 320, 568
WALL = 150   # the wall ends here; the hiding places start just below


def gradient_id(pic):
    """The picture's gradients are named after it, so that a contact sheet
    keeps them apart."""
    pic.require(W, H)
    return pic.name


def gradient(gid, top, bottom):
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>'
            f'<radialGradient id="{gid}v" cx="0.5" cy="0.55" r="0.75">'
            f'<stop offset="0.6" stop-color="{INK}" stop-opacity="0"/><stop offset="1" stop-color="{INK}" stop-opacity="0.14"/>'
            f'</radialGradient></defs>')


def vignette(gid):
    return f'<rect width="{W}" height="{H}" fill="url(#{gid}v)"/>'


def planks(y0, colour, seam, step=34):
    out = [rect(0, y0, W, H - y0, 0, colour, None, 0)]
    y = y0 + step
    i = 0
    while y < H:
        out.append(line(0, y, W, y, seam, 2))
        off = 60 + (i % 3) * 70
        for x in range(off, W, 210):
            out.append(line(x, y - step + 2, x, y - 2, seam, 2))
        y += step
        i += 1
    return "\n".join(out)


def window(x, y, w, h, sky, frame=WHITE, extra=""):
    out = [rect(x, y, w, h, 8, frame, INK, 4)]
    out.append(rect(x + 7, y + 7, w - 14, h - 14, 4, sky, INK, 2.4))
    out.append(extra)
    out.append(line(x + w / 2, y + 7, x + w / 2, y + h - 7, INK, 3))
    out.append(line(x + 7, y + h / 2, x + w - 7, y + h / 2, INK, 3))
    return "\n".join(out)


def cloud(cx, cy, s):
    return "".join(circle(cx + dx * s, cy + dy * s, r * s, WHITE, None, 0)
                   for dx, dy, r in ((-10, 2, 8), (0, -3, 10), (11, 2, 8), (0, 4, 8)))


def baseboard(y, colour):
    return rect(-4, y - 10, W + 8, 14, 0, colour, INK, 3)


def plant(x, floor, s=1.0):
    out = [path(f"M{x:g},{floor - 30 * s:g} q-22,-30 -8,-56", "none", shade(LEAF, 0.8), 5)]
    for dx, dy, rx, ry, rot in ((-14, -52, 9, 18, -30), (12, -50, 9, 18, 30), (0, -64, 8, 17, 0), (-20, -34, 8, 15, -60), (20, -34, 8, 15, 60)):
        out.append(ellipse(x + dx * s, floor + dy * s, rx * s, ry * s, LEAF, INK, 3, f' transform="rotate({rot} {x + dx * s:g} {floor + dy * s:g})"'))
    out.append(path(f"M{x - 16 * s:g},{floor - 30 * s:g} h{32 * s:g} l-4,{30 * s:g} h-{24 * s:g} z", CORAL, INK, 3))
    return "\n".join(out)


def rug(cx, cy, rx, ry, fill, border):
    return ellipse(cx, cy, rx + 7, ry + 7, border, INK, 3) + ellipse(cx, cy, rx, ry, fill, None, 0) + \
        ellipse(cx, cy, rx - 12, ry - 10, "none", border, 2, ' stroke-dasharray="3 7"')


@picture("bg04", group="stages")
def living_room(pic):
    """bg04: a warm living room: cream wall, sunny window, sofa arm, shelf."""
    g = gradient_id(pic)
    b = [gradient(g, "#FFF4E0", "#FBE8CC")]
    b.append(rect(0, 0, W, WALL, 0, f"url(#{g})", None, 0))
    for x in range(12, W, 28):
        b.append(line(x, 0, x, WALL - 12, "#F6E4C8", 3))
    # The status plate covers the wall's top left: the window and the
    # shelf keep out of it.
    b.append(window(176, 24, 86, 90, SKY, WHITE, cloud(200, 52, 0.8) + cloud(238, 84, 0.6)))
    b.append(rect(168, 18, 102, 10, 5, CORAL, INK, 3))
    b.append(path("M172,28 q6,38 -2,74 h12 q4,-38 2,-74 z", "#FFB39E", INK, 2.4))
    b.append(path("M266,28 q-6,38 2,74 h-12 q-4,-38 -2,-74 z", "#FFB39E", INK, 2.4))
    # Shelf with a clock and books, left, under the status.
    b.append(rect(14, 104, 70, 8, 3, WOOD, INK, 3))
    for i, c in enumerate((CORAL, MINT, SKY, BUTTER)):
        b.append(rect(20 + i * 11, 76 + (i % 2) * 4, 9, 28 - (i % 2) * 4, 2, c, INK, 2))
    b.append(circle(72, 90, 11, WHITE, INK, 3) + line(72, 90, 72, 83, INK, 2) + line(72, 90, 77, 92, INK, 2))
    b.append(baseboard(WALL, "#E5C9A0"))
    b.append(planks(WALL + 4, "#EBCFA6", "#DDBC8F"))
    b.append(rug(160, 360, 128, 92, "#F8E6D2", "#F4C7B4"))
    # Sofa arm at the right edge of the wall, a lamp at the left.
    b.append(rect(274, 92, 60, 66, 18, CORAL, INK, 4) + rect(266, 114, 30, 48, 14, shade(CORAL, 0.9), INK, 4))
    b.append(vignette(g))
    return "\n".join(b)


@picture("bg09", group="stages")
def bedroom(pic):
    """bg09: a lavender bedroom: the foot of the bed, a star-night picture, a rug."""
    g = gradient_id(pic)
    b = [gradient(g, "#F1EBFA", "#E6DDF4")]
    b.append(rect(0, 0, W, WALL, 0, f"url(#{g})", None, 0))
    for y in range(16, WALL - 10, 26):
        for x in range(14 + (y // 26 % 2) * 16, W, 32):
            b.append(circle(x, y, 2.2, WHITE, None, 0, ' opacity="0.9"'))
    b.append(rect(236, 12, 56, 42, 4, WOOD, INK, 3) + rect(241, 17, 46, 32, 2, "#6E78B8", INK, 2))
    b.append(circle(276, 28, 5, BUTTER, None, 0) + poly(star(252, 40, 5, 2), WHITE, None, 0))
    # Bed head, top right, with a pillow.
    b.append(rect(196, 62, 150, 100, 16, "#C4B4E6", INK, 4))
    b.append(rect(214, 80, 120, 86, 14, WHITE, INK, 4))
    b.append(rect(226, 90, 60, 30, 14, SAKURA, INK, 3))
    # Bedside lamp, left.
    b.append(rect(26, 102, 52, 48, 6, WOOD, INK, 3) + line(52, 102, 52, 80, INK, 3) +
             path("M36,82 l6,-22 h20 l6,22 z", BUTTER, INK, 3))
    b.append(baseboard(WALL, "#CFC0E6"))
    b.append(planks(WALL + 4, "#E9DCCB", "#DCCBB6", 30))
    b.append(rect(40, 250, 240, 200, 40, "#F3E9F7", INK, 3) + rect(54, 264, 212, 172, 30, "none", "#D9C9EE", 3, ' stroke-dasharray="4 8"'))
    b.append(vignette(g))
    return "\n".join(b)


@picture("bg03", group="stages")
def garden(pic):
    """bg03: a garden: sky and a wooden fence above, grass below, a path of stones."""
    g = gradient_id(pic)
    b = [gradient(g, "#CFE8F7", "#EAF6FA")]
    b.append(rect(0, 0, W, WALL, 0, f"url(#{g})", None, 0))
    b.append(cloud(60, 36, 1.2) + cloud(230, 24, 1.0))
    b.append(circle(288, 30, 16, "#FFE7A8", INK, 3))
    b.append(path("M0,118 Q80,96 160,112 T320,104 V150 H0 Z", "#A9D7A1", INK, 3))
    for x in range(-6, W, 38):
        b.append(path(f"M{x:g},{WALL + 4:g} v-66 l14,-12 l14,12 v66 z", "#F1D6AE", INK, 3))
    b.append(rect(-4, 96, W + 8, 10, 3, "#E3C192", INK, 3) + rect(-4, 128, W + 8, 10, 3, "#E3C192", INK, 3))
    b.append(rect(0, WALL + 4, W, H - WALL, 0, "#CBE7BE", None, 0))
    for i in range(60):
        x = (i * 53) % W
        y = WALL + 20 + (i * 97) % (H - WALL - 30)
        b.append(path(f"M{x:g},{y:g} l3,-7 l3,7", "none", "#A9D49B", 2))
    for i, (x, y) in enumerate(((70, 520), (120, 470), (150, 410), (200, 360), (230, 300))):
        b.append(ellipse(x, y, 20, 11, "#EDE6DA", INK, 3))
    for x, y, c in ((26, 200, SAKURA), (296, 210, BUTTER), (20, 470, BUTTER), (300, 500, SAKURA)):
        for a in range(5):
            b.append(circle(x + 7 * math.cos(a * 1.256), y + 7 * math.sin(a * 1.256), 5, c, INK, 2))
        b.append(circle(x, y, 3.5, CORAL, None, 0))
    b.append(vignette(g))
    return "\n".join(b)


@picture("bg07", group="stages")
def tatami_room(pic):
    """bg07: a Japanese room: shoji screens above, tatami mats below."""
    g = gradient_id(pic)
    b = [gradient(g, "#FBF2DF", "#F4E6C9")]
    b.append(rect(0, 0, W, WALL, 0, f"url(#{g})", None, 0))
    for i in range(4):
        x = 4 + i * 80
        b.append(rect(x, 12, 72, WALL - 22, 2, "#FFFDF6", INK, 4))
        for gx in range(1, 4):
            b.append(line(x + gx * 18, 14, x + gx * 18, WALL - 12, "#D9BE93", 2))
        for gy in range(1, 5):
            b.append(line(x + 2, 12 + gy * 26, x + 70, 12 + gy * 26, "#D9BE93", 2))
    # A plum branch's shadow falls on the shoji from outside, in bloom.
    b.append(path("M320,30 C290,38 268,52 250,74 M282,44 C276,30 270,24 258,20 M262,62 C256,74 246,82 232,86",
                  "none", "#C9B8A0", 3.5, ' opacity="0.8"'))
    for x, y in ((258, 20), (250, 74), (232, 86), (276, 40), (296, 34)):
        b.append("".join(circle(x + 3.2 * math.cos(math.radians(a)), y + 3.2 * math.sin(math.radians(a)), 2.6,
                                "#F3B9C6", None, 0) for a in range(0, 360, 72)) + circle(x, y, 1.4, "#E58FA5", None, 0))
    b.append(rect(0, 0, W, 12, 0, WOOD, INK, 3))
    b.append(baseboard(WALL, WOOD))
    b.append(rect(0, WALL + 4, W, H - WALL, 0, "#DCE3B1", None, 0))
    # Tatami mats with their dark green borders.
    mats = [(0, 154, 160, 140), (160, 154, 160, 140), (0, 294, 100, 200), (100, 294, 120, 200), (220, 294, 100, 200),
            (0, 494, 160, 80), (160, 494, 160, 80)]
    for x, y, w, h in mats:
        b.append(rect(x, y, w, h, 0, "#DCE3B1", "#8FA36A", 4))
        for k in range(6, w, 9):
            b.append(line(x + k, y + 4, x + k, y + h - 4, "#D0D9A2", 1.5))
    b.append(rect(104, 300, 112, 90, 10, "#F3C6B5", INK, 3) + rect(112, 308, 96, 74, 8, "#F7D9CC", None, 0))
    b.append(vignette(g))
    return "\n".join(b)


@picture("bg06", group="stages")
def night_room(pic):
    """bg06: a room at night: a big window with the moon and stars, a soft lamp glow."""
    g = gradient_id(pic)
    b = [gradient(g, "#E3E8F6", "#D9E0F2")]
    b.append(rect(0, 0, W, WALL, 0, f"url(#{g})", None, 0))
    stars = "".join(poly(star(x, y, 4, 1.6), BUTTER, None, 0) for x, y in ((60, 40), (110, 76), (200, 34), (250, 90), (150, 50), (92, 100)))
    moon = circle(232, 52, 16, "#FFF0B8", None, 0) + circle(240, 46, 14, "#5C6AA8", None, 0)
    b.append(rect(30, 14, 260, 126, 10, WHITE, INK, 4))
    b.append(rect(38, 22, 244, 110, 4, "#5C6AA8", INK, 2.4))
    b.append(stars + moon)
    b.append(path("M38,112 q40,-18 80,-4 t90,-6 t74,4 v26 h-244 z", "#48548F", None, 0))
    b.append(line(160, 22, 160, 132, INK, 3))
    b.append(rect(22, 10, 20, 136, 8, "#B9C6EA", INK, 3) + rect(278, 10, 20, 136, 8, "#B9C6EA", INK, 3))
    b.append(baseboard(WALL, "#BFC9E6"))
    b.append(planks(WALL + 4, "#E8E1D8", "#D9D0C4"))
    # A floor lamp in the corner, its light pooled round its shade.
    b.append(ellipse(34, 452, 64, 50, "#FFF3C4", None, 0, ' opacity="0.45"'))
    b.append(line(30, 460, 30, 548, INK, 5) + line(30, 460, 30, 548, "#C9C2B8", 2.5))
    b.append(ellipse(30, 550, 20, 6, "#BFC9E6", INK, 3))
    b.append(path("M8,458 L16,428 H44 L52,458 Z", "#FFE7A8", INK, 3.5))
    b.append(line(18, 450, 42, 450, "#F5D27E", 2))
    b.append(rug(160, 370, 120, 100, "#EEF0FA", "#C9D2EE"))
    b.append(vignette(g))
    return "\n".join(b)


@picture("bg01", group="stages")
def sunroom(pic):
    """bg01: a sunny veranda: glass doors, potted plants, a wooden deck."""
    g = gradient_id(pic)
    b = [gradient(g, "#FFF0F3", "#FCE2E8")]
    b.append(rect(0, 0, W, WALL, 0, f"url(#{g})", None, 0))
    for i in range(3):
        x = 10 + i * 102
        b.append(rect(x, 10, 96, WALL - 14, 6, "#FFFFFF", INK, 4))
        b.append(rect(x + 8, 18, 80, WALL - 34, 3, "#D6ECF8", INK, 2.4))
        b.append(line(x + 20, 30, x + 40, 60, WHITE, 4) + line(x + 26, 50, x + 40, 72, WHITE, 3))
    # A sakura branch outside.
    b.append(path("M118,20 q40,14 70,6 q30,-6 70,18", "none", "#A7836A", 4))
    for x, y in ((150, 26), (186, 24), (222, 26), (254, 40), (132, 22)):
        b.append(circle(x, y, 7, SAKURA, INK, 2) + circle(x, y, 2, CORAL, None, 0))
    b.append(baseboard(WALL, "#E9B7C3"))
    b.append(planks(WALL + 4, "#E8C49A", "#D5AB7C", 28))
    b.append(rect(0, WALL + 4, W, 18, 0, "#F4D7B3", None, 0, ' opacity="0.6"'))
    b.append(plant(28, 150, 0.9) + plant(292, 150, 0.9))
    for x, y, r in ((70, 300, 4), (250, 380, 3.5), (110, 470, 3.5), (210, 240, 3)):
        b.append(ellipse(x, y, r + 2, r, SAKURA, None, 0, f' transform="rotate(30 {x} {y})"'))
    b.append(vignette(g))
    return "\n".join(b)
