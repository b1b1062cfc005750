"""The diary: page frames, the entry frame, medals, personality badges, the
invitation card."""
from kit import (BUTTER, CORAL, CREAM, INK, LEAF, SAKURA, WHITE, WOOD, circle, ellipse, heart_path,
                 line, path, poly, rect, shade, star, text)
from picture import picture
from cat import face


PAGE_FOOT = 359  # the pages end here: the return button sits below them


def paper(w, h, fill="#FFFBF2", r=18, sw=6):
    """A sheet whose drawn edge and shadow end at `h`."""
    out = [rect(sw / 2 + 4, sw / 2 + 6, w - sw - 4, h - sw - 6, r, shade(fill, 0.86), INK, sw)]
    out.append(rect(sw / 2, sw / 2, w - sw - 4, h - sw - 6, r, fill, INK, sw))
    return "\n".join(out)


def heading(cx, y, label, fill=CORAL):
    out = [rect(cx - 56, y - 16, 112, 32, 16, fill, INK, 4)]
    out.append(text(cx, y, label, 20, WHITE, "middle", INK, 3.5))
    return "\n".join(out)


def bookmark(x):
    return path(f"M{x:g},2 v36 l8,-7 l8,7 v-36", SAKURA, INK, 3)


@picture("zukanWakuMini_h4", group="diary")
def mini_page(pic):
    """Four cards: name over picture over three medals (the game places
    them; see the diary's slot table). The cards keep clear of the left
    edge, where the short screen puts the badge and the share button."""
    w = pic.w
    out = [paper(w, PAGE_FOOT)]
    cells = [(95, 40, 190), (215, 40, 190), (95, 206, 350), (215, 206, 350)]
    for cx, top, bottom in cells:
        out.append(rect(cx - 55 + 2, top + 3, 110, bottom - top, 12, shade(CREAM, 0.88), None, 0))
        out.append(rect(cx - 55, top, 110, bottom - top, 12, WHITE, INK, 3))
        out.append(rect(cx - 46, top + 28, 92, 94, 10, "#F7EFE3", None, 0))
        out.append(rect(cx - 48, bottom - 25, 96, 20, 10, "#F3E6D2", None, 0))
    out.append(heading(80, 20, "ずかん"))
    out.append(bookmark(258))
    return "\n".join(out)


@picture("zukanWakuBig_h", group="diary")
def big_page(pic):
    """The entry page, laid under where the game writes: the name on the
    paper, a stats card under the two caption bars and their values, a
    photo mat under the picture (its spot moves a little with the screen
    class, so the mat holds both), and a framed board under the
    description panel."""
    w = pic.w
    out = [paper(w, PAGE_FOOT)]
    out.append(heading(80, 24, "ずかん"))
    out.append(bookmark(258))
    # Stats card: rarity and play count, bars and values.
    out.append(rect(42 + 2, 80 + 3, 96, 122, 10, shade(CREAM, 0.86), None, 0))
    out.append(rect(42, 80, 96, 122, 10, WHITE, INK, 3))
    out.append(line(50, 138, 130, 138, "#EADBC6", 2, ' stroke-dasharray="1 5"'))
    # Photo mat with two bits of tape.
    out.append(rect(132 + 3, 48 + 4, 132, 140, 8, shade(CREAM, 0.84), None, 0))
    out.append(rect(132, 48, 132, 140, 8, WHITE, INK, 3))
    out.append(rect(138, 54, 120, 128, 4, "#F7EFE3", None, 0))
    for x, rot in ((140, -32), (256, 32)):
        out.append(rect(x - 14, 42, 28, 11, 2, BUTTER, None, 0, f' opacity="0.85" transform="rotate({rot} {x} 47)"'))
    # The board under the description.
    out.append(rect(42, 195, 216, 152, 12, WOOD, INK, 4))
    out.append(rect(46, 198, 208, 2.5, 1.2, WHITE, None, 0, ' opacity="0.35"'))
    out.append(rect(49, 200, 202, 142, 6, "#FFFDF6", shade(WOOD, 0.78), 2))
    for x in (60, 240):
        out.append(circle(x, 199, 4, CORAL, INK, 2))
    return "\n".join(out)


