#!/usr/bin/env python3
"""Synthesises every sound of the game into data/assets/audio/ (16-bit mono WAV, 22050 Hz).

Run once by hand when a sound changes; the WAV files are committed, the build never runs this.
Standard library only. Every sound draws from its own seeded generator, so a run reproduces the
same files byte for byte.

    python3 scripts/gen_sounds.py            # writes data/assets/audio/*.wav and its README.md
    python3 scripts/gen_sounds.py coin_01    # only the named sounds
"""

import math
import os
import random
import struct
import sys
import wave

SR = 22050
TAU = 2.0 * math.pi
OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "assets", "audio")


# ---------------------------------------------------------------------------------------------
# Building blocks


def n_of(seconds):
    return max(1, int(round(seconds * SR)))


def zeros(seconds):
    return [0.0] * n_of(seconds)


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def mix_into(dst, src, at_seconds=0.0, gain=1.0, wrap=False):
    """Adds src into dst from at_seconds; with wrap, what runs past the end continues at the start
    (how loops keep their seam inaudible)."""
    start = int(round(at_seconds * SR))
    size = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if wrap:
            j %= size
        elif j >= size:
            break
        dst[j] += v * gain
    return dst


def scale(sig, g):
    return [v * g for v in sig]


def normalize(sig, peak):
    top = max((abs(v) for v in sig), default=0.0)
    return scale(sig, peak / top) if top > 0 else sig


def fade(sig, fade_in=0.004, fade_out=0.01):
    a, b = n_of(fade_in), n_of(fade_out)
    out = list(sig)
    for i in range(min(a, len(out))):
        out[i] *= i / a
    for i in range(min(b, len(out))):
        out[-1 - i] *= i / b
    return out


def envelope(points, seconds):
    """Piecewise-linear envelope through (time, level) points."""
    count = n_of(seconds)
    out = [0.0] * count
    k = 0
    for i in range(count):
        t = i / SR
        while k + 1 < len(points) - 1 and t > points[k + 1][0]:
            k += 1
        t0, v0 = points[k]
        t1, v1 = points[min(k + 1, len(points) - 1)]
        u = 0.0 if t1 <= t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
        out[i] = v0 + (v1 - v0) * u
    return out


def exp_decay(seconds, tau, attack=0.002):
    count = n_of(seconds)
    a = max(1, n_of(attack))
    return [min(1.0, i / a) * math.exp(-i / SR / tau) for i in range(count)]


def multiply(a, b):
    return [x * y for x, y in zip(a, b)]


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_of(seconds))]


def brown(rng, seconds):
    out, y = [], 0.0
    for _ in range(n_of(seconds)):
        y = 0.98 * y + 0.2 * rng.uniform(-1.0, 1.0)
        out.append(y)
    return out


def osc(seconds, freq, shape="sine", phase=0.0, vibrato=(0.0, 0.0), jitter=0.0, rng=None):
    """An oscillator; freq is a number or a function of time in seconds."""
    count = n_of(seconds)
    out = [0.0] * count
    ph = phase
    vib_rate, vib_depth = vibrato
    wander = 0.0
    for i in range(count):
        t = i / SR
        f = freq(t) if callable(freq) else freq
        if vib_depth:
            f *= 1.0 + vib_depth * math.sin(TAU * vib_rate * t)
        if jitter and rng is not None:
            wander = 0.995 * wander + 0.005 * rng.uniform(-1.0, 1.0) * 40.0
            f *= 1.0 + jitter * wander
        ph += f / SR
        ph -= math.floor(ph)
        if shape == "sine":
            out[i] = math.sin(TAU * ph)
        elif shape == "saw":
            out[i] = 2.0 * ph - 1.0
        elif shape == "square":
            out[i] = 1.0 if ph < 0.5 else -1.0
        elif shape == "triangle":
            out[i] = 4.0 * abs(ph - 0.5) - 1.0
        elif shape == "pulse":
            out[i] = 1.0 if ph < 0.25 else -0.33
    return out


def glide(points):
    """A frequency contour through (time, Hz) points, moving exponentially between them."""

    def f(t):
        if t <= points[0][0]:
            return points[0][1]
        for (t0, f0), (t1, f1) in zip(points, points[1:]):
            if t <= t1:
                u = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
                return f0 * (f1 / f0) ** u
        return points[-1][1]

    return f


