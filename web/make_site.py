#!/usr/bin/env python3
"""Puts the browser build's static site together in one folder.

The assets are what the desktop build's asset folder holds (pictures,
armatures, sounds rendered into <build>/assets), the in-tree picture
manifest, and the game's font cut down to the characters of the game's
texts. They are packed into one file loaded once (mofutama.data), beside the
linked game, the page, the web app manifest, the icons and the service
worker, whose cache is named after a hash of everything it serves.
"""
import argparse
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
EMSCRIPTEN_PACKAGER = Path("/usr/share/emscripten/tools/file_packager.py")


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


def pack(stage, site, build):
    """One data file and its loader, built again only when the staged
    assets change."""
    digest = hashlib.sha256()
    for path in sorted(stage.rglob("*")):
        if path.is_file():
            digest.update(str(path.relative_to(stage)).encode() + b"\0" + path.read_bytes())
    stamp = build / "web-assets.sha256"
    data, loader = site / "mofutama.data", site / "mofutama.data.js"
    if stamp.exists() and stamp.read_text() == digest.hexdigest() and data.exists() and loader.exists():
        return
    env = dict(os.environ)
    env["NODE_PATH"] = "/usr/share/nodejs" + (":" + env["NODE_PATH"] if env.get("NODE_PATH") else "")
    subprocess.run([sys.executable, str(EMSCRIPTEN_PACKAGER), str(data), "--preload", f"{stage}@/assets",
                    f"--js-output={loader}", "--no-node"], check=True, env=env, cwd=build,
                   stdout=subprocess.DEVNULL)
    stamp.write_text(digest.hexdigest())


def make_icons(source, site):
    """The game's icon at the sizes a home screen asks for; the page's own
    stand-in until the game has one."""
    svg = source / "assets" / "icon" / "mofutama.svg"
    if not svg.exists():
        svg = source / "web" / "icon.svg"
    for size in ICON_SIZES:
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                        "--output", str(site / f"icon-{size}.png"), str(svg)], check=True)


def write_service_worker(source, site):
    files = sorted(str(p.relative_to(site)) for p in site.rglob("*") if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    text = (source / "web" / "sw.js").read_text(encoding="utf-8")
    text = text.replace("'@VERSION@'", json.dumps(digest.hexdigest()[:16]))
    text = text.replace("@FILES@", json.dumps(["./"] + files))
    (site / "sw.js").write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--site", type=Path, required=True)
    parser.add_argument("--font-name", required=True)
    args = parser.parse_args()
    source, build, site = args.source.resolve(), args.build.resolve(), args.site.resolve()

    site.mkdir(parents=True, exist_ok=True)
    for name in ("mofutama.js", "mofutama.wasm"):
        if not (build / name).exists():
            fail(f"{build / name} is missing: the game is not linked")
        shutil.copyfile(build / name, site / name)
    for name in PAGE_FILES:
        shutil.copyfile(source / "web" / name, site / name)
    stage_assets(source, build, build / "web-assets", args.font_name, build / "web-cache")
    pack(build / "web-assets", site, build)
    make_icons(source, site)
    write_service_worker(source, site)


if __name__ == "__main__":
    main()