@picture("zukanWakuMini_dammy", group="diary")
def entry_frame(pic):
    """Lies over an entry's picture as its button: a ring with photo
    corners, clear in the middle so the picture shows."""
    w, h = pic.w, pic.h
    out = [rect(6, 6, w - 12, h - 12, 18, "none", INK, 8), rect(6, 6, w - 12, h - 12, 18, "none", "#FFF3DC", 4)]
    for x, y, sx, sy in ((10, 10, 1, 1), (w - 10, 10, -1, 1), (10, h - 10, 1, -1), (w - 10, h - 10, -1, -1)):
        out.append(poly([(x, y), (x + sx * 34, y), (x, y + sy * 34)], WOOD, INK, 3))
    return "\n".join(out)


@picture("kunCopper", group="diary", metal="#E59B6A", rim="#C9774A", mark="銅")
@picture("kunSilver", group="diary", metal="#D9DEE6", rim="#A9B2C0", mark="銀")
@picture("kunGold", group="diary", metal="#FFD45C", rim="#E5A92E", mark="金")
def medal(pic, metal, rim, mark):
    """A medal shaped like a cat's head. Shown black until earned, so its
    face is a little clear: the black one reads as a dark rim round a grey
    face with the star on it, not a blot."""
    w, h = pic.w, pic.h
    cx, cy, r = w / 2, h / 2 + 8, 44
    out = []
    for s in (-1, 1):
        out.append(poly([(cx + s * 40, cy - 20), (cx + s * 36, cy - 58), (cx + s * 8, cy - 40)], metal, INK, 6))
        out.append(poly([(cx + s * 33, cy - 30), (cx + s * 31, cy - 48), (cx + s * 16, cy - 38)], rim, None, 0))
    ri = r - 12
    ring = (f"M{cx - r:g},{cy:g} a{r:g},{r:g} 0 1 0 {2 * r:g},0 a{r:g},{r:g} 0 1 0 {-2 * r:g},0 Z "
            f"M{cx - ri:g},{cy:g} a{ri:g},{ri:g} 0 1 1 {2 * ri:g},0 a{ri:g},{ri:g} 0 1 1 {-2 * ri:g},0 Z")
    out.append(path(ring, metal, INK, 6, ' fill-rule="evenodd"'))
    out.append(circle(cx, cy, r - 8, "none", rim, 4))
    out.append(circle(cx, cy, ri, metal, None, 0, ' opacity="0.55"'))
    out.append(poly(star(cx, cy + 2, 22, 9), rim, INK, 3))
    out.append(text(cx, cy + 3, mark, 14, INK))
    out.append(ellipse(cx - 18, cy - 20, 10, 6, WHITE, None, 0, f' opacity="0.7" transform="rotate(-30 {cx - 18} {cy - 20})"'))
    return "\n".join(out)


@picture("al_0neko", group="diary", fill=CORAL, label="ねこらしい", eyes="open")
@picture("al_1nonbiri", group="diary", fill=LEAF, label="のんびりや", eyes="closed")
@picture("al_2human", group="diary", fill="#8FB3D9", label="ひとなつこい", eyes="happy")
def badge(pic, fill, label, eyes):
    """The personality badge: a face medallion on a short ribbon. The short
    screen shows it small with its centre near the left edge, so the whole
    badge lies in the right part of the picture and stays on screen."""
    x0, x1 = 52, 172
    cx = (x0 + x1) / 2
    dark = shade(fill, 0.8)
    out = [poly([(x0, 42), (x0 + 16, 42), (x0 + 16, 70), (x0, 70), (x0 + 6, 56)], dark, INK, 3),
           poly([(x1, 42), (x1 - 16, 42), (x1 - 16, 70), (x1, 70), (x1 - 6, 56)], dark, INK, 3)]
    out.append(rect(x0 + 7, 36, x1 - x0 - 14, 30, 10, fill, INK, 3.5))
    out.append(rect(x0 + 14, 39.5, x1 - x0 - 28, 3, 1.5, WHITE, None, 0, ' opacity="0.5"'))
    out.append(circle(cx, 24, 19, CREAM, INK, 3.5))
    out.append(face(cx, 27, 11, 2.2, eyes))
    out.append(text(cx, 53, label, 16 if len(label) > 5 else 17, WHITE, "middle", INK, 3.5))
    return "\n".join(out)


