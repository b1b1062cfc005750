"""Buttons, arrows, plates, gauges, message bars and the tips window."""
from kit import (BUTTER, CORAL, CREAM, EYE, FUR, INK, LAVENDER, LEAF, MINT, PEACH, SAKURA, SKY,
                 WHITE, WOOD, circle, ellipse, group, heart_path, line, outline_for, path, poly,
                 rect, shade, star, text)
from picture import picture
from cat import face


def pill_button(w, h, fill, label, size, icon="", r=None, sw=None, label_x=None, dark_text=False):
    """A raised, rounded button: a flat shadow tone under the face, the
    label white with a brown edge on colour (or brown on light fills)."""
    sw = sw or outline_for(w, h)
    r = r if r is not None else min(h / 2 - sw, 28)
    depth = max(4, round(h * 0.08))
    out = [rect(sw / 2, sw / 2 + depth, w - sw, h - sw - depth, r, shade(fill, 0.8), INK, sw)]
    out.append(rect(sw / 2, sw / 2, w - sw, h - sw - depth, r, fill, INK, sw))
    out.append(rect(sw * 2, sw * 1.6, w - sw * 4, (h - depth) * 0.22, min(r, (h - depth) * 0.11), WHITE, None, 0,
                    ' opacity="0.35"'))
    out.append(icon)
    lx = label_x if label_x is not None else w / 2
    ly = (h - depth) / 2 + sw * 0.1
    if dark_text:
        out.append(text(lx, ly, label, size, INK))
    else:
        out.append(text(lx, ly, label, size, WHITE, "middle", INK, max(3, size * 0.16)))
    return "\n".join(out)


def round_button(w, h, fill, label, icon):
    """The room's bottom buttons: a round tile, a picture, a word under it."""
    sw = 4
    cx, r = w / 2, w / 2 - sw
    out = [circle(cx, h / 2 + 3, r - 1, shade(fill, 0.8), INK, sw)]
    out.append(circle(cx, h / 2 - 1, r - 1, fill, INK, sw))
    out.append(ellipse(cx, h * 0.24, r * 0.55, r * 0.16, WHITE, None, 0, ' opacity="0.45"'))
    out.append(icon)
    out.append(text(cx, h * 0.74, label, 15, WHITE, "middle", INK, 3.2))
    return "\n".join(out)


def fish_icon(cx, cy, s, fill="#C9D3DC", sw=3):
    d = (f"M{cx - s * 0.5:g},{cy:g} C{cx - s * 0.3:g},{cy - s * 0.34:g} {cx + s * 0.2:g},{cy - s * 0.3:g} {cx + s * 0.32:g},{cy:g} "
         f"L{cx + s * 0.52:g},{cy - s * 0.2:g} L{cx + s * 0.48:g},{cy:g} L{cx + s * 0.52:g},{cy + s * 0.2:g} L{cx + s * 0.32:g},{cy:g} "
         f"C{cx + s * 0.2:g},{cy + s * 0.3:g} {cx - s * 0.3:g},{cy + s * 0.34:g} {cx - s * 0.5:g},{cy:g} Z")
    return (path(d, fill, INK, sw) + circle(cx - s * 0.3, cy - s * 0.04, s * 0.05, EYE, None, 0)
            + path(f"M{cx - s * 0.16:g},{cy - s * 0.16:g} Q{cx - s * 0.1:g},{cy:g} {cx - s * 0.16:g},{cy + s * 0.16:g}", "none", INK, 2))


def can_icon(cx, cy, s, sw=3):
    w, h = s, s * 0.8
    x0, y0 = cx - w / 2, cy - h / 2
    out = [path(f"M{x0:g},{y0 + h * 0.2:g} L{x0:g},{y0 + h * 0.8:g} A{w / 2:g},{h * 0.2:g} 0 0 0 {x0 + w:g},{y0 + h * 0.8:g} L{x0 + w:g},{y0 + h * 0.2:g} Z", SKY, INK, sw)]
    out.append(rect(x0 + sw / 2, y0 + h * 0.42, w - sw, h * 0.2, 0, CORAL, None, 0))
    out.append(ellipse(cx, y0 + h * 0.2, w / 2, h * 0.2, "#E6E9EE", INK, sw))
    out.append(ellipse(cx, y0 + h * 0.2, w * 0.3, h * 0.1, "none", "#A9B0BA", 2))
    return "\n".join(out)


