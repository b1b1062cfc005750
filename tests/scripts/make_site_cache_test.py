#!/usr/bin/env python3
"""web/make_site.py's caches of redrawn and quantised pictures: many threads
of one build asking for the same picture at once (two names, one source)
all get it, and leave one cache entry and no temporaries."""
import concurrent.futures
import shutil
import sys
import tempfile
import unittest
import struct
import zlib
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "web"))
import make_site  # noqa: E402

SVG = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" width="40" height="20">'
       '<rect id="r" width="40" height="20" fill="#f80"/></svg>')


def png(w, h):
    """A PNG of stripes in a few colours, so that a palette makes it smaller."""
    rows = b"".join(b"\0" + b"".join(bytes(((x // 4) * 60 % 256, 120, 200, 255)) for x in range(w))
                    for _ in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class SharedCache(unittest.TestCase):
    CASES = [
        ("svg", "rsvg-convert", "a.svg", SVG.encode(), make_site.self_contained_svg),
        ("png", "pngquant", "a.png", png(64, 64), make_site.quantise),
    ]

    def test_one_picture_asked_for_by_many_threads_at_once(self):
        for folder, tool, name, data, make in self.CASES:
            with self.subTest(folder):
                if not shutil.which(tool):
                    self.skipTest(f"{tool} is not installed")
                with tempfile.TemporaryDirectory() as d:
                    source, cache = Path(d) / name, Path(d) / "cache"
                    source.write_bytes(data)
                    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
                        got = list(pool.map(lambda _: make(source, cache), range(16)))
                    self.assertTrue(all(g == got[0] for g in got))
                    self.assertEqual([p.suffix for p in (cache / folder).iterdir()], ["." + folder])
                    # A second build takes it from the cache, the same.
                    self.assertEqual(make(source, cache), got[0])


if __name__ == "__main__":
    unittest.main()