@picture("dbmini", group="diary")
def invite_card(pic):
    """The invitation, shown at 2.6 times this size: a letter standing in an
    open envelope. The game writes the title and the question on the plain
    letter and its two answers low on the pocket, so the letter carries no
    lines or seal, and each answer gets a button under it; the heart seal
    sits between them."""
    w, h = pic.w, pic.h
    sw = 2.3
    env, env_dark = SAKURA, shade(SAKURA, 0.86)
    out = [rect(sw / 2 + 1.5, sw / 2 + 2.5, w - sw - 1.5, h - sw - 2.5, 10, env_dark, INK, sw)]
    out.append(rect(sw / 2, sw / 2, w - sw - 1.5, h - sw - 2.5, 10, env, INK, sw))
    # The open flap behind the letter.
    out.append(poly([(8, 10), (w / 2, 2.5), (w - 10, 10)], shade(SAKURA, 0.93), None, 0))
    # The letter: plain paper where the words go.
    lx0, lx1, ly0, ly1 = 16, w - 18, 7, 112
    out.append(rect(lx0 + 1.2, ly0 + 1.6, lx1 - lx0, ly1 - ly0, 7, shade(CREAM, 0.9), None, 0))
    out.append(rect(lx0, ly0, lx1 - lx0, ly1 - ly0, 7, "#FFFBF2", INK, 1.6))
    out.append(rect(lx0 + 4, ly0 + 3, lx1 - lx0 - 8, 1.8, 0.9, WHITE, None, 0))
    # Little paws walking along the letter's empty corner.
    for i, (x, y) in enumerate(((24, 60), (30, 68))):
        out.append(ellipse(x, y + 1.5, 2.6, 2.2, SAKURA, None, 0))
        for dx, dy in ((-3, -2), (-1.1, -3.8), (1.1, -3.8), (3, -2)):
            out.append(circle(x + dx, y + dy, 1, SAKURA, None, 0))
    # The pocket in front, its lip a shallow V.
    pocket = f"M{sw / 2:g},98 L{w / 2:g},108 L{w - sw / 2 - 1.5:g},98 V{h - sw / 2 - 12:g} a10,10 0 0 1 -10,10 H{sw / 2 + 10:g} a10,10 0 0 1 -10,-10 Z"
    out.append(path(pocket, shade(SAKURA, 1.04) if False else "#FBCBD8", INK, sw))
    out.append(path(f"M{sw / 2 + 6:g},{h - 10:g} L{w / 2:g},{h - 30:g} L{w - 8:g},{h - 10:g}", "none", shade("#FBCBD8", 0.9), 1.2))
    # The two answers' buttons, and the seal between them.
    for x0, x1, fill in ((13, 100, CREAM), (122, 202, "#E4F1FB")):
        out.append(rect(x0, 116.5, x1 - x0, 28, 12, shade(fill, 0.82), INK, 1.8))
        out.append(rect(x0, 114, x1 - x0, 27, 12, fill, INK, 1.8))
        out.append(rect(x0 + 7, 116.6, x1 - x0 - 14, 3, 1.5, WHITE, None, 0, ' opacity="0.9"'))
    out.append(path(heart_path(w / 2 + 1, 129, 15), CORAL, INK, 1.6))
    out.append(ellipse(w / 2 - 2, 125.5, 2, 1.3, WHITE, None, 0, ' opacity="0.8"'))
    return "\n".join(out)
