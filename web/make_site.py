#!/usr/bin/env python3
"""Puts the browser build's static site together in one folder.

The assets are what the desktop build's asset folder holds (pictures,
armatures, sounds rendered into <build>/assets), the in-tree picture
manifest, and the game's font cut down to the characters of the game's
texts. A picture drawn from an SVG source goes as that source made
self-contained (rsvg-convert's own SVG output: text turned into outlines,
every id its picture's own, so that the page can draw many in one), which
the page draws at the screen's resolution when the picture is first shown;
the others are quantised (pngquant). Sounds go as Ogg Vorbis where the
build made them. Each keeps the name the game uses.

They go into packs fetched by web/loader.js as the game needs them: the
first screen's pack before the game starts (the other files stand in it as
stubs: a picture's size header, an empty sound), then the room's, the rest
one pack at a time while the player plays, or at once when a frame or a tune
waits for one of its files. A pack of one screen class (tall, short) is only
fetched on a screen of that class. The plan is written into the page.
Beside them: the linked game, the page, the web app manifest, the icons and
the service worker, whose cache is named after a hash of everything served.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

FONT = Path("/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf")
# Where the game's own texts are written.
TEXT_DIRS = ["app", "scenes", "room", "sprites", "platform"]
TEXT_SUFFIXES = {".cpp", ".h", ".json", ".txt"}
PAGE_FILES = ["index.html", "manifest.webmanifest", "save_controls.js"]
# The page's own texts, drawn in the game's font too.
PAGE_TEXT_FILES = ["web/save_controls.js", "web/index.html"]
ICON_SIZES = [192, 512]
PNG_QUALITY = "65-95"

# The loading plan, in the order the packs are fetched. A pack takes the
# pictures of the art groups (assets/art/<group>/) and the files named
# ("font": the game's font); the first pack also takes every other file
# that is not a picture, and "later" every other picture.
PLAN = [
    # What the page paints as the title while the game loads (web/index.html).
    ("title", {"names": ["storyWhite.png", "caution.png", "startButton.png", "htpButton.png"]}),
    ("first", {"groups": ["title"]}),
    # What Start leads to, then what the title plays after 3.5 s.
    ("room", {"groups": ["room", "buttons", "food", "effects", "hiding", "cat"], "names": ["bg04.png"]}),
    # What the room's first frame needs after its pictures: its texts' font
    # and its sounds (the game waits for each file, not for the pack).
    ("room-late", {"names": ["se_system10.mp3", "SE_system46.mp3"], "font": True}),
    ("opening", {"names": ["op1.png", "op2.png", "op3.png", "op4.png", "op_cat1.png", "catKaiten.png"]}),
    ("stages", {"groups": ["stages"]}),
    ("store", {"groups": ["store"], "names": ["minato.mp3", "door_bell.mp3", "cat1a.mp3"]}),
    ("diary", {"groups": ["diary"]}),
    ("later", {}),
    ("howto", {"groups": ["howto"]}),
    ("story", {"groups": ["story"]}),
]
# The order the page draws pictures ahead in while the player plays
# (web/loader.js): what the room shows, what its buttons open (the store,
# the diary and the pictures of its tricks, "later"), then the other packs
# in the plan's order, the far scenes (the opening again, the other stages,
# how to play, the endings) last.
AHEAD_FIRST = ["room", "store", "diary", "later"]
# Pictures of one screen class; the other class's twin is "tall". X_4s.png
# is the short twin of X.png; these are named otherwise.
SHORT_TWINS = {"store_bg.png": "store_bg4s_half.png", "dummyBanner@2x.png": "dummyBanner.png"}


def fail(message):
    print(f"make_site: {message}", file=sys.stderr)
    sys.exit(1)


def text_characters(source):
    """Every character the game can put on screen: printable ASCII and all
    the other characters of its source files' texts."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("\u3000、。「」…・ー！？（）")
    for top in TEXT_DIRS:
        for path in sorted((source / top).rglob("*")):
            if path.suffix in TEXT_SUFFIXES and path.is_file():
                chars.update(ch for ch in path.read_text(encoding="utf-8", errors="replace") if ord(ch) > 0x7F)
    for name in PAGE_TEXT_FILES:
        chars.update(ch for ch in (source / name).read_text(encoding="utf-8") if ord(ch) > 0x7F)
    chars.discard("\ufffd")
    return "".join(sorted(chars))


