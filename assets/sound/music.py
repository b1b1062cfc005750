#!/usr/bin/env python3
"""Renders a looping tune from its ABC score.

    music.py SCORE.abc SOUNDFONT OUT.wav

The score is played three times over (abc2midi, then fluidsynth), and the
middle pass is cut out on its exact bar boundaries: its start already holds
the reverb tail of the pass before, and its end runs straight into the same
notes it starts with, so the file loops without a gap or a click.
"""
import array
import re
import subprocess
import sys
import tempfile
import wave
from fractions import Fraction
from pathlib import Path

RATE = 44100
PASSES = 3
PEAK = 10 ** (-1.0 / 20)  # -1 dBFS; the game plays the music quietly


def split_voices(text):
    """Header lines, then (voice header, body lines) per voice."""
    header, voices = [], []
    for line in text.splitlines():
        if line.startswith("V:"):
            voices.append((line, []))
        elif voices:
            voices[-1][1].append(line)
        else:
            header.append(line)
    return header, voices


def field(header, name):
    for line in header:
        if line.startswith(name + ":"):
            return line[len(name) + 1:].strip()
    sys.exit(f"music.py: the score has no {name}: field")


def seconds_per_bar(header):
    meter = Fraction(field(header, "M"))
    beat, bpm = field(header, "Q").split("=")
    return float(meter / Fraction(beat) * 60 / int(bpm))


def bars(body):
    music = [l for l in body if l.strip() and not l.startswith("%")]
    return sum(len(re.findall(r"\|", l)) for l in music)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: music.py SCORE.abc SOUNDFONT OUT.wav")
    score, soundfont, out = (Path(a) for a in sys.argv[1:])
    header, voices = split_voices(score.read_text(encoding="utf-8"))
    counts = {bars(body) for _, body in voices}
    if len(counts) != 1:
        sys.exit(f"music.py: the voices of {score.name} differ in length: {sorted(counts)} bars")
    loop = round(counts.pop() * seconds_per_bar(header) * RATE)

    # Program changes inside a voice stay in place on every pass.
    tripled = list(header)
    for name, body in voices:
        tripled.append(name)
        tripled.extend(body * PASSES)

    with tempfile.TemporaryDirectory() as tmp:
        abc, mid, raw = (Path(tmp) / n for n in ("tune.abc", "tune.mid", "tune.wav"))
        abc.write_text("\n".join(tripled) + "\n", encoding="utf-8")
        subprocess.run(["abc2midi", str(abc), "-o", str(mid), "-silent"], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["fluidsynth", "-ni", "-q", "-r", str(RATE), "-g", "0.5", "-F", str(raw),
                        str(soundfont), str(mid)], check=True, stdout=subprocess.DEVNULL)
        with wave.open(str(raw), "rb") as w:
            if w.getframerate() != RATE or w.getsampwidth() != 2:
                sys.exit("music.py: fluidsynth wrote an unexpected format")
            channels = w.getnchannels()
            pcm = array.array("h", w.readframes(w.getnframes()))

    if len(pcm) < channels * loop * 2:
        sys.exit(f"music.py: the rendering is shorter than two passes ({len(pcm) // channels} frames)")
    middle = pcm[channels * loop: channels * loop * 2]
    peak = max(max(middle), -min(middle)) or 1
    scale = PEAK * 32767 / peak
    scaled = array.array("h", (int(round(v * scale)) for v in middle))
    with wave.open(str(out), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(scaled.tobytes())


if __name__ == "__main__":
    main()
