"""Food and small effects: niboshi (dried sardines), the can, the smoke puff."""
from kit import (CORAL, EYE, INK, SKY, WHITE, circle, ellipse, path, poly, shade, soft_shadow, star)
from picture import picture


def niboshi(w, h, bend, tone):
    """A little dried fish, head on the left, body bent by `bend`."""
    sw = 3
    cy = h * 0.52
    body_fill = tone
    belly = shade(tone, 0.8)
    d = (f"M{w*0.12:g},{cy:g} C{w*0.22:g},{cy-h*0.36:g} {w*0.62:g},{cy-h*0.34-bend:g} {w*0.80:g},{cy-bend*0.6:g} "
         f"L{w*0.95:g},{cy-h*0.24-bend:g} L{w*0.92:g},{cy+h*0.02-bend*0.4:g} L{w*0.96:g},{cy+h*0.26-bend*0.2:g} "
         f"L{w*0.80:g},{cy+h*0.08-bend*0.5:g} C{w*0.62:g},{cy+h*0.30-bend:g} {w*0.24:g},{cy+h*0.30:g} {w*0.12:g},{cy:g} Z")
    out = [soft_shadow(w * 0.52, h * 0.86, w * 0.36, h * 0.08)]
    out.append(path(d, body_fill, INK, sw))
    out.append(path(f"M{w*0.2:g},{cy+h*0.1:g} C{w*0.4:g},{cy+h*0.2:g} {w*0.62:g},{cy+h*0.14-bend:g} {w*0.78:g},{cy+h*0.04-bend*0.5:g}",
                    "none", belly, 3))
    out.append(path(f"M{w*0.30:g},{cy-h*0.2:g} Q{w*0.34:g},{cy:g} {w*0.30:g},{cy+h*0.18:g}", "none", INK, 2.4))
    out.append(circle(w * 0.21, cy - h * 0.05, h * 0.075, WHITE, INK, 2))
    out.append(circle(w * 0.215, cy - h * 0.05, h * 0.035, EYE, None, 0))
    return "\n".join(out)


@picture("nekokan", group="food")
def nekokan(pic):
    """A round cat-food can seen slightly from above, a fish on its label."""
    w, h = pic.w, pic.h
    sw = 4
    c = w / 2
    out = [soft_shadow(c, h * 0.9, w * 0.4, h * 0.07)]
    out.append(path(f"M{w*0.1:g},{h*0.32:g} L{w*0.1:g},{h*0.74:g} A{w*0.4:g},{h*0.14:g} 0 0 0 {w*0.9:g},{h*0.74:g} L{w*0.9:g},{h*0.32:g} Z",
                    SKY, INK, sw))
    out.append(path(f"M{w*0.1:g},{h*0.5:g} A{w*0.4:g},{h*0.14:g} 0 0 0 {w*0.9:g},{h*0.5:g} L{w*0.9:g},{h*0.6:g} A{w*0.4:g},{h*0.14:g} 0 0 1 {w*0.1:g},{h*0.6:g} Z",
                    CORAL, None, 0))
    out.append(ellipse(c, h * 0.32, w * 0.4, h * 0.14, "#E6E9EE", INK, sw))
    out.append(ellipse(c, h * 0.32, w * 0.27, h * 0.08, "none", "#A9B0BA", 2.4))
    out.append(path(f"M{c-4:g},{h*0.27:g} l8,0", "none", INK, 2.4))
    # The fish on the label.
    out.append(path(f"M{w*0.33:g},{h*0.62:g} q{w*0.17:g},-{h*0.1:g} {w*0.3:g},0 l{w*0.08:g},-{h*0.05:g} l0,{h*0.1:g} l-{w*0.08:g},-{h*0.05:g} q-{w*0.13:g},{h*0.1:g} -{w*0.3:g},0 z",
                    WHITE, INK, 2))
    out.append(path(f"M{w*0.1:g},{h*0.32:g} L{w*0.1:g},{h*0.74:g} A{w*0.4:g},{h*0.14:g} 0 0 0 {w*0.9:g},{h*0.74:g} L{w*0.9:g},{h*0.32:g}",
                    "none", INK, sw))
    return "\n".join(out)


@picture("smoke", group="effects")
def smoke(pic):
    """A soft puff: overlapping pale circles, no outline, fading at the edge."""
    w, h = pic.w, pic.h
    out = []
    puffs = [(0.5, 0.56, 0.26), (0.3, 0.6, 0.18), (0.7, 0.6, 0.19), (0.42, 0.38, 0.19), (0.62, 0.4, 0.17), (0.5, 0.72, 0.17)]
    for x, y, r in puffs:
        out.append(circle(w * x, h * y + 3, w * r + 2, "#D8CCBF", None, 0, ' opacity="0.6"'))
    for x, y, r in puffs:
        out.append(circle(w * x, h * y - 1, w * r, WHITE, None, 0, ' opacity="0.9"'))
    out.append(circle(w * 0.4, h * 0.36, w * 0.07, WHITE, None, 0))
    return "\n".join(out)


@picture("niboshi01", group="food", tone="#C9D3DC", bend=0)
@picture("niboshi02", group="food", tone="#C4CCD8", bend=3)
@picture("niboshi03", group="food", tone="#D3D8DE", bend=-2)
def plain_niboshi(pic, tone, bend):
    return niboshi(pic.w, pic.h, bend, tone)


@picture("niboshi04", group="food")
def golden_niboshi(pic):
    """The golden one: a sparkle says it's special."""
    w, h = pic.w, pic.h
    return niboshi(w, h, 2, "#E8D27A") + "\n" + poly(star(w * 0.86, h * 0.16, 6, 2.4, 4, -90), WHITE, INK, 1.6)