def subset_font(characters, out, cache_dir):
    """The font cut to `characters`; kept beside the build by the hash of
    the character set, so an unchanged set costs nothing."""
    key = hashlib.sha256((str(FONT.stat().st_size) + characters).encode()).hexdigest()[:16]
    cached = cache_dir / f"font-{key}.ttf"
    if not cached.exists():
        if not FONT.exists():
            fail(f"the game's font is missing ({FONT}); scripts/bootstrap installs fonts-motoya-l-maruberi")
        cache_dir.mkdir(parents=True, exist_ok=True)
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
            f.write(characters)
            chars_file = f.name
        try:
            subprocess.run(["/usr/bin/python3", "-m", "fontTools.subset", str(FONT), f"--text-file={chars_file}",
                            f"--output-file={cached}.tmp", "--layout-features=*", "--no-hinting"], check=True)
        finally:
            os.unlink(chars_file)
        os.replace(f"{cached}.tmp", cached)
    out.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(cached, out)


def stage_assets(source, build, stage, font_name, cache_dir):
    """The folder mounted at /assets in the browser."""
    if stage.exists():
        shutil.rmtree(stage)
    built = build / "assets"
    if built.is_dir():
        shutil.copytree(built, stage)
    else:
        stage.mkdir(parents=True)
    shutil.copyfile(source / "assets" / "manifest.json", stage / "manifest.json")
    subset_font(text_characters(source), stage / font_name, cache_dir)


def art_sources(source):
    """Built picture path (relative to the asset folder) -> its SVG source."""
    root = source / "assets" / "art"
    return {str(Path(*svg.relative_to(root).parts[1:]).with_suffix(".png")): svg for svg in root.rglob("*.svg")}


def art_groups(source):
    """Built picture path (relative to the asset folder) -> its art group."""
    root = source / "assets" / "art"
    return {rel: svg.relative_to(root).parts[0] for rel, svg in art_sources(source).items()}


# Outline coordinates to a hundredth of a unit: a fiftieth of a pixel at
# four pixels a unit, and a third of the bytes.
LONG_NUMBER = re.compile(r"-?\d+\.\d{3,}")
PATH_DATA = re.compile(r'(\sd=")([^"]*)(")')
SVG_ID = re.compile(r'\bid="([^"]+)"')


def short_number(m):
    text = f"{float(m.group(0)):.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def self_contained_svg(svg, cache_dir):
    """(the inside of `svg` as rsvg-convert draws it: text as outlines, no
    font needed; its ids made its own; its viewBox [w, h]). Kept by the
    hash of the source."""
    data = svg.read_bytes()
    key = hashlib.sha256(b"svg1" + data).hexdigest()[:20]
    cached = cache_dir / "svg" / f"{key}.svg"
    if not cached.exists():
        done = subprocess.run(["rsvg-convert", "--format", "svg", str(svg)], capture_output=True)
        if done.returncode != 0:
            fail(f"rsvg-convert cannot redraw {svg}: {done.stderr.decode(errors='replace').strip()}")
        text = done.stdout.decode("utf-8")
        text = PATH_DATA.sub(lambda m: m.group(1) + LONG_NUMBER.sub(short_number, m.group(2)) + m.group(3), text)
        # Many pictures share one document in the page: each id is given
        # its picture's prefix, and every reference to it with it.
        prefix = "p" + key[:8] + "-"
        ids = set(SVG_ID.findall(text))
        text = SVG_ID.sub(lambda m: f'id="{prefix}{m.group(1)}"', text)
        text = re.sub(r"(url\(#|href=\"#)([^)\"]+)",
                      lambda m: m.group(1) + (prefix + m.group(2) if m.group(2) in ids else m.group(2)), text)
        root = re.search(r"<svg\b[^>]*>", text)
        end = text.rfind("</svg>")
        view = re.search(r'viewBox="([^"]+)"', root.group(0)) if root else None
        if not root or end < 0 or not view:
            fail(f"rsvg-convert's drawing of {svg} has no <svg viewBox>")
        w, h = (float(v) for v in view.group(1).replace(",", " ").split()[2:4])
        cached.parent.mkdir(parents=True, exist_ok=True)
        # Two pictures with the same source are redrawn at once by two
        # threads of one process: each its own temporary.
        fd, tmpname = tempfile.mkstemp(dir=cached.parent, prefix=f"{key}.", suffix=".tmp")
        os.close(fd)
        tmp = Path(tmpname)
        tmp.write_text(json.dumps([w, h]) + "\n" + text[root.end():end].strip(), encoding="utf-8")
        os.replace(tmp, cached)
    head, inner = cached.read_text(encoding="utf-8").split("\n", 1)
    return inner.encode("utf-8"), json.loads(head)


