#!/usr/bin/env python3
"""The game's sound effects, synthesised from recipes: no recording, no samples.

    effects.py OUTDIR      writes one 44.1 kHz mono 16-bit WAV per effect

Every effect is built from sines, noise and simple filters, scaled so its
peak sits at -3 dBFS. Noise comes from a seeded generator, so the files are
the same on every machine.
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 44100
PEAK_DBFS = -3.0


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buf, part, at=0.0, gain=1.0):
    start = int(at * RATE)
    if start + len(part) > len(buf):
        buf.extend([0.0] * (start + len(part) - len(buf)))
    for i, v in enumerate(part):
        buf[start + i] += v * gain


def env_ad(n, attack, decay):
    """Linear attack then exponential decay (decay = time constant, s)."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            out.append(math.exp(-(i - a) / (decay * RATE)))
    return out


def fade_tail(buf, seconds=0.01):
    n = min(len(buf), int(seconds * RATE))
    for i in range(n):
        buf[len(buf) - n + i] *= 1 - (i + 1) / n
    return buf


class Resonator:
    """Two-pole band-pass resonator (Klatt style), retunable per sample."""

    def __init__(self):
        self.y1 = self.y2 = 0.0

    def step(self, x, freq, bw):
        r = math.exp(-math.pi * bw / RATE)
        c = -r * r
        b = 2 * r * math.cos(2 * math.pi * freq / RATE)
        a = 1 - b - c
        y = a * x + b * self.y1 + c * self.y2
        self.y2, self.y1 = self.y1, y
        return y


def one_pole_lowpass(buf, cutoff):
    k = math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = []
    for x in buf:
        y = (1 - k) * x + k * y
        out.append(y)
    return out


def highpass(buf, cutoff):
    low = one_pole_lowpass(buf, cutoff)
    return [x - l for x, l in zip(buf, low)]


# --- recipes -----------------------------------------------------------------

def pop():
    """A hiding place lifted away: a soft, round 'pop' that bounces up."""
    n = int(0.16 * RATE)
    out = []
    phase = 0.0
    amp = env_ad(n, 0.002, 0.035)
    for i in range(n):
        t = i / RATE
        # Pitch rises quickly (a cork leaving a bottle), then settles.
        f = 380 + 620 * (1 - math.exp(-t / 0.018))
        phase += 2 * math.pi * f / RATE
        out.append(amp[i] * (math.sin(phase) + 0.25 * math.sin(2 * phase)))
    # A tiny airy click at the very start.
    rng = random.Random(10)
    click = [rng.uniform(-1, 1) * math.exp(-i / (0.002 * RATE)) for i in range(int(0.01 * RATE))]
    mix_into(out, highpass(click, 2000), 0, 0.35)
    # A quieter second bubble, an octave-ish up, for a playful tail.
    n2 = int(0.08 * RATE)
    amp2 = env_ad(n2, 0.002, 0.02)
    p2 = 0.0
    bubble = []
    for i in range(n2):
        t = i / RATE
        f = 900 + 500 * (1 - math.exp(-t / 0.015))
        p2 += 2 * math.pi * f / RATE
        bubble.append(amp2[i] * math.sin(p2))
    mix_into(out, bubble, 0.05, 0.3)
    return fade_tail(out)


def crunch():
    """A bite of a dried sardine: two small crunches, the second softer."""
    rng = random.Random(46)
    out = silence(0.24)
    for at, gain, length in ((0.0, 1.0, 0.07), (0.11, 0.7, 0.06)):
        n = int(length * RATE)
        grains = [0.0] * n
        # A crunch is a quick cluster of tiny cracks, not a smooth hiss.
        for _ in range(int(length * 420)):
            pos = int(rng.random() ** 1.6 * n)
            g = rng.uniform(0.3, 1.0)
            for k in range(min(60, n - pos)):
                grains[pos + k] += g * rng.uniform(-1, 1) * math.exp(-k / 12)
        envelope = env_ad(n, 0.003, length / 3)
        body = [g * e for g, e in zip(grains, envelope)]
        # Two resonances (the sardine's body and its crisp skin), the top
        # rolled off so the bite stays small and soft, never a hiss.
        low, high = Resonator(), Resonator()
        shaped = [low.step(x, 1400, 900) + 0.6 * high.step(x, 3200, 1400) for x in body]
        part = one_pole_lowpass(one_pole_lowpass(shaped, 6000), 6000)
        mix_into(out, part, at, gain)
    return fade_tail(out)


