"""Four how-to-play pages, for the tall (640x1136) and the short (640x960)
screen: a heading, a picture of the room and a few words of our own."""
from kit import (BUTTER, CORAL, CREAM, FUR, INK, SAKURA, SKY, WHITE, WOOD, circle, group,
                 heart_path, line, path, poly, rect, shade, soft_shadow, star, text)
from picture import picture
from cat import sitting
from ui import fish_icon, can_icon, book_icon
import hiding

PAGES = [
    ("ニボシをあげよう", ["画面をタップすると", "ニボシが 出てくるよ。", "ねこが 見つけて 食べにくるよ。",
                          "ニボシは 時間で ふえるよ。"]),
    ("ハートをためよう", ["ニボシを 食べるたびに", "上の ハートのゲージが のびるよ。",
                          "いっぱいになると…", "ねこが へんしん！"]),
    ("ねこをさがそう", ["へんしんした ねこは", "どこかに かくれちゃう。", "ものを ゆびで どかして",
                        "さがしてね。", "げいを 見せてくれるよ！"]),
    ("ずかんとねこ缶", ["見つけた げいは", "ずかんに のこるよ。", "ねこ缶を あげると",
                        "ゲージが ぐんと のびるよ。", "ねこ缶は お店で 買えるよ。"]),
]


def finger(x, y, s=1.0):
    """A pointing hand, fingertip at (x, y)."""
    return group(path("M0,0 c-6,0 -10,4 -10,10 v34 l-10,-8 c-6,-4 -14,2 -10,9 l20,28 h40 c6,-10 8,-20 8,-32 v-14 "
                      "c0,-6 -8,-8 -12,-4 c0,-6 -8,-8 -12,-3 c0,-5 -8,-7 -12,-2 v-8 c0,-6 -4,-10 -10,-10 z",
                      "#FFE3CF", INK, 4), f"translate({x},{y}) scale({s})")


def ripple(x, y):
    return circle(x, y, 18, "none", CORAL, 4) + circle(x, y, 32, "none", CORAL, 3, ' opacity="0.5"')


def mini_room(content):
    """A 440x440 window onto the room, content drawn inside."""
    return (f'<defs><clipPath id="miniRoom"><rect x="0" y="0" width="440" height="440" rx="40"/></clipPath></defs>'
            + rect(6, 10, 440, 440, 40, shade(CREAM, 0.8), None, 0)
            + group(rect(0, 0, 440, 440, 0, "#F6E6CC", None, 0)
                    + "".join(line(0, y, 440, y, "#EBD6B6", 3) for y in range(120, 440, 50))
                    + rect(0, 0, 440, 100, 0, "#FFF4E0", None, 0) + line(0, 100, 440, 100, INK, 4)
                    + content, extra=' clip-path="url(#miniRoom)"')
            + rect(0, 0, 440, 440, 40, "none", INK, 8))


def scene(n):
    if n == 0:
        c = sitting(140, 330, 56, 6, "open", "open")
        c += group(fish_icon(0, 0, 70, "#C9D3DC", 4), "translate(320,330)")
        c += ripple(320, 330) + finger(328, 340, 1.3)
        c += group(fish_icon(0, 0, 50, "#C9D3DC", 3), "translate(260,400) rotate(-10)")
        return mini_room(c)
    if n == 1:
        c = rect(40, 30, 360, 44, 22, "#FFF7EA", INK, 6) + rect(50, 38, 250, 28, 14, CORAL, None, 0)
        c += path(heart_path(48, 52, 40), CORAL, INK, 4)
        c += path("M320,52 h50 M350,36 l20,16 l-20,16", "none", INK, 6)
        c += sitting(200, 380, 62, 6, "happy", "open")
        c += group(fish_icon(0, 0, 60, "#C9D3DC", 4), "translate(320,380) rotate(10)")
        c += poly(star(90, 170, 22, 9), BUTTER, INK, 4) + poly(star(350, 190, 16, 7), BUTTER, INK, 3)
        return mini_room(c)
    if n == 2:
        c = path("M200,300 q50,4 46,-50", "none", INK, 26) + path("M200,300 q50,4 46,-50", "none", FUR, 16)
        c += group(hiding.danbo(90, 80), "translate(50,170) scale(1.8)")
        # the cushion fills its box to the floor: its shadow goes under it here
        c += soft_shadow(325, 265, 70, 9)
        c += group(hiding.kussyonMaru(), "translate(250,120) scale(1.5)")
        c += path("M330,300 l60,50", "none", CORAL, 6, ' stroke-dasharray="10 10"')
        c += finger(392, 330, 1.2)
        c += text(130, 130, "?", 60, CORAL, "middle", WHITE, 8)
        return mini_room(c)
    c = group(book_icon(0, 0, 150, 6), "translate(130,200)")
    c += group(can_icon(0, 0, 110, 6), "translate(320,200)")
    c += sitting(220, 410, 44, 6, "happy")
    c += poly(star(220, 100 + 180, 0.1, 0.1), BUTTER, None, 0)
    c += poly(star(380, 310, 20, 8), BUTTER, INK, 4) + poly(star(60, 320, 16, 7), SAKURA, INK, 4)
    return mini_room(c)


