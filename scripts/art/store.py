"""The store at the harbour, its buttons, the credits card and the empty
ad space."""
from kit import (BUTTER, CARDBOARD, CORAL, CREAM, INK, MINT, SKY, WHITE, WOOD, circle, ellipse,
                 line, path, poly, rect, shade, star, text)
from picture import picture
from cat import face, sitting


def shop(w, h, counter_y, pier_y):
    """A shop front at the harbour; `counter_y` is where the buttons stand."""
    out = ['<defs><linearGradient id="storeSky%d" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#BFDDF2"/><stop offset="1" stop-color="#EAF5FB"/></linearGradient></defs>' % h]
    out.append(rect(0, 0, w, h, 0, "url(#storeSky%d)" % h, None, 0))
    for x, y, s in ((90, 130, 1.6), (470, 100, 1.3)):
        out.append("".join(circle(x + dx * s, y + dy * s, r * s, WHITE, None, 0)
                           for dx, dy, r in ((-10, 2, 8), (0, -3, 10), (11, 2, 8), (0, 4, 8))))
    # Sea, a lighthouse and a boat behind the shop.
    out.append(rect(0, 200, w, 80, 0, "#8FC3E6", None, 0))
    for x in range(20, w, 70):
        out.append(path(f"M{x},230 q10,-8 20,0", "none", WHITE, 3))
    out.append(rect(560, 130, 30, 100, 6, WHITE, INK, 5) + rect(560, 160, 30, 16, 0, CORAL, INK, 3) +
               poly([(552, 132), (575, 106), (598, 132)], CORAL, INK, 5))
    out.append(path("M60,236 h90 l-14,20 h-62 z", WHITE, INK, 4) + line(100, 236, 100, 190, INK, 4) +
               poly([(104, 194), (104, 232), (136, 232)], BUTTER, INK, 3))
    # The shop.
    top = 230
    out.append(rect(24, top, w - 48, pier_y - top, 10, "#FFF3DC", INK, 6))
    stripes = 9
    sw_ = (w - 20) / stripes
    for i in range(stripes):
        out.append(path(f"M{10 + i * sw_:g},{top - 10} h{sw_:g} v56 q-{sw_ / 2:g},24 -{sw_:g},0 z",
                        CORAL if i % 2 == 0 else WHITE, INK, 4))
    out.append(rect(w / 2 - 140, top + 70, 280, 50, 14, WOOD, INK, 5))
    out.append(text(w / 2, top + 95, "ねこ缶やさん", 30, WHITE, "middle", INK, 6))
    # The window with shelves of cans.
    wy = top + 134
    wh = counter_y - 90 - wy
    out.append(rect(60, wy, w - 120, wh, 10, "#DDEEF7", INK, 5))
    for k in range(1, 3):
        y = wy + wh * k / 3 + 8
        out.append(rect(64, y - 4, w - 128, 8, 2, WOOD, INK, 3))
        for i in range(7):
            x = 100 + i * 72
            out.append(rect(x - 20, y - 40, 40, 36, 8, [SKY, CORAL, MINT, BUTTER][(i + k) % 4], INK, 3))
            out.append(ellipse(x, y - 40, 20, 6, "#E6E9EE", INK, 3))
    out.append(line(80, wy + 16, 120, wy + 56, WHITE, 6) + line(100, wy + 16, 124, wy + 40, WHITE, 4))
    # The counter the buttons stand on, and the shop's lower wall.
    ct = counter_y - 90
    out.append(rect(24, ct, w - 48, 190, 10, "#E8C49A", INK, 6))
    out.append(rect(24, ct, w - 48, 24, 6, "#D9A877", INK, 4))
    # A cloth band across the counter's face with paw prints walking along.
    out.append(rect(27, ct + 46, w - 54, 48, 0, MINT, None, 0))
    for y in (ct + 46, ct + 94):
        out.append(line(27, y, w - 27, y, shade(MINT, 0.8), 3))
    for k, x in enumerate(range(52, w - 40, 53)):
        y = ct + 74 - (k % 2) * 8
        out.append(ellipse(x, y + 3, 7, 6, WHITE, None, 0, ' opacity="0.85"'))
        for dx, dy in ((-8, -4), (-3, -9), (3, -9), (8, -4)):
            out.append(circle(x + dx, y + dy, 2.6, WHITE, None, 0, ' opacity="0.85"'))
    # Things on the counter, low and kept to its two ends: the buttons stand
    # in the middle, and the counter's face stays plain under them.
    out.append(rect(52, ct - 8, 44, 8, 3, WOOD, INK, 3) + path(f"M58,{ct - 8} a16,16 0 0 1 32,0 Z", BUTTER, INK, 3)
               + circle(74, ct - 28, 4, BUTTER, INK, 2.5))
    rx = w - 160
    out.append(rect(rx, ct - 38, 84, 38, 8, CORAL, INK, 4) + rect(rx + 10, ct - 31, 38, 14, 3, "#DDEEF7", INK, 3))
    out.append("".join(circle(rx + 60 + (i % 2) * 11, ct - 28 + (i // 2) * 11, 3.6, WHITE, INK, 2) for i in range(4)))
    for i, c in enumerate((SKY, MINT)):
        out.append(rect(rx + 92 + i * 28, ct - 22, 24, 22, 5, c, INK, 3))
    # A door with a round window, and crates of cans beside it.
    dy = counter_y + 118
    out.append(rect(w / 2 - 60, dy, 120, pier_y - dy, 10, WOOD, INK, 5))
    out.append(circle(w / 2, dy + 50, 26, "#DDEEF7", INK, 4) + circle(w / 2 + 40, dy + 110, 6, BUTTER, INK, 3))
    for x in (70, 460):
        out.append(rect(x, pier_y - 80, 110, 80, 6, CARDBOARD, INK, 4) + line(x, pier_y - 40, x + 110, pier_y - 40, shade(CARDBOARD, 0.8), 3))
        for i in range(3):
            out.append(rect(x + 10 + i * 32, pier_y - 112, 28, 32, 6, [SKY, CORAL, MINT][i], INK, 3))
    # The pier.
    out.append(rect(0, pier_y, w, h - pier_y, 0, "#D9B48A", None, 0))
    for y in range(pier_y + 30, h, 40):
        out.append(line(0, y, w, y, "#C79E72", 3))
    out.append(line(-4, pier_y, w + 4, pier_y, INK, 6))
    out.append(sitting(110, pier_y + 110, 30, 5, "happy"))
    return "\n".join(out)


@picture("dummyBanner", group="store")
@picture("dummyBanner@2x", group="store")
def banner(pic):
    """The ad space: a quiet, clearly labelled empty frame."""
    w, h = pic.w, pic.h
    k = w / 320
    out = [rect(0, 0, w, h, 0, "#EDEBEA", None, 0)]
    out.append(rect(4 * k, 4 * k, w - 8 * k, h - 8 * k, 6 * k, "none", "#B9B2AC", 2 * k, f' stroke-dasharray="{6 * k:g} {5 * k:g}"'))
    out.append(text(w / 2, h / 2, "広告スペース", 16 * k, "#9A918A"))
    return "\n".join(out)


@picture("buyKanbanButton", group="store")
def signboard(pic):
    w, h = pic.w, pic.h
    out = [line(w / 2 - 30, 20, w / 2 - 30, h - 6, INK, 8), line(w / 2 + 30, 20, w / 2 + 30, h - 6, INK, 8)]
    out.append(line(w / 2 - 30, 20, w / 2 - 30, h - 6, WOOD, 4) + line(w / 2 + 30, 20, w / 2 + 30, h - 6, WOOD, 4))
    out.append(rect(6, 14, w - 12, 90, 16, shade(WOOD, 0.8), INK, 6))
    out.append(rect(6, 10, w - 12, 88, 16, WOOD, INK, 6))
    out.append(rect(16, 18, w - 32, 72, 10, "#FFF3DC", INK, 3))
    out.append(text(w / 2, 40, "ねこ缶", 26, INK))
    out.append(text(w / 2, 72, "かう", 24, CORAL))
    out.append(circle(w - 20, 14, 14, CORAL, INK, 4) + text(w - 20, 13, "+", 22, WHITE, "middle", INK, 3))
    return "\n".join(out)


@picture("recommendNekoButton", group="store")
def recommend(pic):
    w, h = pic.w, pic.h
    cx, cy = w / 2, h / 2
    out = [poly(star(cx, cy, 56, 46, 14), BUTTER, INK, 5)]
    out.append(circle(cx, cy, 40, WHITE, INK, 4))
    out.append(face(cx, cy + 2, 22, 3, "happy"))
    out.append(rect(cx - 46, cy + 26, 92, 26, 13, CORAL, INK, 4))
    out.append(text(cx, cy + 39, "おすすめ", 17, WHITE, "middle", INK, 3))
    return "\n".join(out)


# The short screen puts the card's top edge under the ad banner: the card
# starts this far down its picture.
CREDITS_TOP = 32


@picture("creditbg", group="store")
def credits_card(pic):
    w, h = pic.w, pic.h
    t = CREDITS_TOP
    out = [rect(5, t + 4, w - 10, h - t - 7, 22, shade(CREAM, 0.86), INK, 6)]
    out.append(rect(5, t, w - 10, h - t - 7, 22, "#FFFBF2", INK, 6))
    out.append(rect(18, t + 13, w - 36, h - t - 33, 14, "none", "#E9D8BE", 3, ' stroke-dasharray="2 9"'))
    out.append(face(w / 2, t + 36, 18, 3, "happy"))
    return "\n".join(out)


@picture("creditDammy", group="store")
def credits_close(pic):
    """Lies over the whole credits card as its close button: clear, but a
    round "×" in the card's corner says that a tap closes it."""
    w = pic.w
    x, y = w - 56, 56 + CREDITS_TOP * 2
    return (circle(x, y, 26, CORAL, INK, 5) + line(x - 9, y - 9, x + 9, y + 9, WHITE, 6) +
            line(x + 9, y - 9, x - 9, y + 9, WHITE, 6))


@picture("purchaseSheet", group="store")
def purchase_sheet(pic):
    """The sandbox's purchase sheet: a card under the title, the notice and
    the can count the desktop build writes; the choices are buttons of
    their own below."""
    w, h = pic.w, pic.h
    sw = 6
    out = [rect(sw / 2 + 4, sw / 2 + 6, w - sw - 4, h - sw - 6, 26, shade(CREAM, 0.86), INK, sw)]
    out.append(rect(sw / 2, sw / 2, w - sw - 4, h - sw - 6, 26, "#FFFBF2", INK, sw))
    out.append(path(f"M{sw / 2:g},{26 + sw / 2:g} a26,26 0 0 1 26,-26 H{w - sw - 4 - 23:g} a26,26 0 0 1 26,26 V120 H{sw / 2:g} Z",
                    BUTTER, INK, sw))
    out.append(rect(24, 14, w - 56, 6, 3, WHITE, None, 0, ' opacity="0.6"'))
    out.append(rect(36, 262, w - 76, 56, 28, "#F3E6D2", None, 0))
    out.append(face(76, 292, 18, 3, "happy"))
    # A "practice" stamp in the corner: nothing here is real.
    out.append(circle(w - 58, h - 62, 30, "none", CORAL, 4, ' opacity="0.75"'))
    out.append(text(w - 58, h - 62, "おためし", 13, CORAL, extra=' opacity="0.85"'))
    return "\n".join(out)


@picture("purchaseGetButton", group="store", fill=CORAL)
@picture("purchaseCloseButton", group="store", fill=MINT)
def sheet_button(pic, fill):
    """A choice on the purchase sheet; the game writes its words on it."""
    w, h = pic.w, pic.h
    from ui import pill_button
    return pill_button(w, h, fill, "", 10)


@picture("store_bg", group="store")
def store_tall(pic):
    return shop(pic.w, pic.h, 598, 900)


@picture("store_bg4s_half", group="store")
def store_short(pic):
    """The short screen's shop, drawn at its full size and shown halved."""
    return f'<g transform="scale(0.5)">{shop(640, 960, 580, 800)}</g>'