def bell():
    """The shop door's little bell: swung three times, then left to ring."""
    base = 1318.5  # E6
    partials = ((1.0, 1.0, 0.9), (2.0, 0.45, 0.5), (2.76, 0.35, 0.35), (5.40, 0.18, 0.15), (8.93, 0.08, 0.08))
    out = silence(1.5)
    for at, gain, detune in ((0.0, 1.0, 1.0), (0.13, 0.75, 1.004), (0.24, 0.6, 0.997), (0.42, 0.35, 1.002)):
        n = int((1.5 - at) * RATE)
        strike = []
        for i in range(n):
            t = i / RATE
            v = 0.0
            for ratio, amp, decay in partials:
                v += amp * math.exp(-t / decay) * math.sin(2 * math.pi * base * detune * ratio * t)
            # A soft metallic tick at each strike.
            v *= min(1.0, t / 0.0015)
            strike.append(v)
        mix_into(out, strike, at, gain)
    return fade_tail(out, 0.05)


def meow():
    """A kitten's short 'mew': a glottal buzz through moving formants."""
    dur = 0.62
    n = int(dur * RATE)
    rng = random.Random(1)
    f1, f2, f3 = Resonator(), Resonator(), Resonator()
    out = []
    phase = 0.0
    for i in range(n):
        t = i / dur / RATE  # 0..1 through the call
        # Pitch: up from 560 Hz to about 820, then a falling, pleading end.
        if t < 0.35:
            f0 = 560 + 260 * math.sin(t / 0.35 * math.pi / 2)
        else:
            f0 = 820 - 300 * ((t - 0.35) / 0.65) ** 1.3
        f0 *= 1 + 0.012 * math.sin(2 * math.pi * 7 * i / RATE)
        phase += f0 / RATE
        phase -= math.floor(phase)
        # A soft glottal pulse: a sawtooth rounded off at the edge.
        src = (2 * phase - 1) - (2 * phase - 1) ** 3 / 3
        src += 0.06 * rng.uniform(-1, 1)  # breath
        # Mouth: closed 'm' opening to 'ia', then rounding to 'u' at the end.
        if t < 0.12:
            k = t / 0.12
            F1, F2, F3 = 350 + 400 * k, 1800 + 300 * k, 3000
        elif t < 0.55:
            k = (t - 0.12) / 0.43
            F1, F2, F3 = 750 + 300 * k, 2100 - 500 * k, 3100
        else:
            k = (t - 0.55) / 0.45
            F1, F2, F3 = 1050 - 500 * k, 1600 - 650 * k, 3100 - 300 * k
        v = (f1.step(src, F1, 110) * 1.0 + f2.step(src, F2, 160) * 0.7 + f3.step(src, F3, 250) * 0.25)
        if t < 0.06:
            amp = (t / 0.06) ** 2 * 0.5  # the nasal onset is quieter
        elif t < 0.15:
            amp = 0.5 + 0.5 * (t - 0.06) / 0.09
        elif t < 0.75:
            amp = 1.0
        else:
            amp = max(0.0, 1 - (t - 0.75) / 0.25) ** 1.5
        out.append(v * amp)
    return fade_tail(highpass(out, 150))


RECIPES = {
    "se_system10": pop,
    "SE_system46": crunch,
    "door_bell": bell,
    "cat1a": meow,
}


def write_wav(path, samples):
    peak = max(abs(v) for v in samples) or 1.0
    scale = 10 ** (PEAK_DBFS / 20) / peak
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v * scale)) * 32767))) for v in samples)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: effects.py OUTDIR")
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, recipe in RECIPES.items():
        write_wav(out / f"{name}.wav", recipe())


if __name__ == "__main__":
    main()