def teaser_icon(cx, cy, s, sw=3):
    """A cat teaser: a stick with a fluffy pompom on a string."""
    out = [line(cx - s * 0.45, cy + s * 0.45, cx + s * 0.2, cy - s * 0.4, INK, sw + 3)]
    out.append(line(cx - s * 0.45, cy + s * 0.45, cx + s * 0.2, cy - s * 0.4, WOOD, sw))
    out.append(path(f"M{cx + s * 0.2:g},{cy - s * 0.4:g} Q{cx + s * 0.5:g},{cy - s * 0.3:g} {cx + s * 0.35:g},{cy + s * 0.05:g}", "none", INK, 2))
    for i, (dx, dy) in enumerate([(0, 0), (-0.1, 0.06), (0.1, 0.07), (0, 0.14)]):
        out.append(circle(cx + s * (0.35 + dx), cy + s * (0.12 + dy), s * 0.11, [SAKURA, "#F39BB4", SAKURA, "#F39BB4"][i], INK, 2))
    return "\n".join(out)


def book_icon(cx, cy, s, sw=3):
    w, h = s, s * 0.8
    out = [rect(cx - w / 2, cy - h / 2, w, h, 6, CORAL, INK, sw)]
    out.append(rect(cx - w / 2 + w * 0.12, cy - h / 2 + h * 0.1, w * 0.76, h * 0.8, 4, CREAM, INK, 2))
    out.append(line(cx, cy - h / 2 + h * 0.1, cx, cy + h / 2 - h * 0.1, INK, 2))
    out.append(path(heart_path(cx - w * 0.2, cy - h * 0.05, w * 0.2), SAKURA, INK, 1.6))
    out.append(poly(star(cx + w * 0.2, cy - h * 0.05, w * 0.12, w * 0.05), BUTTER, INK, 1.6))
    return "\n".join(out)


@picture("arrowL", group="buttons", direction="L", outlined=False)
@picture("arrowR", group="buttons", direction="R", outlined=False)
@picture("arrowL_line", group="buttons", direction="L", outlined=True)
@picture("arrowR_line", group="buttons", direction="R", outlined=True)
def arrow(pic, direction, outlined):
    """The page arrows: a fat rounded chevron on a soft tab; the "_line"
    ones have a white ring so they read on the busy how-to pages."""
    w, h = pic.w, pic.h
    s = 1 if direction == "R" else -1
    cx, cy = w / 2, h / 2
    pts = [(cx - s * w * 0.22, cy - h * 0.34), (cx + s * w * 0.3, cy), (cx - s * w * 0.22, cy + h * 0.34)]
    d = f"M{pts[0][0]:g},{pts[0][1]:g} L{pts[1][0]:g},{pts[1][1]:g} L{pts[2][0]:g},{pts[2][1]:g}"
    out = []
    if outlined:
        out.append(path(d, "none", WHITE, 26))
    out.append(path(d, "none", INK, 20))
    out.append(path(d, "none", CORAL if not outlined else BUTTER, 11))
    return "\n".join(out)


@picture("tensionBg", group="room")
def gauge_bg(pic):
    w, h = pic.w, pic.h
    sw = 6
    out = [rect(sw / 2, sw / 2, w - sw, h - sw, (h - sw) / 2, "#FFF7EA", INK, sw)]
    out.append(rect(10, 8, w - 20, h - 16, (h - 16) / 2, "#EADBC6", None, 0))
    return "\n".join(out)


@picture("tensionBar", group="room")
def gauge_bar(pic):
    w, h = pic.w, pic.h
    out = [rect(0, 0, w, h, h / 2, CORAL, None, 0)]
    out.append(rect(0, h * 0.55, w, h * 0.45, h * 0.22, shade(CORAL, 0.86), None, 0))
    out.append(rect(h * 0.4, h * 0.14, w - h * 0.8, h * 0.2, h * 0.1, WHITE, None, 0, ' opacity="0.55"'))
    for i in range(1, 10):
        out.append(circle(w * i / 10, h * 0.5, 2.5, WHITE, None, 0, ' opacity="0.6"'))
    return "\n".join(out)


@picture("hart", group="room")
def heart(pic):
    w, h = pic.w, pic.h
    return path(heart_path(w / 2, h * 0.52, w * 0.86), CORAL, INK, 4) + \
        ellipse(w * 0.34, h * 0.36, w * 0.09, h * 0.06, WHITE, None, 0, ' opacity="0.8"')