class Biquad:
    """RBJ cookbook filters."""

    def __init__(self, kind, freq, q=0.707):
        self.kind, self.q = kind, q
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set(freq)

    def set(self, freq):
        freq = min(max(freq, 20.0), SR * 0.45)
        w = TAU * freq / SR
        cw, sw = math.cos(w), math.sin(w)
        alpha = sw / (2.0 * self.q)
        if self.kind == "low":
            b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        elif self.kind == "high":
            b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        else:  # band, peak gain 1
            b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = a1 / a0, a2 / a0

    def run(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
        return y


def filt(sig, kind, freq, q=0.707):
    """Filters sig; freq may be a function of time (recomputed every 32 samples)."""
    bq = Biquad(kind, freq(0.0) if callable(freq) else freq, q)
    out = [0.0] * len(sig)
    for i, x in enumerate(sig):
        if callable(freq) and i % 32 == 0:
            bq.set(freq(i / SR))
        out[i] = bq.run(x)
    return out


def formants(source, bands):
    """Parallel band-pass resonances (freq or function, q, gain): a voice's vowel."""
    out = [0.0] * len(source)
    for freq, q, gain in bands:
        mix_into(out, filt(source, "band", freq, q), 0.0, gain)
    return out


def reverb(sig, mix=0.25, room=0.8, circular=False):
    """A small Schroeder reverb. Circular runs the buffer twice so a loop's tail wraps round."""
    combs = [(1116, room), (1188, room * 0.98), (1277, room * 0.96), (1356, room * 0.94)]
    allpasses = [556, 441]
    comb_bufs = [[0.0] * int(d * SR / 44100) for d, _ in combs]
    comb_pos = [0] * len(combs)
    ap_bufs = [[0.0] * int(d * SR / 44100) for d in allpasses]
    ap_pos = [0] * len(allpasses)
    passes = 2 if circular else 1
    out = list(sig)
    for p in range(passes):
        for i, x in enumerate(sig):
            acc = 0.0
            for c, (_, fb) in enumerate(combs):
                buf = comb_bufs[c]
                y = buf[comb_pos[c]]
                buf[comb_pos[c]] = x + y * fb
                comb_pos[c] = (comb_pos[c] + 1) % len(buf)
                acc += y
            acc *= 0.25
            for a, buf in enumerate(ap_bufs):
                y = buf[ap_pos[a]]
                buf[ap_pos[a]] = acc + y * 0.5
                ap_pos[a] = (ap_pos[a] + 1) % len(buf)
                acc = y - acc * 0.5
            if p == passes - 1:
                out[i] = x * (1.0 - mix) + acc * mix
    return out


def loop_crossfade(sig, seconds, overlap):
    """Cuts a seamless loop of `seconds` from a longer signal by fading its tail into its head."""
    count, over = n_of(seconds), n_of(overlap)
    assert len(sig) >= count + over
    out = sig[:count]
    for i in range(over):
        u = i / over
        out[i] = sig[i] * math.sqrt(u) + sig[count + i] * math.sqrt(1.0 - u)
    return out


# ---------------------------------------------------------------------------------------------
# Instruments


def bell(freq, seconds, tau=0.5, index=1.5, ratio=1.4):
    """An FM bell: bright at the strike, mellowing as it rings."""
    count = n_of(seconds)
    out = [0.0] * count
    for i in range(count):
        t = i / SR
        env = math.exp(-t / tau) * min(1.0, t / 0.002)
        mod = index * math.exp(-t / (tau * 0.4)) * math.sin(TAU * freq * ratio * t)
        out[i] = env * math.sin(TAU * freq * t + mod)
    return out


def pluck(rng, freq, seconds, damping=0.996, brightness=0.5):
    """Karplus-Strong string."""
    period = max(2, int(SR / freq))
    buf = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    mean = sum(buf) / period  # the string's averaging keeps any offset ringing forever
    buf = [v - mean for v in buf]
    smooth = 0.0
    for k in range(period):  # a duller pick for lower brightness
        smooth += brightness * (buf[k] - smooth)
        buf[k] = smooth
    out = [0.0] * n_of(seconds)
    pos = 0
    for i in range(len(out)):
        nxt = (pos + 1) % period
        v = buf[pos]
        buf[pos] = damping * 0.5 * (v + buf[nxt])
        out[i] = v
        pos = nxt
    return fade(out, 0.001, 0.05)


def soft_tone(freq, seconds, attack=0.3, release=0.6, harmonics=(1.0, 0.35, 0.12), vib=0.003):
    """A pad voice: a few sine harmonics with a slow swell."""
    count = n_of(seconds)
    out = [0.0] * count
    rel_start = seconds - release
    for i in range(count):
        t = i / SR
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if t > rel_start:
            env *= max(0.0, (seconds - t) / release)
        f = freq * (1.0 + vib * math.sin(TAU * 4.5 * t))
        v = 0.0
        for h, a in enumerate(harmonics, 1):
            v += a * math.sin(TAU * f * h * t)
        out[i] = env * v
    return out


def bass_note(freq, seconds, tau=0.35):
    count = n_of(seconds)
    out = [0.0] * count
    for i in range(count):
        t = i / SR
        env = math.exp(-t / tau) * min(1.0, t / 0.005)
        out[i] = env * (math.sin(TAU * freq * t) + 0.25 * math.sin(TAU * 2 * freq * t))
    return fade(out, 0.002, 0.03)


def marimba(freq, seconds, tau=0.18):
    count = n_of(seconds)
    out = [0.0] * count
    for i in range(count):
        t = i / SR
        env = math.exp(-t / tau) * min(1.0, t / 0.001)
        out[i] = env * (math.sin(TAU * freq * t) + 0.3 * math.exp(-t / 0.03) * math.sin(TAU * 4 * freq * t))
    return out


def tick(rng, seconds=0.04, cutoff=6000):
    sig = filt(noise(rng, seconds), "high", cutoff)
    return multiply(sig, exp_decay(seconds, seconds / 4, 0.0005))


def soft_kick(seconds=0.25, f0=110, f1=45):
    f = glide([(0, f0), (0.08, f1), (seconds, f1)])
    return multiply(osc(seconds, f), exp_decay(seconds, 0.09, 0.002))


def knock(rng, freq, seconds=0.08, q=12.0):
    """A wooden knock: a struck resonance."""
    burst = multiply(noise(rng, seconds), exp_decay(seconds, 0.004, 0.0003))
    return filt(burst, "band", freq, q)


# ---------------------------------------------------------------------------------------------
# Voices


def animal_voice(rng, seconds, f0, shape, bands, env_points, breath=0.15, jitter=0.0,
                 vibrato=(0.0, 0.0), rough=0.0, rough_rate=30.0):
    """A voiced call: a buzzy source with a pitch contour, shaped by formants and an envelope.
    `rough` adds a growl (amplitude flutter); `breath` mixes in noise."""
    src = osc(seconds, f0, shape, vibrato=vibrato, jitter=jitter, rng=rng)
    if breath:
        src = [s + breath * rng.uniform(-1.0, 1.0) for s in src]
    if rough:
        ph = 0.0
        for i in range(len(src)):
            ph += rough_rate * (1.0 + 0.3 * rng.uniform(-1, 1)) / SR
            src[i] *= 1.0 - rough * (0.5 + 0.5 * math.sin(TAU * ph))
    voiced = formants(src, bands)
    return fade(multiply(voiced, envelope(env_points, seconds)), 0.003, 0.02)


def yip(rng, peak=1300.0, seconds=0.18, low=850.0):
    f0 = glide([(0, low), (seconds * 0.35, peak), (seconds, low * 0.85)])
    return animal_voice(rng, seconds, f0, "saw",
                        [(1400, 4, 1.0), (2800, 5, 0.6), (4200, 6, 0.25)],
                        [(0, 0), (0.015, 1), (seconds * 0.5, 0.8), (seconds, 0)], breath=0.08)


def chirp(rng, f_from, f_to, seconds):
    f0 = glide([(0, f_from), (seconds * 0.6, f_to), (seconds, f_to * 0.9)])
    return animal_voice(rng, seconds, f0, "triangle", [(1800, 3, 1.0), (3400, 4, 0.5)],
                        [(0, 0), (0.01, 1), (seconds, 0)], breath=0.05)


def bok(rng, f_start, seconds):
    f0 = glide([(0, f_start * 1.25), (0.03, f_start), (seconds, f_start * 0.7)])
    return animal_voice(rng, seconds, f0, "pulse", [(750, 4, 1.0), (1700, 5, 0.7), (2800, 6, 0.3)],
                        [(0, 0), (0.008, 1), (seconds * 0.4, 0.6), (seconds, 0)], breath=0.12,
                        jitter=0.01)


def whoosh(rng, seconds, f_lo=500, f_hi=1800, peak_at=0.5, q=1.2):
    f = glide([(0, f_lo), (seconds * peak_at, f_hi), (seconds, f_lo * 0.8)])
    sig = filt(noise(rng, seconds), "band", f, q)
    env = envelope([(0, 0), (seconds * peak_at, 1), (seconds, 0)], seconds)
    return multiply(sig, [e * e for e in env])


def crackle_pops(rng, seconds, rate, size=(0.2, 1.0), wrap=False, freq=(1200, 4500)):
    out = zeros(seconds)
    count = int(rate * seconds)
    for _ in range(count):
        dur = rng.uniform(0.002, 0.012)
        pop = multiply(noise(rng, dur), exp_decay(dur, dur / 3, 0.0002))
        pop = filt(pop, "band", rng.uniform(*freq), 1.5)
        mix_into(out, pop, rng.uniform(0, seconds), rng.uniform(*size) ** 2, wrap=wrap)
    return out


# ---------------------------------------------------------------------------------------------
# The sounds. Each entry: name, description, builder(rng) -> samples, peak level.

SOUNDS = []


def sound(name, description, peak=0.85):
    def register(fn):
        SOUNDS.append((name, description, fn, peak))
        return fn

    return register


# --- Trees and the axe -------------------------------------------------------------------------


def chop(rng, body_freq, crack_freq):
    seconds = 0.38
    out = zeros(seconds)
    crack = filt(multiply(noise(rng, 0.05), exp_decay(0.05, 0.008, 0.0005)), "band", crack_freq, 1.5)
    mix_into(out, crack, 0.0, 1.0)
    thunk = multiply(osc(0.3, glide([(0, body_freq * 1.6), (0.05, body_freq), (0.3, body_freq * 0.9)])),
                     exp_decay(0.3, 0.07))
    mix_into(out, thunk, 0.0, 0.9)
    mix_into(out, knock(rng, body_freq * 3.1, 0.2, 8), 0.001, 1.2)
    return fade(out)


for i, (body, crack) in enumerate([(150, 2200), (170, 2600), (135, 1900)], 1):
    sound(f"chop_{i:02d}", "axe blade biting into a trunk")(
        lambda rng, body=body, crack=crack: chop(rng, body, crack))


@sound("axe_swing_01", "axe swung through the air", 0.6)
def _(rng):
    return fade(whoosh(rng, 0.3, 400, 1600, 0.55, 1.5))


@sound("axe_swing_02", "axe swung through the air, a little lower", 0.6)
def _(rng):
    return fade(whoosh(rng, 0.32, 350, 1300, 0.5, 1.5))


@sound("tree_creak_01", "trunk creaking as the tree starts to lean")
def _(rng):
    seconds = 1.3
    rate = glide([(0, 28), (0.5, 45), (0.9, 33), (seconds, 60)])
    src, ph = [], 0.0
    for i in range(n_of(seconds)):
        ph += rate(i / SR) * (1 + 0.25 * rng.uniform(-1, 1)) / SR
        if ph >= 1.0:
            ph -= 1.0
            src.append(1.0)
        else:
            src.append(0.0)
    body = formants(src, [(700, 8, 1.0), (1500, 9, 0.7), (2600, 10, 0.3)])
    env = envelope([(0, 0), (0.15, 0.7), (0.6, 1.0), (1.0, 0.8), (seconds, 0)], seconds)
    return fade(multiply(body, env))


@sound("tree_fall_01", "leaves and branches rushing as the tree falls")
def _(rng):
    seconds = 1.1
    rush = whoosh(rng, seconds, 250, 900, 0.75, 0.8)
    rustle = filt(noise(rng, seconds), "high", 2500)
    gust = envelope([(0, 0), (0.6, 0.5), (0.9, 1.0), (seconds, 0)], seconds)
    rustle = multiply(rustle, [g * (0.6 + 0.4 * rng.random()) for g in gust])
    return fade(mix_into(rush, rustle, 0.0, 0.35))


@sound("tree_thud_01", "felled trunk hitting the ground")
def _(rng):
    seconds = 1.0
    out = zeros(seconds)
    boom = multiply(osc(seconds, glide([(0, 85), (0.15, 48), (seconds, 40)])), exp_decay(seconds, 0.22))
    mix_into(out, boom, 0, 1.0)
    dirt = filt(multiply(noise(rng, 0.4), exp_decay(0.4, 0.08, 0.001)), "low", 900)
    mix_into(out, dirt, 0, 0.8)
    for k in range(6):  # branches settling
        mix_into(out, knock(rng, rng.uniform(500, 1200), 0.06, 6), 0.08 + 0.07 * k + rng.uniform(0, 0.04),
                 0.5 * (0.8 ** k))
    return fade(out)


@sound("tree_regrow_pop_01", "soft pop as a stump grows back into a tree", 0.6)
def _(rng):
    seconds = 0.3
    return fade(multiply(osc(seconds, glide([(0, 300), (0.12, 900), (seconds, 1000)])),
                         envelope([(0, 0), (0.02, 1), (seconds, 0)], seconds)))


# --- Wood ---------------------------------------------------------------------------------------


def clack(rng, freqs, gap, seconds):
    out = zeros(seconds)
    for k, f in enumerate(freqs):
        mix_into(out, knock(rng, f, 0.1, 10), k * gap, 1.0 - 0.25 * k)
    return fade(out)


@sound("wood_pickup_01", "log picked up: a light wooden knock")
def _(rng):
    return clack(rng, [950, 1320], 0.05, 0.22)


@sound("wood_pickup_02", "log picked up, second variant")
def _(rng):
    return clack(rng, [860, 1180], 0.06, 0.22)


@sound("wood_stack_01", "log laid on the stack in the hands")
def _(rng):
    return clack(rng, [700, 1050, 820], 0.07, 0.35)


@sound("wood_drop_01", "log dropped on the ground")
def _(rng):
    out = clack(rng, [520, 760], 0.09, 0.4)
    return mix_into(out, multiply(osc(0.2, 90), exp_decay(0.2, 0.05)), 0, 0.6)


@sound("wood_toss_01", "log tossed through the air into the fire", 0.6)
def _(rng):
    return fade(whoosh(rng, 0.45, 300, 1100, 0.4, 1.0))


# --- Campfire -----------------------------------------------------------------------------------


@sound("fire_whoosh_01", "wood catching fire with a whoosh")
def _(rng):
    seconds = 1.0
    rush = filt(brown(rng, seconds), "low", glide([(0, 300), (0.25, 1400), (seconds, 500)]))
    rush = multiply(rush, envelope([(0, 0), (0.2, 1), (0.5, 0.6), (seconds, 0)], seconds))
    rush = normalize(rush, 1.0)
    pops = crackle_pops(rng, seconds, 18)
    pops = multiply(pops, envelope([(0, 0), (0.2, 1), (seconds, 0.3)], seconds))
    return fade(mix_into(rush, pops, 0, 0.7))


@sound("fire_flare_01", "big flare of the fire when it is fed well")
def _(rng):
    seconds = 1.4
    rush = filt(brown(rng, seconds), "low", glide([(0, 200), (0.35, 1800), (seconds, 400)]))
    rush = normalize(multiply(rush, envelope([(0, 0), (0.3, 1), (0.7, 0.5), (seconds, 0)], seconds)), 1.0)
    boom = multiply(osc(seconds, glide([(0, 70), (seconds, 50)])), exp_decay(seconds, 0.3, 0.05))
    mix_into(rush, boom, 0, 0.5)
    return fade(mix_into(rush, crackle_pops(rng, seconds, 25), 0, 0.6))


@sound("fire_crackle_loop", "campfire crackle, seamless 6 s loop", 0.6)
def _(rng):
    seconds = 6.0
    bed = filt(brown(rng, seconds + 0.5), "low", 500)
    bed = normalize(loop_crossfade(bed, seconds, 0.5), 0.25)
    hiss = filt(noise(rng, seconds + 0.5), "high", 3000)
    hiss = normalize(loop_crossfade(hiss, seconds, 0.5), 0.04)
    out = [a + b for a, b in zip(bed, hiss)]
    mix_into(out, crackle_pops(rng, seconds, 14, (0.2, 1.0), wrap=True), 0, 1.0)
    mix_into(out, crackle_pops(rng, seconds, 3, (0.8, 1.3), wrap=True, freq=(800, 2000)), 0, 1.0)
    return out


@sound("campfire_cold_01", "warning chime: the campfire is getting cold", 0.55)
def _(rng):
    out = zeros(1.0)
    mix_into(out, bell(midi(76), 0.9, 0.35, 1.0), 0.0, 1.0)
    mix_into(out, bell(midi(72), 0.7, 0.35, 1.0), 0.22, 0.9)
    return fade(reverb(out, 0.2))


@sound("campfire_out_01", "sad sting: the campfire went out", 0.6)
def _(rng):
    out = zeros(1.6)
    for k, note in enumerate([67, 63, 60]):
        mix_into(out, soft_tone(midi(note), 0.7 if k < 2 else 1.1, 0.02, 0.4, (1.0, 0.5, 0.2)), 0.28 * k,
                 0.8)
    return fade(reverb(out, 0.3))


# --- Chickens and food --------------------------------------------------------------------------


def clucks(rng, pitches, gaps, syllable=0.09):
    seconds = sum(gaps) + syllable + 0.05
    out = zeros(seconds)
    at = 0.0
    for p, g in zip(pitches, gaps + [0]):
        mix_into(out, bok(rng, p, syllable * rng.uniform(0.85, 1.2)), at)
        at += g
    return fade(out)


@sound("chicken_cluck_01", "chicken clucking: bok bok")
def _(rng):
    return clucks(rng, [460, 430], [0.14])


@sound("chicken_cluck_02", "chicken clucking: bok bok bok")
def _(rng):
    return clucks(rng, [500, 470, 520], [0.12, 0.13])


@sound("chicken_cluck_03", "chicken clucking: a questioning bok-bok-baaok")
def _(rng):
    return clucks(rng, [440, 440, 620], [0.1, 0.16], 0.12)


@sound("chicken_panic_01", "chicken squawking in panic")
def _(rng):
    seconds = 0.6
    f0 = glide([(0, 800), (0.08, 1250), (0.3, 1050), (seconds, 900)])
    return animal_voice(rng, seconds, f0, "saw", [(1100, 3, 1.0), (2300, 4, 0.8), (3500, 5, 0.3)],
                        [(0, 0), (0.02, 1), (0.4, 0.8), (seconds, 0)], breath=0.3, jitter=0.06,
                        vibrato=(22, 0.06))


@sound("chicken_catch_01", "chicken caught: short squawk and a puff of feathers")
def _(rng):
    seconds = 0.6
    f0 = glide([(0, 1000), (0.06, 1400), (0.22, 900)])
    squawk = animal_voice(rng, 0.25, f0, "saw", [(1200, 3, 1.0), (2500, 4, 0.7)],
                          [(0, 0), (0.01, 1), (0.25, 0)], breath=0.3, jitter=0.05, vibrato=(25, 0.05))
    out = zeros(seconds)
    mix_into(out, squawk, 0, 1.0)
    poof = filt(noise(rng, 0.4), "low", glide([(0, 3000), (0.4, 600)]))
    mix_into(out, multiply(poof, exp_decay(0.4, 0.1, 0.01)), 0.12, 0.6)
    return fade(out)


@sound("meat_pickup_01", "meat picked up: a soft squelch")
def _(rng):
    seconds = 0.28
    src = filt(noise(rng, seconds), "band", glide([(0, 300), (0.12, 1100), (seconds, 500)]), 3)
    src = multiply(src, envelope([(0, 0), (0.02, 1), (0.1, 0.7), (seconds, 0)], seconds))
    thump = multiply(osc(0.15, 120), exp_decay(0.15, 0.03))
    return fade(mix_into(src, thump, 0, 0.5))


def munch(rng, bites, seconds):
    out = zeros(seconds)
    for k in range(bites):
        at = 0.02 + k * (seconds - 0.1) / bites + rng.uniform(0, 0.02)
        crunch = filt(noise(rng, 0.09), "band", rng.uniform(1500, 2600), 1.2)
        crunch = multiply(crunch, exp_decay(0.09, 0.025, 0.002))
        mix_into(out, crunch, at, 1.0)
        mix_into(out, crackle_pops(rng, 0.08, 80), at, 0.6)
        mix_into(out, multiply(osc(0.08, 140), exp_decay(0.08, 0.02)), at, 0.3)
    return fade(out)


@sound("eat_munch_01", "pup munching its food")
def _(rng):
    return munch(rng, 3, 0.55)


@sound("eat_munch_02", "pup munching its food, second variant")
def _(rng):
    return munch(rng, 4, 0.6)


@sound("meat_sizzle_loop", "meat sizzling on the fire, seamless 3 s loop", 0.5)
def _(rng):
    seconds = 3.0
    hiss = filt(noise(rng, seconds + 0.3), "band", 4500, 0.6)
    hiss = normalize(loop_crossfade(hiss, seconds, 0.3), 0.3)
    return mix_into(hiss, crackle_pops(rng, seconds, 30, (0.3, 0.8), wrap=True, freq=(3000, 6000)), 0, 1)


# --- Pups ---------------------------------------------------------------------------------------


@sound("pup_yip_01", "pup yip")
def _(rng):
    return yip(rng, 1300, 0.18)


@sound("pup_yip_02", "pup yip, higher")
def _(rng):
    return yip(rng, 1500, 0.16, 950)


@sound("pup_yip_03", "pup yip, short and low")
def _(rng):
    return yip(rng, 1150, 0.13, 800)


def whine(rng, f_mid, seconds):
    f0 = glide([(0, f_mid * 0.8), (seconds * 0.4, f_mid * 1.15), (seconds, f_mid * 0.75)])
    return animal_voice(rng, seconds, f0, "triangle", [(1100, 3, 1.0), (2400, 5, 0.4)],
                        [(0, 0), (0.08, 0.8), (seconds * 0.5, 1.0), (seconds, 0)], breath=0.1,
                        vibrato=(6.5, 0.03))


@sound("pup_whine_01", "pup whining: cold or hungry")
def _(rng):
    return whine(rng, 850, 0.7)


@sound("pup_whine_02", "pup whining, longer")
def _(rng):
    return whine(rng, 780, 0.9)


def yip_run(rng, peaks, gap):
    seconds = gap * len(peaks) + 0.2
    out = zeros(seconds)
    for k, p in enumerate(peaks):
        mix_into(out, yip(rng, p, 0.13, p * 0.68), k * gap, 1.0)
    return fade(out)


@sound("pup_happy_01", "happy pup: rising yips")
def _(rng):
    return yip_run(rng, [1200, 1400, 1650], 0.12)


@sound("pup_happy_02", "happy pup: two bright yips")
def _(rng):
    return yip_run(rng, [1450, 1700], 0.14)


def angry_bark(rng, f, seconds):
    f0 = glide([(0, f * 0.8), (0.04, f * 1.1), (seconds, f * 0.75)])
    return animal_voice(rng, seconds, f0, "saw", [(700, 3, 1.0), (1500, 4, 0.8), (2700, 5, 0.4)],
                        [(0, 0), (0.01, 1), (seconds * 0.5, 0.7), (seconds, 0)], breath=0.35,
                        rough=0.6, rough_rate=45)


@sound("pup_bark_angry_01", "angry pup bark")
def _(rng):
    return angry_bark(rng, 520, 0.28)


@sound("pup_bark_angry_02", "angry pup bark, double")
def _(rng):
    out = zeros(0.55)
    mix_into(out, angry_bark(rng, 560, 0.22), 0)
    mix_into(out, angry_bark(rng, 500, 0.25), 0.26)
    return out


@sound("pup_chirp_01", "pup chatter: a quick chirp")
def _(rng):
    return fade(chirp(rng, 1300, 1900, 0.12))


@sound("pup_chirp_02", "pup chatter: two chirps")
def _(rng):
    out = zeros(0.3)
    mix_into(out, chirp(rng, 1500, 2000, 0.1), 0)
    mix_into(out, chirp(rng, 1700, 1400, 0.12), 0.14)
    return fade(out)


@sound("pup_chirp_03", "pup chatter: a questioning trill")
def _(rng):
    seconds = 0.28
    f0 = glide([(0, 1200), (seconds, 1800)])
    return animal_voice(rng, seconds, f0, "triangle", [(1800, 3, 1.0), (3400, 4, 0.4)],
                        [(0, 0), (0.02, 1), (seconds, 0)], breath=0.05, vibrato=(18, 0.05))


@sound("pup_snore_01", "pup snoring softly", 0.5)
def _(rng):
    seconds = 1.6
    breath = filt(noise(rng, seconds), "band", glide([(0, 500), (0.7, 700), (1.6, 400)]), 2)
    flutter = [0.6 + 0.4 * math.sin(TAU * 38 * i / SR) for i in range(n_of(seconds))]
    env = envelope([(0, 0), (0.5, 1), (0.75, 0.2), (0.9, 0.5), (1.4, 0.3), (seconds, 0)], seconds)
    return fade(multiply(multiply(breath, flutter), env))


@sound("pup_yawn_01", "pup yawning on its way to bed")
def _(rng):
    seconds = 0.9
    f0 = glide([(0, 650), (0.2, 760), (seconds, 380)])
    return animal_voice(rng, seconds, f0, "triangle",
                        [(glide([(0, 1200), (seconds, 700)]), 3, 1.0), (2300, 4, 0.3)],
                        [(0, 0), (0.1, 1), (0.6, 0.7), (seconds, 0)], breath=0.25)


@sound("pup_wee_01", "pup squealing with joy while spun")
def _(rng):
    seconds = 0.6
    f0 = glide([(0, 700), (0.45, 1550), (seconds, 1400)])
    return animal_voice(rng, seconds, f0, "saw", [(1600, 3, 1.0), (3000, 4, 0.5)],
                        [(0, 0), (0.05, 0.7), (0.45, 1), (seconds, 0)], breath=0.1, vibrato=(7, 0.02))


@sound("pup_shake_01", "pup shaking itself off", 0.6)
def _(rng):
    seconds = 0.5
    rustle = filt(noise(rng, seconds), "band", 1800, 1.0)
    am = [0.5 + 0.5 * math.sin(TAU * 14 * i / SR) for i in range(n_of(seconds))]
    return fade(multiply(multiply(rustle, am), envelope([(0, 0), (0.05, 1), (seconds, 0)], seconds)))


# --- Mama ---------------------------------------------------------------------------------------


def hum(rng, notes):
    seconds = 0.45 * len(notes) + 0.3
    f_points = []
    for k, nt in enumerate(notes):
        f_points += [(0.45 * k, midi(nt)), (0.45 * k + 0.38, midi(nt))]
    f0 = glide(f_points)
    return animal_voice(rng, seconds, f0, "triangle", [(320, 3, 1.0), (900, 6, 0.25), (2400, 8, 0.05)],
                        [(0, 0), (0.1, 1), (seconds - 0.35, 0.9), (seconds, 0)], breath=0.03,
                        vibrato=(5, 0.012))


@sound("mama_hum_01", "Mama humming to herself", 0.7)
def _(rng):
    return hum(rng, [55, 57, 52])


@sound("mama_hum_02", "Mama humming, another tune", 0.7)
def _(rng):
    return hum(rng, [52, 55, 57, 55])


@sound("mama_growl_01", "Mama growling, low and rough")
def _(rng):
    seconds = 1.1
    f0 = glide([(0, 85), (0.3, 105), (seconds, 90)])
    return animal_voice(rng, seconds, f0, "saw", [(380, 3, 1.0), (950, 4, 0.7), (2100, 5, 0.25)],
                        [(0, 0), (0.15, 1), (0.8, 0.9), (seconds, 0)], breath=0.4, rough=0.8,
                        rough_rate=28, jitter=0.02)


@sound("mama_bark_01", "Mama's angry bark")
def _(rng):
    seconds = 0.45
    f0 = glide([(0, 240), (0.05, 300), (seconds, 210)])
    return animal_voice(rng, seconds, f0, "saw", [(600, 3, 1.0), (1250, 4, 0.8), (2500, 5, 0.35)],
                        [(0, 0), (0.015, 1), (0.2, 0.7), (seconds, 0)], breath=0.4, rough=0.5,
                        rough_rate=40)


@sound("mama_roar_01", "Mama's roar before she pounces")
def _(rng):
    seconds = 1.3
    f0 = glide([(0, 150), (0.35, 250), (0.9, 210), (seconds, 140)])
    return animal_voice(rng, seconds, f0, "saw", [(550, 3, 1.0), (1200, 4, 0.9), (2600, 5, 0.4)],
                        [(0, 0), (0.2, 1), (0.9, 0.9), (seconds, 0)], breath=0.5, rough=0.7,
                        rough_rate=33, jitter=0.03)


@sound("mama_pounce_01", "Mama leaping and landing")
def _(rng):
    seconds = 0.6
    out = whoosh(rng, seconds, 300, 1200, 0.5, 1.0)
    land = multiply(osc(0.3, glide([(0, 90), (0.3, 50)])), exp_decay(0.3, 0.07))
    mix_into(out, land, 0.35, 1.0)
    mix_into(out, filt(multiply(noise(rng, 0.2), exp_decay(0.2, 0.04)), "low", 1200), 0.35, 0.6)
    return fade(out)


@sound("mama_stomp_01", "Mama stamping her paw", 0.8)
def _(rng):
    out = multiply(osc(0.35, glide([(0, 110), (0.35, 55)])), exp_decay(0.35, 0.08))
    return fade(mix_into(out, filt(multiply(noise(rng, 0.15), exp_decay(0.15, 0.03)), "low", 1500), 0, 0.5))


@sound("mama_yawn_01", "Mama's sleepy yawn")
def _(rng):
    seconds = 1.4
    f0 = glide([(0, 260), (0.3, 320), (seconds, 150)])
    return animal_voice(rng, seconds, f0, "triangle",
                        [(glide([(0, 800), (seconds, 450)]), 3, 1.0), (1700, 4, 0.3)],
                        [(0, 0), (0.2, 1), (1.0, 0.6), (seconds, 0)], breath=0.35)


# --- Coins and houses ---------------------------------------------------------------------------


@sound("coin_01", "coin earned: a bright two-note ding", 0.7)
def _(rng):
    out = zeros(0.6)
    mix_into(out, bell(midi(83), 0.5, 0.18, 0.8, 2.0), 0.0, 0.8)
    mix_into(out, bell(midi(88), 0.55, 0.25, 0.8, 2.0), 0.07, 1.0)
    return fade(out)


@sound("coin_tick_01", "coin counter ticking up", 0.5)
def _(rng):
    return fade(bell(midi(91), 0.08, 0.02, 0.5, 2.0))


def arpeggio(notes, step, tail, tau=0.3, voice=bell):
    out = zeros(step * len(notes) + tail)
    for k, nt in enumerate(notes):
        mix_into(out, voice(midi(nt), tail, tau), k * step)
    return out


@sound("house_buy_01", "house bought: a cheerful arpeggio", 0.7)
def _(rng):
    return fade(reverb(arpeggio([72, 76, 79, 84], 0.07, 0.6), 0.2))


@sound("purchase_fail_01", "purchase refused: two low tones", 0.6)
def _(rng):
    out = zeros(0.5)
    mix_into(out, soft_tone(midi(64), 0.2, 0.01, 0.1), 0)
    mix_into(out, soft_tone(midi(60), 0.25, 0.01, 0.15), 0.18)
    return fade(out)


@sound("house_place_01", "house set down on the ground: a heavy wooden thunk")
def _(rng):
    out = zeros(0.6)
    mix_into(out, multiply(osc(0.5, glide([(0, 120), (0.5, 60)])), exp_decay(0.5, 0.1)), 0, 1.0)
    mix_into(out, knock(rng, 420, 0.3, 5), 0, 1.5)
    mix_into(out, knock(rng, 820, 0.2, 7), 0.02, 0.8)
    return fade(out)


@sound("house_rotate_01", "ghost house turned or moved: a soft swish", 0.45)
def _(rng):
    return fade(whoosh(rng, 0.2, 900, 2500, 0.4, 2.0))


@sound("house_build_01", "house built: a small fanfare", 0.75)
def _(rng):
    out = zeros(1.7)
    for k, nt in enumerate([67, 72, 76]):
        mix_into(out, soft_tone(midi(nt), 0.18, 0.01, 0.08, (1.0, 0.6, 0.4, 0.2)), 0.12 * k, 0.6)
    for nt in [72, 76, 79, 84]:
        mix_into(out, soft_tone(midi(nt), 1.0, 0.02, 0.6, (1.0, 0.6, 0.4, 0.2)), 0.38, 0.35)
    mix_into(out, arpeggio([84, 88, 91], 0.05, 0.8, 0.35), 0.4, 0.4)
    return fade(reverb(out, 0.25))


@sound("invalid_buzz_01", "placement not allowed: a low buzz", 0.5)
def _(rng):
    seconds = 0.38
    src = [a + b for a, b in zip(osc(seconds, 110, "square"), osc(seconds, 116.5, "square"))]
    src = filt(src, "low", 1500)
    gate = envelope([(0, 0), (0.01, 1), (0.14, 1), (0.16, 0), (0.2, 0), (0.21, 1), (0.35, 1), (seconds, 0)],
                    seconds)
    return fade(multiply(src, gate))


# --- UI and the tutorial ------------------------------------------------------------------------


@sound("ui_click_01", "button tap", 0.55)
def _(rng):
    seconds = 0.06
    out = multiply(osc(seconds, glide([(0, 2200), (seconds, 1500)])), exp_decay(seconds, 0.012, 0.0005))
    return fade(mix_into(out, tick(rng, 0.01, 4000), 0, 0.3), 0.0005, 0.005)


@sound("ui_open_01", "panel opens: a rising blip", 0.5)
def _(rng):
    seconds = 0.22
    return fade(multiply(osc(seconds, glide([(0, 500), (seconds, 1300)]), "triangle"),
                         envelope([(0, 0), (0.02, 1), (seconds, 0)], seconds)))


@sound("ui_close_01", "panel closes: a falling blip", 0.5)
def _(rng):
    seconds = 0.22
    return fade(multiply(osc(seconds, glide([(0, 1200), (seconds, 450)]), "triangle"),
                         envelope([(0, 0), (0.02, 1), (seconds, 0)], seconds)))


@sound("ui_pop_01", "bubble pops up", 0.55)
def _(rng):
    seconds = 0.14
    return fade(multiply(osc(seconds, glide([(0, 350), (0.06, 1200), (seconds, 1300)])),
                         envelope([(0, 0), (0.01, 1), (seconds, 0)], seconds)))


@sound("ui_toast_01", "message toast appears", 0.5)
def _(rng):
    out = zeros(0.35)
    mix_into(out, bell(midi(79), 0.25, 0.08, 0.6), 0)
    mix_into(out, bell(midi(84), 0.25, 0.1, 0.6), 0.08)
    return fade(out)


@sound("ui_hint_01", "gentle hint chime", 0.5)
def _(rng):
    return fade(reverb(bell(midi(81), 0.6, 0.25, 0.7), 0.25))


@sound("ui_type_01", "text typing blip", 0.35)
def _(rng):
    seconds = 0.035
    return fade(multiply(osc(seconds, 1400, "square"), exp_decay(seconds, 0.008, 0.0005)), 0.0005, 0.004)


@sound("guide_success_01", "tutorial step done: rising triad", 0.65)
def _(rng):
    return fade(reverb(arpeggio([72, 76, 79], 0.09, 0.6, 0.3), 0.2))


@sound("guide_unlock_01", "tutorial unlock: shimmer and chime", 0.6)
def _(rng):
    seconds = 0.9
    shimmer = filt(noise(rng, seconds), "band", glide([(0, 2000), (0.5, 7000), (seconds, 6000)]), 4)
    shimmer = multiply(shimmer, envelope([(0, 0), (0.4, 1), (seconds, 0)], seconds))
    out = normalize(shimmer, 0.4)
    mix_into(out, bell(midi(88), 0.5, 0.25, 1.0), 0.35, 0.8)
    return fade(reverb(out, 0.25))


@sound("guide_fanfare_01", "tutorial finished: a bright fanfare", 0.75)
def _(rng):
    out = zeros(2.0)
    mix_into(out, arpeggio([60, 64, 67, 72, 76, 79], 0.08, 1.2, 0.35), 0)
    for nt in [60, 67, 72, 76]:
        mix_into(out, soft_tone(midi(nt), 1.3, 0.05, 0.8, (1.0, 0.5, 0.3)), 0.48, 0.25)
    return fade(reverb(out, 0.3))


@sound("praise_sparkle_01", "praise with confetti: a glittering sparkle", 0.6)
def _(rng):
    seconds = 1.0
    out = zeros(seconds)
    for _ in range(16):
        at = rng.uniform(0, 0.6)
        f = rng.choice([midi(n) for n in (84, 86, 88, 91, 93, 96)])
        mix_into(out, bell(f, 0.35, 0.07, 0.4, 2.0), at, rng.uniform(0.3, 0.8))
    return fade(reverb(out, 0.3))


@sound("new_pups_01", "the family grew: a happy sting", 0.7)
def _(rng):
    out = zeros(1.4)
    mix_into(out, arpeggio([67, 71, 74, 79], 0.1, 0.8, 0.3, bell), 0)
    mix_into(out, yip(rng, 1500, 0.14, 1000), 0.5, 0.35)
    mix_into(out, yip(rng, 1700, 0.12, 1100), 0.68, 0.3)
    return fade(reverb(out, 0.25))


@sound("sleep_chime_01", "the night passes: a soft lullaby chime", 0.6)
def _(rng):
    out = zeros(2.4)
    for k, nt in enumerate([79, 76, 72, 74, 72]):
        mix_into(out, bell(midi(nt), 1.2, 0.45, 0.6), 0.3 * k, 0.8)
    mix_into(out, soft_tone(midi(48), 2.2, 0.5, 1.0), 0, 0.25)
    return fade(reverb(out, 0.35, 0.85))


# --- Calls around the listener ------------------------------------------------------------------


@sound("woodpecker_01", "distant woodpecker drumming", 0.6)
def _(rng):
    seconds = 1.0
    out = zeros(seconds)
    for k in range(14):
        mix_into(out, knock(rng, 1100, 0.05, 9), k / 17.0, 0.9 ** k)
    return fade(reverb(filt(out, "low", 3000), 0.2))


@sound("owl_01", "owl hooting: hoo, hoo-hoo", 0.6)
def _(rng):
    out = zeros(1.5)
    for at, dur, f in [(0.0, 0.35, 390), (0.55, 0.18, 370), (0.78, 0.45, 360)]:
        f0 = glide([(0, f * 1.05), (dur * 0.3, f), (dur, f * 0.93)])
        mix_into(out, animal_voice(rng, dur, f0, "sine", [(f, 2, 1.0), (f * 2, 3, 0.2)],
                                   [(0, 0), (dur * 0.3, 1), (dur, 0)], breath=0.05), at)
    return fade(reverb(out, 0.3))


@sound("wolf_howl_01", "far-off wolf howl", 0.6)
def _(rng):
    seconds = 2.6
    f0 = glide([(0, 380), (0.5, 620), (1.8, 560), (seconds, 420)])
    howl = animal_voice(rng, seconds, f0, "triangle", [(glide([(0, 700), (seconds, 900)]), 3, 1.0),
                                                       (1800, 4, 0.2)],
                        [(0, 0), (0.4, 1), (1.9, 0.8), (seconds, 0)], breath=0.08, vibrato=(5, 0.015))
    return fade(reverb(filt(howl, "low", 2000), 0.4, 0.85))


# --- Ambience loops -----------------------------------------------------------------------------


def bird_phrase(rng):
    base = rng.uniform(2500, 4200)
    kind = rng.choice(["tweet", "trill", "slur"])
    out = zeros(1.0)
    at = 0.0
    for _ in range(rng.randint(2, 5)):
        dur = rng.uniform(0.04, 0.12)
        if kind == "trill":
            f = glide([(0, base), (dur, base * 1.1)])
            tone = osc(dur, f, vibrato=(rng.uniform(25, 40), 0.08))
        elif kind == "slur":
            f = glide([(0, base * 1.3), (dur, base * 0.8)])
            tone = osc(dur, f)
        else:
            f = glide([(0, base * 0.8), (dur * 0.5, base * 1.25), (dur, base)])
            tone = osc(dur, f)
        mix_into(out, multiply(tone, envelope([(0, 0), (dur * 0.2, 1), (dur, 0)], dur)), at)
        at += dur + rng.uniform(0.02, 0.09)
    return out[:n_of(at + 0.05)]


@sound("amb_day_birds_loop", "daytime ambience: birdsong over a soft breeze, 10 s loop", 0.5)
def _(rng):
    seconds = 10.0
    breeze = filt(brown(rng, seconds + 1.0), "low", 700)
    out = normalize(loop_crossfade(breeze, seconds, 1.0), 0.12)
    for _ in range(11):
        phrase = reverb(bird_phrase(rng), 0.25)
        mix_into(out, phrase, rng.uniform(0, seconds), rng.uniform(0.15, 0.45), wrap=True)
    return out


@sound("amb_night_crickets_loop", "night ambience: crickets, 8 s loop", 0.45)
def _(rng):
    seconds = 8.0
    bed = filt(brown(rng, seconds + 1.0), "low", 400)
    out = normalize(loop_crossfade(bed, seconds, 1.0), 0.08)
    # Each cricket repeats its chirp at a period that divides the loop, so the loop is seamless.
    for carrier, period, level, offset in [(4700, 0.8, 0.5, 0.0), (5200, 0.5, 0.3, 0.21),
                                           (4300, 1.0, 0.25, 0.47)]:
        chirp_sig = zeros(0.12)
        for p in range(3):
            pulse = multiply(osc(0.018, carrier), envelope([(0, 0), (0.004, 1), (0.018, 0)], 0.018))
            mix_into(chirp_sig, pulse, p * 0.033)
        at = offset
        while at < seconds:
            mix_into(out, chirp_sig, at, level * rng.uniform(0.8, 1.0), wrap=True)
            at += period
    return out


@sound("amb_wind_loop", "wind through the clearing, 8 s loop", 0.45)
def _(rng):
    seconds = 8.0
    total = seconds + 1.0
    # The filter and level drift with periods that divide the loop.
    cutoff = lambda t: 450 + 250 * math.sin(TAU * t / seconds) + 120 * math.sin(TAU * 3 * t / seconds)
    wind = filt(brown(rng, total), "low", cutoff, 1.2)
    level = [0.7 + 0.3 * math.sin(TAU * 2 * i / SR / seconds + 1.0) for i in range(n_of(total))]
    return loop_crossfade(multiply(wind, level), seconds, 1.0)


@sound("amb_leaves_loop", "leaves rustling in the trees, 6 s loop", 0.35)
def _(rng):
    seconds = 6.0
    total = seconds + 1.0
    rustle = filt(noise(rng, total), "high", 2200)
    gust, g = [], 0.0
    for _ in range(n_of(total)):
        g = 0.9995 * g + 0.0005 * rng.uniform(0, 2.0)
        gust.append(g)
    gust = [min(1.0, 0.2 + 3.0 * v) for v in gust]
    return loop_crossfade(multiply(rustle, gust), seconds, 1.0)


# --- Music --------------------------------------------------------------------------------------


def music_bed(seconds):
    return [0.0] * n_of(seconds)


def place(out, sig, at, gain):
    mix_into(out, sig, at, gain, wrap=True)


def chord_notes(root, quality):
    return [root, root + (4 if quality == "maj" else 3), root + 7]


def song(rng, seconds, bpm, chords, beats_per_chord=4, arp=None, arp_gain=0.35, pad_gain=0.18,
         bass_gain=0.45, melody=(), melody_voice="bell", melody_gain=0.4, shaker=0.0, kick=0.0,
         reverb_mix=0.25, arp_step=0.5, pluck_bright=0.5):
    """A looping track: chords held by a pad, a plucked arpeggio, a bass and a melody of
    (beat, midi, beats) notes; everything wraps round the loop's end."""
    beat = 60.0 / bpm
    out = music_bed(seconds)
    for c, (root, quality) in enumerate(chords):
        start = c * beats_per_chord * beat
        notes = chord_notes(root, quality)
        dur = beats_per_chord * beat
        for nt in notes:
            place(out, soft_tone(midi(nt + 12), dur + 0.6, 0.4, 0.8), start, pad_gain / 3)
        place(out, bass_note(midi(root - 12), beat * 1.8), start, bass_gain)
        if beats_per_chord >= 4:
            place(out, bass_note(midi(root - 5), beat * 1.8), start + 2 * beat, bass_gain * 0.8)
        if arp:
            steps = int(beats_per_chord / arp_step)
            for s in range(steps):
                degree = arp[s % len(arp)]
                nt = notes[degree % 3] + 12 * (degree // 3) + 12
                place(out, pluck(rng, midi(nt), beat * 1.5, 0.995, pluck_bright), start + s * arp_step * beat,
                      arp_gain * (1.0 if s % 2 == 0 else 0.75))
    for b, nt, length in melody:
        dur = length * beat
        if melody_voice == "bell":
            sig = bell(midi(nt), dur + 0.8, 0.5, 1.0)
        elif melody_voice == "marimba":
            sig = marimba(midi(nt), dur + 0.3)
        else:
            sig = soft_tone(midi(nt), dur + 0.2, 0.03, 0.2, (1.0, 0.3, 0.1))
        place(out, sig, b * beat, melody_gain)
    total_beats = int(round(seconds / beat))
    for b in range(total_beats):
        if shaker:
            place(out, tick(rng, 0.05, 7000), (b + 0.5) * beat, shaker)
            place(out, tick(rng, 0.03, 8000), b * beat, shaker * 0.4)
        if kick and b % 2 == 0:
            place(out, soft_kick(), b * beat, kick)
    return reverb(out, reverb_mix, 0.8, circular=True)


G, A, B, C, D, E, F = 55, 57, 59, 60, 62, 64, 65  # roots in the octave below middle C's G..F


@sound("music_day_loop", "daytime music: light plucked guitar in G major, 16 s loop (120 bpm, 8 bars)", 0.7)
def _(rng):
    chords = [(G, "maj"), (D, "maj"), (E - 12, "min"), (C, "maj"), (G, "maj"), (D, "maj"),
              (C, "maj"), (D, "maj")]
    melody = [(0, 79, 1), (1, 81, 1), (2, 83, 2), (4, 81, 1), (5, 78, 1), (6, 74, 2),
              (8, 76, 1), (9, 79, 1), (10, 83, 1.5), (11.5, 81, 0.5), (12, 79, 4),
              (16, 79, 1), (17, 81, 1), (18, 83, 1), (19, 86, 1), (20, 81, 2), (22, 78, 2),
              (24, 76, 1), (25, 79, 1), (26, 81, 2), (28, 78, 2), (30, 74, 2)]
    return song(rng, 16.0, 120, chords, 4, arp=[0, 1, 2, 3, 2, 1, 0, 2], melody=melody, shaker=0.06)


@sound("music_afternoon_loop", "afternoon music: easy plucks and marimba in D major, 8 s loop (120 bpm, 4 bars)", 0.7)
def _(rng):
    chords = [(D, "maj"), (B - 12, "min"), (G, "maj"), (A - 12, "maj")]
    melody = [(0, 78, 1), (1, 81, 1), (2, 83, 2), (4, 81, 1), (5, 78, 1), (6, 76, 2),
              (8, 74, 1), (9, 76, 1), (10, 78, 2), (12, 76, 1.5), (13.5, 73, 0.5), (14, 74, 2)]
    return song(rng, 8.0, 120, chords, 4, arp=[0, 2, 1, 2], melody=melody,
                melody_voice="marimba", melody_gain=0.3, shaker=0.04, reverb_mix=0.22)


@sound("music_evening_loop", "evening music: warm pads in A minor, 12 s loop (80 bpm, 4 bars)", 0.7)
def _(rng):
    chords = [(A, "min"), (F, "maj"), (C, "maj"), (G, "maj")]
    melody = [(0, 76, 2), (2, 72, 2), (4, 77, 2), (6, 76, 1), (7, 74, 1), (8, 72, 3), (11, 71, 1),
              (12, 74, 3), (15, 71, 1)]
    return song(rng, 12.0, 80, chords, 4, arp=[0, 1, 2, 1], arp_step=1.0, arp_gain=0.3, pad_gain=0.3,
                melody=melody, melody_voice="bell", melody_gain=0.3, reverb_mix=0.3, pluck_bright=0.3)


@sound("music_night_loop", "night music: sparse bells over a soft pad in D minor, 16 s loop (60 bpm)", 0.6)
def _(rng):
    chords = [(D, "min"), (58, "maj"), (F, "maj"), (C, "maj")]
    melody = [(0, 74, 2), (3, 77, 1), (4, 76, 3), (8, 72, 2), (10, 74, 1), (12, 69, 4)]
    return song(rng, 16.0, 60, chords, 4, arp=None, pad_gain=0.35, bass_gain=0.3, melody=melody,
                melody_gain=0.35, reverb_mix=0.4)


@sound("music_shop_loop", "house shop music: bouncy marimba in C major, 8 s loop (120 bpm, 4 bars)", 0.7)
def _(rng):
    chords = [(C, "maj"), (A, "min"), (F, "maj"), (G, "maj")]
    melody = []
    line = [84, 79, 76, 79, 81, 76, 72, 76, 77, 81, 84, 81, 79, 83, 86, 83]
    for k, nt in enumerate(line):
        melody.append((k, nt, 0.5))
        if k % 2 == 0:
            melody.append((k + 0.5, nt - 5, 0.5))
    return song(rng, 8.0, 120, chords, 4, arp=None, pad_gain=0.12, bass_gain=0.5, melody=melody,
                melody_voice="marimba", melody_gain=0.35, shaker=0.05, reverb_mix=0.18)


@sound("music_tension_loop", "tension layer while Mama is angry: low pulse and drone, 8 s loop", 0.6)
def _(rng):
    seconds, beat = 8.0, 0.5
    out = music_bed(seconds)
    for nt, g in [(28, 0.5), (40, 0.3), (41, 0.08), (52, 0.06)]:
        tone = soft_tone(midi(nt), seconds + 1.0, 0.0, 0.0, (1.0, 0.4, 0.2))
        trem = [0.75 + 0.25 * math.sin(TAU * 2.0 * i / SR) for i in range(len(tone))]  # 2 Hz
        place(out, loop_crossfade(multiply(tone, trem), seconds, 1.0), 0, g)
    for b in range(16):
        place(out, soft_kick(0.3, 90, 40), b * beat, 0.5)
        place(out, soft_kick(0.25, 80, 40), b * beat + 0.18, 0.3)
    return reverb(out, 0.2, 0.8, circular=True)


@sound("music_menu_loop", "main menu music: a gentle lullaby in F major, 12 s loop (80 bpm, 4 bars)", 0.7)
def _(rng):
    chords = [(F, "maj"), (D, "min"), (58, "maj"), (C, "maj")]
    melody = [(0, 77, 1), (1, 79, 1), (2, 81, 2), (4, 77, 1), (5, 74, 1), (6, 77, 2), (8, 74, 1),
              (9, 72, 1), (10, 70, 2), (12, 72, 2), (14, 76, 2)]
    return song(rng, 12.0, 80, chords, 4, arp=[0, 1, 2, 3, 2, 1], arp_step=0.5, arp_gain=0.28,
                pad_gain=0.22, melody=melody, melody_gain=0.35, reverb_mix=0.3, pluck_bright=0.35)


@sound("music_launch_loop", "launch splash music: a bright, hopeful plucked theme in D major, 8 s loop (120 bpm, 4 bars)", 0.7)
def _(rng):
    chords = [(D, "maj"), (A, "maj"), (B, "min"), (G, "maj")]
    melody = [(0, 78, 1.5), (1.5, 81, 0.5), (2, 78, 1), (3, 76, 1), (4, 73, 2), (6, 76, 2),
              (8, 74, 1.5), (9.5, 78, 0.5), (10, 81, 2), (12, 79, 1), (13, 78, 1), (14, 76, 2)]
    return song(rng, 8.0, 120, chords, 4, arp=[0, 1, 2, 3], arp_step=0.5, arp_gain=0.26,
                pad_gain=0.2, melody=melody, melody_gain=0.32, shaker=0.03, reverb_mix=0.28,
                pluck_bright=0.45)


# ---------------------------------------------------------------------------------------------


def remove_offset(samples, looping):
    """A loop loses its mean (a filter would leave a step at the seam); a one-shot goes through a
    DC blocker, since noise-born rumbles wander off zero."""
    if looping:
        mean = sum(samples) / len(samples)
        return [v - mean for v in samples]
    out, x1, y1 = [], 0.0, 0.0
    for x in samples:
        y1 = x - x1 + 0.999 * y1
        x1 = x
        out.append(y1)
    return out


def write_wav(path, samples):
    pcm = struct.pack("<%dh" % len(samples),
                      *(int(round(max(-1.0, min(1.0, v)) * 32767)) for v in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm)


def write_readme(rows):
    lines = [
        "# Sounds",
        "",
        "Every sound of the game, synthesised for it by `scripts/gen_sounds.py` (standard-library",
        "Python, seeded: a rerun writes the same files). 16-bit PCM mono WAV at 22050 Hz. Loops",
        "(`*_loop`) end where they begin. Regenerate with `python3 scripts/gen_sounds.py`.",
        "",
        "Scenes and records name a sound as the asset `@audio/NAME` (for example `@audio/chop_01`).",
        "",
        "| file | seconds | what it is |",
        "|---|---|---|",
    ]
    for name, seconds, description in rows:
        lines.append(f"| `{name}.wav` | {seconds:.2f} | {description} |")
    with open(os.path.join(OUT_DIR, "README.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main(argv):
    os.makedirs(OUT_DIR, exist_ok=True)
    wanted = set(argv)
    rows, total = [], 0
    for name, description, build, peak in SOUNDS:
        path = os.path.join(OUT_DIR, name + ".wav")
        if not wanted or name in wanted:
            samples = remove_offset(build(random.Random(name)), name.endswith("_loop"))
            samples = normalize(samples, peak)
            write_wav(path, samples)
            print(f"{name:28s} {len(samples) / SR:6.2f} s", flush=True)
        if not os.path.exists(path):
            continue
        with wave.open(path, "rb") as w:
            rows.append((name, w.getnframes() / SR, description))
        total += os.path.getsize(path)
    write_readme(rows)
    print(f"{len(rows)} sounds, {total / 1e6:.2f} MB")


if __name__ == "__main__":
    main(sys.argv[1:])
