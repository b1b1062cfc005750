"""The title screen, the caution card, and the opening and ending stories:
a tiny tale told in pictures. The story pictures are vignettes on a clear
ground (the white story backdrop shows around them); where the cat's own
pictures appear above one, its top middle stays clear."""
from kit import (BUTTER, CARDBOARD, CORAL, CREAM, INK, LAVENDER, LEAF, MINT, SAKURA, SKY, WHITE,
                 WOOD, circle, ellipse, group, heart_path, line, path, poly, rect, shade, star,
                 text)
from picture import picture
from cat import face, sitting, loaf

S = 560


class Ground:
    """The soft panel a story picture stands on, from `top` to `bottom`;
    what the picture draws after it is clipped to it."""

    def __init__(self, fill, top, bottom):
        self.top, self.bottom = top, bottom
        self.svg = "\n".join([rect(30, top + 8, S - 60, bottom - top, 60, shade(fill, 0.9), None, 0),
                              rect(30, top, S - 60, bottom - top, 60, fill, INK, 6)])


def clip(gid, top, bottom):
    return (f'<defs><clipPath id="{gid}"><rect x="30" y="{top}" width="{S - 60}" height="{bottom - top}" rx="60"/></clipPath></defs>')


# The opening's pictures show over the title's buttons, whose top is 64
# above the picture's foot on the short screen: each ends 70 above it. Where
# the cat's own picture shows over the top middle (op1, op3) the picture
# shrinks under its top edge; the others move up.
FIT = {
    "op1": "translate(280 200) scale(0.86) translate(-280 -200)",
    "op2": "translate(0 -50)",
    "op3": "translate(280 230) scale(0.84) translate(-280 -230)",
    "op4": "translate(0 -50)",
}


def framed(pic, ground, inner):
    """A story picture: its ground, what stands on it clipped to it, the
    ground's edge over both, and the fit over the title's buttons."""
    pic.require(S, S)
    cid = pic.name + "Panel"
    body = [clip(cid, ground.top, ground.bottom), ground.svg,
            group("\n".join(inner), extra=f' clip-path="url(#{cid})"'),
            rect(30, ground.top, S - 60, ground.bottom - ground.top, 60, "none", INK, 6)]
    return group("\n".join(body), FIT.get(pic.name, ""))


def sparkle(x, y, s, fill=BUTTER):
    return poly(star(x, y, s, s * 0.4, 4), fill, INK, 3)


def hearts(points, s=22):
    return "".join(path(heart_path(x, y, s), CORAL, INK, 3) for x, y in points)


def rain(top, bottom):
    out = []
    for i in range(26):
        x = 50 + (i * 37) % 460
        y = top + 20 + (i * 53) % (bottom - top - 60)
        out.append(line(x, y, x - 5, y + 16, "#9FC3E0", 4))
    return "\n".join(out)


def house(x, y, w, h, wall, roof):
    return (rect(x, y, w, h, 6, wall, INK, 5) + poly([(x - 12, y + 4), (x + w / 2, y - h * 0.55), (x + w + 12, y + 4)], roof, INK, 5)
            + rect(x + w * 0.38, y + h * 0.45, w * 0.24, h * 0.55, 4, WOOD, INK, 4)
            + rect(x + w * 0.12, y + h * 0.18, w * 0.2, w * 0.2, 3, BUTTER, INK, 3)
            + rect(x + w * 0.68, y + h * 0.18, w * 0.2, w * 0.2, 3, BUTTER, INK, 3))