@picture("messagebar_orange", group="room", fill="#FFA86B")
@picture("messagebar_yellow", group="room", fill=BUTTER)
def message_bar(pic, fill):
    """A banner strip the game slides in at four times this size and
    writes on from its left end, just above the picture's foot: the strip
    lies low, runs off both screen edges (the longest words do too), and
    Mofu peeks over it at the left, where no words come."""
    w = pic.w
    sw = 1.5
    top, bottom = 21, 38.5
    out = [rect(-4, top + 1.2, w + 8, bottom - top, 0, shade(fill, 0.8), INK, sw)]
    out.append(rect(-4, top, w + 8, bottom - top - 1.2, 0, fill, INK, sw))
    out.append(rect(-4, top + 1.6, w + 8, 2.2, 0, WHITE, None, 0, ' opacity="0.45"'))
    stitch = ' stroke-dasharray="2.2 2.2" opacity="0.55"'
    for y in (top + 4.6, bottom - 3.8):
        out.append(line(-4, y, w + 4, y, shade(fill, 0.72), 0.7, stitch))
    # Mofu's head and paws over the top edge.
    out.append(face(17, top - 5.5, 8.5, 1.1, "happy"))
    for x in (10.5, 23.5):
        out.append(ellipse(x, top + 0.6, 3, 2.2, FUR, INK, 1.1))
        out.append(line(x - 0.8, top + 0.1, x - 0.8, top + 1.6, INK, 0.5))
        out.append(line(x + 0.8, top + 0.1, x + 0.8, top + 1.6, INK, 0.5))
    out.append(path(heart_path(31, top - 11, 4.2), CORAL if fill != CORAL else WHITE, INK, 0.8))
    out.append(poly(star(4.5, top - 9, 2.6, 1.1), WHITE, INK, 0.6))
    return "\n".join(out)


@picture("tipsWindow", group="room")
def tips_window(pic):
    """A speech bubble on a cream card; the tip text is written on it."""
    w, h = pic.w, pic.h
    sw = 6
    out = [rect(sw / 2, sw / 2 + 4, w - sw, h - sw - 4, 26, shade(CREAM, 0.88), INK, sw)]
    out.append(rect(sw / 2, sw / 2, w - sw, h - sw - 4, 26, "#FFFBF2", INK, sw))
    out.append(rect(16, 12, w - 32, h - 34, 16, "none", "#E9D8BE", 3, ' stroke-dasharray="2 9"'))
    for x in (24, w - 24):
        out.append(path(f"M{x - 7:g},{h - 24:g} l5,-6 l5,6", "none", "#E2C7A2", 3))
    # A paw print in a corner, for the cat's voice.
    px, py = w - 34, 26
    out.append(ellipse(px, py + 4, 7, 6, SAKURA, None, 0))
    for dx, dy in ((-8, -5), (-3, -10), (3, -10), (8, -5)):
        out.append(circle(px + dx, py + dy, 2.6, SAKURA, None, 0))
    return "\n".join(out)


@picture("level2", group="room")
def level_plate(pic):
    """Behind the level number and EXP: a wooden plate with "Lv." burnt in.
    The game sets the plate's bottom edge and writes the labels just above
    it, so the wood runs down to the picture's foot; its top stays low
    enough for the short screen, whose edge cuts the picture's first rows."""
    w, h = pic.w, pic.h
    sw, top = 6, 13
    # No shadow lip under the face: the labels reach the picture's foot.
    face_h = h - top - sw / 2
    out = [rect(sw / 2, top, w - sw, face_h, 18, WOOD, INK, sw)]
    out.append(rect(sw + 4, top + face_h - 12, w - 2 * sw - 8, 8, 4, shade(WOOD, 0.9), None, 0))
    out.append(rect(16, top + 6, w - 32, 5, 2.5, WHITE, None, 0, ' opacity="0.3"'))
    # Grain, kept clear of where the labels go.
    for x0, x1, y in ((190, 250, top + 15), (300, 350, top + 40), (24, 70, top + 42)):
        out.append(path(f"M{x0:g},{y:g} q{(x1 - x0) / 2:g},-4 {x1 - x0:g},0", "none", shade(WOOD, 0.88), 2.5))
    out.append(text(46, top + face_h / 2, "Lv.", 28, WHITE, "middle", INK, 5))
    out.append(line(168, top + 10, 168, top + face_h - 8, shade(WOOD, 0.78), 4))
    # A nail at each end, as a sign board is hung.
    for x in (16, w - 16):
        out.append(circle(x, top + face_h / 2, 3.5, shade(WOOD, 0.7), INK, 2))
    return "\n".join(out)