def screen_classes(names):
    """Picture name -> "tall" or "short" for those with a twin of the other
    screen class."""
    classes = {}
    pairs = dict(SHORT_TWINS)
    for name in names:
        if name.endswith("_4s.png"):
            pairs[name[: -len("_4s.png")] + ".png"] = name
    for tall, short in pairs.items():
        if tall in names and short in names:
            classes[tall], classes[short] = "tall", "short"
    return classes


def quantise(png, cache_dir):
    """The picture with a palette of its colours (pngquant), kept by the
    hash of its pixels file; the original where that is not smaller."""
    data = png.read_bytes()
    key = hashlib.sha256(PNG_QUALITY.encode() + data).hexdigest()[:20]
    cached = cache_dir / "png" / f"{key}.png"
    if not cached.exists():
        cached.parent.mkdir(parents=True, exist_ok=True)
        # Two pictures with the same pixels quantise at once: each its own
        # temporary, the same bytes replacing the cache entry.
        fd, tmpname = tempfile.mkstemp(dir=cached.parent, prefix=f"{key}.", suffix=".tmp")
        os.close(fd)
        tmp = Path(tmpname)
        done = subprocess.run(["pngquant", "--quality", PNG_QUALITY, "--speed", "3", "--strip", "--skip-if-larger",
                               "--force", "--output", str(tmp), "-"], input=data, capture_output=True,
                              env=dict(os.environ, OMP_NUM_THREADS="1"))
        # 98, 99: not smaller, or not good enough at that quality.
        if done.returncode == 0 and tmp.exists() and tmp.stat().st_size < len(data):
            os.replace(tmp, cached)
        else:
            if done.returncode not in (0, 98, 99):
                fail(f"pngquant failed on {png}: {done.stderr.decode(errors='replace').strip()}")
            tmp.write_bytes(data)
            os.replace(tmp, cached)
    return cached.read_bytes()


def encoded(source, build, stage, cache_dir, jobs):
    """(asset path -> the bytes the site serves for it, picture drawn in
    the page -> [its PNG's size, its viewBox size])."""
    files = {str(p.relative_to(stage)): p for p in sorted(stage.rglob("*")) if p.is_file()}
    out, drawn = {}, {}
    sources = art_sources(source)
    # The stills composed from an armature's parts (cmake/armatures.cmake).
    for svg in sorted((build / "armature-pictures").glob("*/*.svg")):
        sources.setdefault(svg.stem + ".png", svg)
    pngs = [rel for rel in files if rel.endswith(".png") and rel not in sources]
    svgs = [rel for rel in files if rel in sources]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for rel, data in zip(pngs, pool.map(lambda r: quantise(files[r], cache_dir), pngs)):
            out[rel] = data
        for rel, (data, view) in zip(svgs, pool.map(lambda r: self_contained_svg(sources[r], cache_dir), svgs)):
            out[rel] = data
            # The game reads a picture's file for its size: the page keeps
            # the built one's there.
            drawn[rel] = [list(png_header_size(files[rel].read_bytes()[:24])), view]
    for rel, path in files.items():
        if rel.endswith(".ogg") and rel[:-4] + ".mp3" in files:
            continue  # served under the .mp3 name
        if rel.endswith(".mp3") and rel[:-4] + ".ogg" in files:
            out[rel] = files[rel[:-4] + ".ogg"].read_bytes()
        elif rel not in out:
            out[rel] = path.read_bytes()
    return out, drawn