@picture("op1", group="story")
def op1(pic):
    """A rainy day: a small box by the road, a kitten's ears peeking out."""
    top, bottom = 200, 540
    ground = Ground("#DCE8F2", top, bottom)
    inner = [rect(30, 430, S - 60, 120, 0, "#C9D6E2", None, 0), rain(top, 430)]
    inner.append(house(70, 300, 120, 110, "#EEF2F7", "#A9BBD6"))
    inner.append(rect(380, 330, 14, 110, 4, "#9AA7B8", INK, 4) + circle(387, 322, 18, "#FFE7A8", INK, 4))
    # The box with the kitten.
    inner.append(poly([(220, 400), (340, 400), (336, 480), (224, 480)], CARDBOARD, INK, 6))
    inner.append(poly([(220, 400), (204, 378), (276, 372), (280, 400)], shade(CARDBOARD, 0.82), INK, 5))
    inner.append(poly([(340, 400), (356, 378), (284, 372), (280, 400)], shade(CARDBOARD, 0.82), INK, 5))
    inner.append(group(face(280, 398, 34, 5, "open"), "", ""))
    inner.append(poly([(220, 410), (340, 410), (338, 482), (222, 482)], CARDBOARD, INK, 6))
    inner.append(path("M250,440 q10,-8 20,0 M290,440 q10,-8 20,0", "none", shade(CARDBOARD, 0.6), 4))
    # An umbrella over it.
    inner.append(path("M196,330 Q280,250 364,330 Z", CORAL, INK, 6) + line(280, 300, 280, 394, INK, 5))
    return framed(pic, ground, inner)


@picture("op2", group="story")
def op2(pic):
    """Fed: the kitten at a plate of niboshi, hearts above."""
    top, bottom = 110, 540
    ground = Ground(CREAM, top, bottom)
    b = []
    b.append(rect(30, 420, S - 60, 120, 0, "#F1DDBF", None, 0, ' opacity="0.7"'))
    b.append(sitting(230, 470, 62, 6, "happy", "open"))
    b.append(ellipse(380, 462, 80, 22, WHITE, INK, 6) + ellipse(380, 456, 60, 12, "#F1EAE0", None, 0))
    for dx, dy, rot in ((-30, 444, -10), (0, 440, 8), (30, 446, -4)):
        b.append(group(path("M-26,0 C-16,-12 12,-12 20,0 L30,-8 L28,0 L30,8 L20,0 C12,12 -16,12 -26,0 Z", "#C9D3DC", INK, 3.5),
                       f"translate({380 + dx},{dy}) rotate({rot})"))
    b.append(hearts([(150, 190), (300, 160), (400, 220)], 34))
    b.append(sparkle(470, 170, 18) + sparkle(100, 260, 14))
    return framed(pic, ground, b)


@picture("op3", group="story")
def op3(pic):
    """Tricks: the kitten bats at a teaser on a stick (the spinning cat shows above)."""
    top, bottom = 230, 540
    ground = Ground("#FBE3EA", top, bottom)
    b = []
    b.append(sitting(300, 500, 56, 6, "open", "open", -1, paws_up=True))
    b.append(line(520, 260, 420, 330, INK, 12) + line(520, 260, 420, 330, WOOD, 6))
    b.append(path("M420,330 Q390,350 400,390", "none", INK, 4))
    for dx, dy, c in ((0, 0, SAKURA), (-14, 8, "#F39BB4"), (12, 10, SAKURA), (0, 20, "#F39BB4")):
        b.append(circle(400 + dx, 392 + dy, 13, c, INK, 3))
    b.append(sparkle(150, 300, 18) + sparkle(480, 470, 14) + sparkle(110, 460, 12, SKY))
    b.append(path("M200,320 q-20,-20 0,-40 M180,340 q-30,-30 0,-60", "none", INK, 4, ' opacity="0.5"'))
    return framed(pic, ground, b)


@picture("op4", group="story")
def op4(pic):
    """Home: asleep in a cat bed at night, the moon in the window."""
    top, bottom = 110, 540
    ground = Ground("#DCDDF2", top, bottom)
    b = []
    b.append(rect(170, 150, 220, 170, 12, WHITE, INK, 6) + rect(182, 162, 196, 146, 6, "#5C6AA8", INK, 3))
    b.append(circle(320, 210, 26, "#FFF0B8", None, 0) + circle(332, 200, 22, "#5C6AA8", None, 0))
    for x, y in ((220, 190), (250, 260), (350, 280), (210, 280)):
        b.append(poly(star(x, y, 7, 3), BUTTER, None, 0))
    b.append(line(280, 162, 280, 308, INK, 4) + line(182, 235, 378, 235, INK, 4))
    b.append(rect(30, 380, S - 60, 160, 0, "#C9C4E6", None, 0, ' opacity="0.6"'))
    b.append(ellipse(280, 470, 170, 50, "#8FB3D9", INK, 6) + ellipse(280, 452, 140, 30, "#F5F0E6", INK, 4))
    b.append(loaf(280, 462, 58, 6))
    b.append(text(400, 380, "Zz", 40, INK) + text(440, 340, "z", 30, INK))
    return framed(pic, ground, b)