def page(n, h):
    tall = h == 1136
    w = 640
    title, lines = PAGES[n]
    out = [f'<defs><linearGradient id="htpBg{n}{h}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#EAF6EE"/>'
           f'<stop offset="1" stop-color="#FFF6E6"/></linearGradient></defs>',
           rect(0, 0, w, h, 0, f"url(#htpBg{n}{h})", None, 0)]
    for i in range(30):
        x, y = (i * 97) % w, (i * 173) % h
        out.append(circle(x, y, 5 + i % 4, WHITE, None, 0, ' opacity="0.7"'))
    top = 110 if tall else 96
    # Heading: "あそびかた" and the page dots.
    out.append(rect(170, top - 40, 300, 64, 32, SKY, INK, 6))
    out.append(text(w / 2, top - 8, "あそびかた", 36, WHITE, "middle", INK, 6))
    for i in range(4):
        out.append(circle(w / 2 - 45 + i * 30, top + 48, 10, CORAL if i == n else WHITE, INK, 4))
    ty = top + 110 if tall else top + 96
    out.append(text(w / 2, ty, title, 52, CORAL, "middle", INK, 10))
    out.append(text(w / 2, ty, title, 52, CORAL))
    py = ty + 50 if tall else ty + 40
    scale = 1.0 if tall else 0.82
    out.append(group(scene(n), f"translate({w / 2 - 220 * scale:g},{py}) scale({scale})"))
    cy = py + 440 * scale + (40 if tall else 24)
    lh = 46 if tall else 42
    card_h = lh * len(lines) + 36
    out.append(rect(64, cy + 6, w - 128, card_h, 28, shade(CREAM, 0.86), None, 0))
    out.append(rect(64, cy, w - 128, card_h, 28, "#FFFBF2", INK, 6))
    for i, s in enumerate(lines):
        out.append(text(w / 2, cy + 18 + lh / 2 + i * lh, s, 30 if tall else 28, INK))
    out.append(page_badge(w / 2, cy + card_h + 40, n + 1))
    return "\n".join(out)


def page_badge(cx, cy, page):
    """The page number on a small pill: this page bold, a short slash, the
    count smaller. Set glyph by glyph, so the face's even Latin widths do
    not space it out like a typewriter."""
    out = [rect(cx - 46, cy - 22, 92, 44, 22, "#FFFBF2", INK, 4)]
    out.append(text(cx - 19, cy, str(page), 30, INK, "middle", INK, 1.2))
    out.append(path(f"M{cx + 1:g},{cy + 10:g} L{cx + 9:g},{cy - 10:g}", "none", WOOD, 4))
    out.append(text(cx + 23, cy + 2, "4", 22, INK, extra=' opacity="0.7"'))
    return "\n".join(out)


@picture("htp0", group="howto", n=0)
@picture("htp1", group="howto", n=1)
@picture("htp2", group="howto", n=2)
@picture("htp3", group="howto", n=3)
@picture("htp0_4s", group="howto", n=0)
@picture("htp1_4s", group="howto", n=1)
@picture("htp2_4s", group="howto", n=2)
@picture("htp3_4s", group="howto", n=3)
def howto_page(pic, n):
    """Page `n` for the tall screen, or with "_4s" for the short one."""
    pic.require(640, 960 if pic.name.endswith("_4s") else 1136)
    return page(n, pic.h)