@picture("icon_backplate", group="room")
def backplate(pic):
    """A tag under a count: the game writes the number from the tag's left
    end, and six digits run to a few units short of its right end, so both
    ends are square enough to hold the count to their edges."""
    w, h = pic.w, pic.h
    sw = 4
    a, b = sw / 2, 9  # the corners' radii: a tight left end, a round right one
    x0, y0, x1, y1 = sw / 2, sw / 2, w - sw / 2, h - sw / 2
    out = [path(f"M{x0:g},{y0 + a:g} q0,{-a:g} {a:g},{-a:g} H{x1 - b:g} q{b:g},0 {b:g},{b:g} V{y1 - b:g} "
                f"q0,{b:g} {-b:g},{b:g} H{x0 + a:g} q{-a:g},0 {-a:g},{-a:g} Z", "#FFF7EA", INK, sw)]
    out.append(rect(10, 7, w - 24, 5, 2.5, WHITE, None, 0, ' opacity="0.9"'))
    out.append(rect(8, h - 11, w - 26, 4, 2, shade("#FFF7EA", 0.93), None, 0))
    return "\n".join(out)


@picture("retryarrow", group="room")
def retry_arrow(pic):
    w, h = pic.w, pic.h
    cx, cy, r = w / 2, h / 2, 30
    out = [circle(cx, cy + 3, 44, shade(MINT, 0.8), INK, 4), circle(cx, cy, 44, MINT, INK, 4)]
    d = f"M{cx + r:g},{cy:g} A{r:g},{r:g} 0 1 1 {cx + r * 0.2:g},{cy - r * 0.98:g}"
    out.append(path(d, "none", INK, 16))
    out.append(path(d, "none", WHITE, 8))
    tip = (cx + r * 0.2, cy - r * 0.98)
    out.append(poly([(tip[0] - 2, tip[1] - 16), (tip[0] + 18, tip[1] + 2), (tip[0] - 4, tip[1] + 16)], WHITE, INK, 4))
    return "\n".join(out)


@picture("niboshiButton", group="room")
def niboshi_button(pic):
    return round_button(pic.w, pic.h, BUTTER, "ニボシ", fish_icon(50, 40, 52))


@picture("nekokanButton", group="room")
def nekokan_button(pic):
    return round_button(pic.w, pic.h, SKY, "ねこ缶", can_icon(50, 40, 38))


@picture("jyarashiButton", group="room")
def jyarashi_button(pic):
    return round_button(pic.w, pic.h, SAKURA, "じゃらし", teaser_icon(50, 38, 46))


@picture("zukanButton", group="room")
def zukan_button(pic):
    return round_button(pic.w, pic.h, LAVENDER, "ずかん", book_icon(50, 39, 42))


@picture("buynekokanButton", group="room")
def buy_nekokan_button(pic):
    plus = circle(74, 24, 13, CORAL, INK, 3) + text(74, 23, "+", 22, WHITE, "middle", INK, 3)
    return round_button(pic.w, pic.h, PEACH, "かう", can_icon(48, 40, 38) + plus)


@picture("stageChangeButton", group="room")
def stage_change_button(pic):
    door = (rect(18, 16, 34, 48, 6, WOOD, INK, 4) + circle(44, 42, 3, INK, None, 0))
    return pill_button(pic.w, pic.h, LEAF, "おへや", 28, door, label_x=122)


@picture("tweet", group="diary")
def share_button(pic):
    w, h = pic.w, pic.h
    bubble = path("M14,14 h18 a7,7 0 0 1 7,7 v8 a7,7 0 0 1 -7,7 h-10 l-7,6 v-6 h-1 a7,7 0 0 1 -7,-7 v-8 a7,7 0 0 1 7,-7 z",
                  WHITE, INK, 3)
    # The short screen centres the button near the left edge: the button is
    # drawn in the picture's right part so that it stays on screen.
    inset = 20
    return group(pill_button(w - inset, h, SKY, "シェア", 19, bubble, r=18, label_x=66), f"translate({inset} 0)")


@picture("returnBackButton", group="buttons")
def return_back_button(pic):
    back = path("M24,33 l14,-12 v7 h12 v10 h-12 v7 z", WHITE, INK, 3)
    return pill_button(pic.w, pic.h, MINT, "もどる", 26, back, label_x=96)


@picture("startButton", group="title")
def start_button(pic):
    paw = "".join([ellipse(52, 50, 14, 11, WHITE, INK, 3)] + [circle(52 + dx, 50 + dy, 5, WHITE, INK, 3)
                                                            for dx, dy in ((-14, -11), (-5, -19), (5, -19), (14, -11))])
    return pill_button(pic.w, pic.h, CORAL, "はじめる", 40, paw, label_x=166)


@picture("htpButton", group="title")
def htp_button(pic):
    q = circle(52, 44, 20, WHITE, INK, 3) + text(52, 43, "?", 28, CORAL)
    return pill_button(pic.w, pic.h, SKY, "あそびかた", 36, q, label_x=170)


@picture("creditButton", group="store")
def credit_button(pic):
    return pill_button(pic.w, pic.h, LAVENDER, "クレジット", 20, r=20)