def proud_cat(cx, floor, r, extra=""):
    return sitting(cx, floor, r, 6, "happy", "closed", 1, False, extra)


def crown(cx, y, s):
    pts = [(cx - s, y), (cx - s, y - s * 0.8), (cx - s * 0.5, y - s * 0.35), (cx, y - s), (cx + s * 0.5, y - s * 0.35),
           (cx + s, y - s * 0.8), (cx + s, y)]
    return poly(pts, "#FFD45C", INK, 5) + circle(cx, y - s * 0.45, s * 0.14, CORAL, INK, 3)


@picture("end0", group="story")
def end0(pic):
    """Grown: a big round cat in the room that the kitten arrived in."""
    ground = Ground(CREAM, 60, 520)
    b = []
    b.append(rect(30, 380, S - 60, 140, 0, "#EBCFA6", None, 0, ' opacity="0.8"'))
    b.append(window_frame(90, 110, 120, 110))
    b.append(proud_cat(290, 470, 92))
    b.append(sparkle(440, 150, 22) + sparkle(470, 250, 14) + sparkle(120, 300, 12, SKY))
    return framed(pic, ground, b)


def window_frame(x, y, w, h):
    return (rect(x, y, w, h, 8, WHITE, INK, 5) + rect(x + 8, y + 8, w - 16, h - 16, 4, SKY, INK, 3)
            + line(x + w / 2, y + 8, x + w / 2, y + h - 8, INK, 3) + line(x + 8, y + h / 2, x + w - 8, y + h / 2, INK, 3))


@picture("end1", group="story")
def end1(pic):
    """Show time: on a little stage under a spotlight, the neighbours clap."""
    ground = Ground("#3F3A5C", 60, 520)
    b = []
    b.append(path("M280,60 L150,430 L410,430 Z", "#FFF3C4", None, 0, ' opacity="0.35"'))
    b.append(rect(90, 410, 380, 50, 10, "#D9A877", INK, 6))
    b.append(path("M40,60 q60,120 20,330 l-10,0 v-330 z", CORAL, INK, 5) + path("M520,60 q-60,120 -20,330 l10,0 v-330 z", CORAL, INK, 5))
    b.append(proud_cat(280, 420, 70, ""))
    for x in (120, 200, 360, 440):
        b.append(circle(x, 492, 26, "#6B6490", INK, 5))
        b.append(circle(x, 460, 16, "#6B6490", INK, 5))
    b.append(path("M150,200 l12,-12 M420,210 l-12,-12 M140,240 l16,0 M424,246 l-16,0", "none", BUTTER, 5))
    b.append(sparkle(180, 130, 16) + sparkle(390, 120, 18) + sparkle(460, 300, 12))
    return framed(pic, ground, b)


@picture("end2", group="story")
def end2(pic):
    """Famous: its face on a poster on the town notice board."""
    ground = Ground("#E4F1E0", 60, 520)
    b = []
    b.append(rect(100, 90, 360, 330, 14, "#D9A877", INK, 6))
    b.append(rect(130, 118, 300, 270, 6, WHITE, INK, 5))
    b.append(rect(150, 138, 260, 190, 6, BUTTER, INK, 4))
    b.append(face(280, 250, 76, 6, "happy", "open"))
    b.append(crown(280, 178, 34))
    b.append(text(280, 354, "もふたま", 36, INK))
    for x, y in ((150, 100), (410, 100)):
        b.append(circle(x, y, 9, CORAL, INK, 3))
    b.append(line(160, 420, 160, 500, INK, 8) + line(400, 420, 400, 500, INK, 8))
    b.append(hearts([(90, 180), (470, 230), (480, 400)], 30))
    return framed(pic, ground, b)