def png_header_size(data):
    if data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR":
        return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
    return None


def plan_packs(source, files, font_name):
    """[(pack name, screen class, [asset paths])] in fetch order."""
    groups = art_groups(source)
    classes = screen_classes(set(files))
    owner = {}
    for name, rule in PLAN:
        for rel in files:
            if rel not in owner and (groups.get(rel) in rule.get("groups", []) or rel in rule.get("names", [])
                                     or (rule.get("font") and rel == font_name)):
                owner[rel] = name
    for rel in files:
        owner.setdefault(rel, "later" if rel.endswith(".png") else "first")
    packs = []
    for name, _ in PLAN:
        for cls in ("", "tall", "short"):
            members = [rel for rel in sorted(files) if owner[rel] == name and classes.get(rel, "") == cls]
            if name in ("title", "first") and cls:
                # The first screen is the same on both classes.
                if members:
                    fail(f"the first pack holds pictures of one screen class: {members}")
                continue
            if members:
                packs.append((name + (f"-{cls}" if cls else ""), cls, members))
    return packs


def write_packs(source, build, stage, site, cache_dir, jobs, font_name):
    """The packs in site/packs/ (named after their contents, so that a
    cached one never goes stale) and the plan the page loads them by."""
    files, drawn = encoded(source, build, stage, cache_dir, jobs)
    packs_dir = site / "packs"
    if packs_dir.exists():
        shutil.rmtree(packs_dir)
    packs_dir.mkdir(parents=True)
    plan = {"packs": [], "stubs": {}}
    first_members, title_members = set(), set()
    for name, cls, members in plan_packs(source, files, font_name):
        blob, entries = bytearray(), []
        for rel in members:
            # A picture the page draws: its viewBox's size beside it.
            entries.append([rel, len(blob), len(files[rel])] + ([drawn[rel][1]] if rel in drawn else []))
            blob += files[rel]
        digest = hashlib.sha256(bytes(blob)).hexdigest()[:12]
        url = f"packs/{name}-{digest}.bin"
        (site / url).write_bytes(blob)
        plan["packs"].append({"name": name, "class": cls, "url": url, "bytes": len(blob), "files": entries})
        if name == "first":
            first_members = set(members)
        if name == "title":
            title_members = set(members)
    for rel, data in files.items():
        if rel in drawn:
            plan["stubs"][rel] = drawn[rel][0]
            continue
        if rel in first_members or rel in title_members:
            continue
        size = png_header_size(data) if rel.endswith(".png") else None
        # A picture's stub is its size; anything else is an empty file.
        plan["stubs"][rel] = list(size) if size else 0
    plan["ahead"] = ahead_order([p["name"] for p in plan["packs"]])
    return plan


def ahead_order(names):
    """The packs' indices in the order their pictures are drawn ahead."""
    plan_names = [name for name, _ in PLAN]
    unknown = [name for name in AHEAD_FIRST if name not in plan_names]
    if unknown:
        fail(f"AHEAD_FIRST names packs the plan does not have: {unknown}")
    def rank(i):
        base = names[i].rsplit("-", 1)[0] if names[i].endswith(("-tall", "-short")) else names[i]
        return (AHEAD_FIRST.index(base) if base in AHEAD_FIRST else len(AHEAD_FIRST), i)
    return sorted(range(len(names)), key=rank)


