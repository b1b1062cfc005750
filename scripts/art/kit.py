"""Shared look helpers for the picture sources: palette, outline widths,
rounded shapes, labels in MotoyaLMaru. Every function returns SVG markup."""
import math

INK = "#5B4636"
CREAM, BUTTER, PEACH, CORAL = "#FFF3DC", "#FFE7A8", "#FFC9A8", "#FF8F7A"
SAKURA, MINT, SKY, LAVENDER = "#F8B7C9", "#BFE6CF", "#BFDDF2", "#D7CCEF"
WOOD, CARDBOARD, LEAF, WHITE = "#D9A877", "#D6A96B", "#8CC88A", "#FFFFFF"
FUR, FUR_SHADOW, PINK, BLUSH, EYE = "#FFFAF0", "#EFE2CF", "#F6B4C1", "#F9CBD3", "#3E302B"
FONT = "MotoyaLMaru"


def shade(hex_colour, f=0.85):
    """The fill's shadow tone: darker and a little warmer."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    r, g, b = r * f, g * (f - 0.03), b * (f - 0.08)
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


def outline_for(w, h):
    return 6 if min(w, h) >= 100 else 4


def svg(w, h, body, title):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<title>{title}</title>\n{body}\n</svg>\n')


def _stroke(stroke, sw):
    if not stroke or not sw:
        return ""
    return f' stroke="{stroke}" stroke-width="{sw:g}" stroke-linejoin="round" stroke-linecap="round"'


def rect(x, y, w, h, r, fill, stroke=INK, sw=6, extra=""):
    return f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{r:g}" fill="{fill}"{_stroke(stroke, sw)}{extra}/>'


def circle(cx, cy, r, fill, stroke=INK, sw=6, extra=""):
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}"{_stroke(stroke, sw)}{extra}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=6, extra=""):
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{fill}"{_stroke(stroke, sw)}{extra}/>'


def path(d, fill="none", stroke=INK, sw=6, extra=""):
    return f'<path d="{d}" fill="{fill}"{_stroke(stroke, sw)}{extra}/>'


def poly(points, fill, stroke=INK, sw=6, extra=""):
    pts = " ".join(f"{x:g},{y:g}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}"{_stroke(stroke, sw)}{extra}/>'


def line(x1, y1, x2, y2, stroke=INK, sw=4, extra=""):
    return f'<line x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}"{_stroke(stroke, sw)}{extra}/>'


def group(body, transform="", extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}{extra}>{body}</g>"


def text(x, y, s, size, fill=INK, anchor="middle", outline=None, ow=0, weight="normal", extra=""):
    """A label; `y` is the middle of the letters. With `outline`, the outline
    is drawn under the fill (white letters with a brown edge)."""
    o = ""
    if outline:
        o = f' stroke="{outline}" stroke-width="{ow:g}" stroke-linejoin="round" paint-order="stroke"'
    return (f'<text x="{x:g}" y="{y + size * 0.36:g}" font-family="{FONT}" font-size="{size:g}" '
            f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}"{o}{extra}>{s}</text>')


def star(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_path(cx, cy, s):
    """A heart `s` wide centred on (cx, cy)."""
    k = s / 2
    return (f"M{cx:g},{cy + k * 0.9:g} C{cx - k * 1.1:g},{cy + k * 0.1:g} {cx - k:g},{cy - k * 0.9:g} {cx:g},{cy - k * 0.35:g} "
            f"C{cx + k:g},{cy - k * 0.9:g} {cx + k * 1.1:g},{cy + k * 0.1:g} {cx:g},{cy + k * 0.9:g} Z")


def soft_shadow(cx, cy, rx, ry, opacity=0.18):
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{INK}" opacity="{opacity}"/>'