@picture("end3", group="story")
def end3(pic):
    """Friends everywhere: the neighbourhood's roofs, hearts rising (the
    grown cat waves above it)."""
    top, bottom = 130, 540
    ground = Ground("#FDE6D8", top, bottom)
    b = []
    b.append(house(70, 360, 120, 110, "#FFF7EA", CORAL) + house(370, 350, 120, 120, "#FFF7EA", "#8FB3D9"))
    b.append(house(220, 390, 120, 100, "#FFF7EA", LEAF))
    b.append(rect(30, 490, S - 60, 50, 0, "#C9E3B9", None, 0))
    for x, y in ((130, 300), (300, 300), (430, 280)):
        b.append(path(heart_path(x, y, 28), SAKURA, INK, 3))
    b.append(hearts([(200, 250), (380, 230)], 24))
    b.append(sitting(150, 530, 22, 4, "happy") + sitting(420, 530, 22, 4, "open", tail=-1))
    return framed(pic, ground, b)


@picture("end4", group="story")
def end4(pic):
    """The star of the neighbourhood: a crown, confetti, a medal."""
    ground = Ground(BUTTER, 60, 520)
    b = []
    for i in range(18):
        x = 70 + (i * 73) % 420
        y = 90 + (i * 41) % 200
        c = (CORAL, SKY, MINT, SAKURA, LAVENDER)[i % 5]
        b.append(rect(x, y, 14, 8, 2, c, INK, 2, f' transform="rotate({(i * 37) % 180} {x + 7} {y + 4})"'))
    b.append(proud_cat(280, 480, 86, crown(280, 480 - 86 * 0.78 - 86 * 1.2 - 86 * 0.85, 40)))
    b.append(circle(280, 420, 26, "#FFD45C", INK, 5) + poly(star(280, 420, 15, 6), WHITE, INK, 2.5))
    b.append(path("M262,396 l-10,-30 h14 z M298,396 l10,-30 h-14 z", CORAL, INK, 3))
    b.append(sparkle(120, 360, 20) + sparkle(450, 370, 24) + sparkle(460, 120, 14, WHITE))
    return framed(pic, ground, b)


@picture("storyWhite", group="story")
def story_white(pic):
    """The story's page, shown at twice this size behind the pictures: a
    picture-book sheet with a sky and a garland at the top and a soft floor
    at the foot, so a picture in the middle stands in a scene rather than
    floating over a blank top (the short screen cuts 44 off each end)."""
    w, h = pic.w, pic.h
    out = ['<defs><linearGradient id="storySky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#D6EBF8"/><stop offset="1" stop-color="#FFFCF6"/></linearGradient></defs>']
    out.append(rect(0, 0, w, h, 0, "#FFFCF6", None, 0))
    out.append(rect(0, 0, w, 150, 0, "url(#storySky)", None, 0))
    for x, y, sc in ((60, 96, 1.0), (250, 118, 0.8), (170, 134, 0.6)):
        out.append("".join(circle(x + dx * sc, y + dy * sc, r * sc, WHITE, None, 0)
                           for dx, dy, r in ((-10, 2, 8), (0, -3, 10), (11, 2, 8), (0, 4, 8))))
    # A garland of little flags across the top.
    out.append(path(f"M-4,58 Q{w / 2:g},84 {w + 4},58", "none", INK, 2))
    colours = (CORAL, BUTTER, MINT, SKY, SAKURA, LAVENDER)
    for i in range(9):
        t = (i + 0.5) / 9
        x = -4 + (w + 8) * t
        y = 58 + 26 * 4 * t * (1 - t) * 1.0 - 1
        out.append(poly([(x - 9, y), (x + 9, y), (x, y + 18)], colours[i % len(colours)], INK, 1.6))
    for i in range(28):
        x = (i * 67) % w
        y = 170 + (i * 131) % (h - 260)
        out.append(circle(x, y, 1.5 + i % 3 * 0.7, "#F3E6D6", None, 0))
    # The floor: a soft band and a line of paw prints walking across.
    out.append(path(f"M0,{h - 64} Q{w / 2:g},{h - 76} {w},{h - 64} V{h} H0 Z", "#F6E7D2", None, 0))
    for i, x in enumerate(range(24, w, 46)):
        y = h - 34 - (i % 2) * 8
        out.append(ellipse(x, y + 2, 4.5, 3.8, "#EBD3B6", None, 0))
        for dx, dy in ((-5, -3), (-2, -6.5), (2, -6.5), (5, -3)):
            out.append(circle(x + dx, y + dy, 1.6, "#EBD3B6", None, 0))
    return "\n".join(out)