def maskable_svg(svg_text):
    """The icon for launchers that cut their own shape (a circle, a
    squircle): the picture inside the circle every launcher keeps (80 %
    across), on a full square of its own butter."""
    inner = re.sub(r"<\?xml[^>]*>", "", svg_text).strip()
    view = re.search(r'viewBox="([^"]+)"', inner)
    size = float(view.group(1).split()[2]) if view else 512.0
    root = re.search(r"<svg\b[^>]*>", inner)
    inner = inner[: root.start()] + re.sub(r'\s(width|height|x|y)="[^"]*"', "", root.group(0)) + inner[root.end():]
    inner = re.sub(r"<svg\b", f'<svg x="{size * 0.16:g}" y="{size * 0.16:g}" width="{size * 0.68:g}" height="{size * 0.68:g}"',
                   inner, count=1)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size:g}" height="{size:g}" viewBox="0 0 {size:g} {size:g}">'
            f'<rect width="{size:g}" height="{size:g}" fill="#FFE7A8"/>{inner}</svg>')


def make_icons(source, site, work):
    """The game's icon at the sizes a home screen asks for, plain and
    maskable; the page's own stand-in until the game has one."""
    svg = source / "assets" / "icon" / "mofutama.svg"
    if not svg.exists():
        svg = source / "web" / "icon.svg"
    maskable = work / "icon-maskable.svg"
    maskable.parent.mkdir(parents=True, exist_ok=True)
    maskable.write_text(maskable_svg(svg.read_text(encoding="utf-8")), encoding="utf-8")
    for size in ICON_SIZES:
        for src, name in ((svg, f"icon-{size}.png"), (maskable, f"icon-maskable-{size}.png")):
            subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                            "--output", str(site / name), str(src)], check=True)


def write_service_worker(source, site, plan):
    files = sorted(str(p.relative_to(site)) for p in site.rglob("*") if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    classes = {p["url"]: p["class"] for p in plan["packs"]}
    entries = [["./", ""]] + [[name, classes.get(name, "")] for name in files if name != "index.html"]
    core = ["./", "mofutama.js", "mofutama.wasm", plan["packs"][0]["url"]]
    text = (source / "web" / "sw.js").read_text(encoding="utf-8")
    text = text.replace("'@VERSION@'", json.dumps(digest.hexdigest()[:16]))
    text = text.replace("@CORE@", json.dumps(core))
    text = text.replace("@FILES@", json.dumps(entries))
    (site / "sw.js").write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--site", type=Path, required=True)
    parser.add_argument("--font-name", required=True)
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("JOBS") or os.cpu_count() or 1))
    args = parser.parse_args()
    source, build, site = args.source.resolve(), args.build.resolve(), args.site.resolve()

    site.mkdir(parents=True, exist_ok=True)
    for name in ("mofutama.js", "mofutama.wasm"):
        if not (build / name).exists():
            fail(f"{build / name} is missing: the game is not linked")
        shutil.copyfile(build / name, site / name)
    for name in PAGE_FILES:
        if name != "index.html":
            shutil.copyfile(source / "web" / name, site / name)
    stage_assets(source, build, build / "web-assets", args.font_name, build / "web-cache")
    plan = write_packs(source, build, build / "web-assets", site, build / "web-cache", args.jobs, args.font_name)
    plan["wasmBytes"] = (site / "mofutama.wasm").stat().st_size
    # The nominal sizes of what the page paints as the title.
    manifest = json.loads((source / "assets" / "manifest.json").read_text(encoding="utf-8"))["images"]
    plan["nominal"] = {rel: [manifest[rel]["w"], manifest[rel]["h"]] for rel, *_ in plan["packs"][0]["files"]}
    page = (source / "web" / "index.html").read_text(encoding="utf-8")
    if "/*@PLAN@*/null" not in page:
        fail("web/index.html has no /*@PLAN@*/null for the loading plan")
    page = page.replace("/*@PLAN@*/null", json.dumps(plan, separators=(",", ":")))
    # Inlined: one request fewer before the first download starts.
    loader = (source / "web" / "loader.js").read_text(encoding="utf-8")
    if '<script src="loader.js"></script>' not in page:
        fail("web/index.html does not load loader.js")
    page = page.replace('<script src="loader.js"></script>', "<script>\n" + loader + "</script>")
    (site / "index.html").write_text(page, encoding="utf-8")
    for stale in ("mofutama.data", "mofutama.data.js"):
        (site / stale).unlink(missing_ok=True)
    make_icons(source, site, build / "web-cache")
    write_service_worker(source, site, plan)


if __name__ == "__main__":
    main()