@picture("caution", group="title")
def caution(pic):
    w, h = pic.w, pic.h
    sw = 6
    out = [rect(sw / 2, sw / 2 + 4, w - sw, h - sw - 4, 24, shade(CREAM, 0.88), INK, sw)]
    out.append(rect(sw / 2, sw / 2, w - sw, h - sw - 4, 24, "#FFFBF2", INK, sw))
    # A speaker with sound waves.
    out.append(path("M36,46 h14 l18,-14 v50 l-18,-14 h-14 z", BUTTER, INK, 4))
    out.append(path("M78,42 q8,14 0,28 M88,34 q14,22 0,44", "none", INK, 4))
    out.append(text(250, 40, "音が出るよ！", 30, INK))
    out.append(text(250, 80, "音の大きさに気をつけてね", 22, INK))
    return "\n".join(out)


@picture("start00", group="title")
def title(pic):
    """The title: sky, the logo, Mofu on a cushion in a sunny room; the
    bottom third stays calm for the two buttons."""
    w, h = pic.w, pic.h
    out = ['<defs><linearGradient id="titleSky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#CFE8F7"/><stop offset="0.55" stop-color="#FFF3DC"/>'
           '<stop offset="1" stop-color="#FFE7C8"/></linearGradient></defs>']
    out.append(rect(0, 0, w, h, 0, "url(#titleSky)", None, 0))
    for x, y, s in ((110, 130, 2.2), (520, 90, 1.8), (420, 250, 1.3)):
        out.append("".join(circle(x + dx * s, y + dy * s, r * s, WHITE, None, 0)
                           for dx, dy, r in ((-10, 2, 8), (0, -3, 10), (11, 2, 8), (0, 4, 8))))
    # Floor and rug.
    out.append(path(f"M0,640 Q{w / 2},600 {w},640 V{h} H0 Z", "#F4DDBB", INK, 6))
    out.append(ellipse(w / 2, 762, 240, 56, "#FBE3EA", INK, 6))
    out.append(ellipse(w / 2, 762, 212, 40, "none", SAKURA, 4, ' stroke-dasharray="6 12"'))
    # The logo: round letters, white with a thick brown edge, on a soft butter cloud.
    out.append(rect(70, 250, 500, 190, 95, BUTTER, INK, 8))
    out.append(rect(90, 262, 460, 40, 20, WHITE, None, 0, ' opacity="0.45"'))
    out.append(text(w / 2, 340, "もふたま", 104, WHITE, "middle", INK, 16))
    out.append(text(w / 2, 340, "もふたま", 104, WHITE))
    out.append(poly(star(560, 260, 30, 12), WHITE, INK, 5) + poly(star(84, 420, 20, 8), SAKURA, INK, 4))
    for i, (x, y) in enumerate(((110, 480), (150, 505), (190, 488))):
        out.append(ellipse(x, y, 11, 9, "#F2D7C4", None, 0))
    # The short screen's start button tops out at 788 in this picture: the
    # cat's feet stay above it.
    out.append(sitting(w / 2, 770, 98, 8, "open", "closed"))
    out.append(path(heart_path(475, 540, 40), CORAL, INK, 5) + path(heart_path(165, 580, 28), SAKURA, INK, 4))
    return "\n".join(out)
