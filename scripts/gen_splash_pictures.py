#!/usr/bin/env python3
"""Draws the launch splash's slideshow pictures into data/assets/splash/ (640 x 360 RGB PNGs).

campfire: the family's campfire under a starry night; meadow: pups playing on a sunny meadow
below Mama; home: a little wooden house among pines at dusk. Painted back to front at twice the
size and averaged down for soft edges. Standard library only; seeded, so a rerun writes the same
bytes.

    python3 scripts/gen_splash_pictures.py
"""
import math
import os
import random
import struct
import zlib

W, H = 640, 360
SS = 2  # supersampling
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "assets", "splash")


class Canvas:
    def __init__(self):
        self.w, self.h = W * SS, H * SS
        self.px = [[0.0, 0.0, 0.0] for _ in range(self.w * self.h)]

    def vertical_gradient(self, stops):
        """stops: (y fraction, (r, g, b)) from top to bottom."""
        for y in range(self.h):
            f = y / (self.h - 1)
            for i in range(len(stops) - 1):
                (f0, c0), (f1, c1) = stops[i], stops[i + 1]
                if f0 <= f <= f1:
                    t = (f - f0) / (f1 - f0) if f1 > f0 else 0
                    col = [c0[k] + (c1[k] - c0[k]) * t for k in range(3)]
                    break
            row = y * self.w
            for x in range(self.w):
                self.px[row + x] = list(col)

    def fill(self, inside, box, color, alpha=1.0):
        """Paints `color` where inside(x, y) holds, x and y in picture units (640 x 360)."""
        x0, y0, x1, y1 = box
        for y in range(max(0, int(y0 * SS)), min(self.h, int(math.ceil(y1 * SS)))):
            for x in range(max(0, int(x0 * SS)), min(self.w, int(math.ceil(x1 * SS)))):
                u, v = (x + 0.5) / SS, (y + 0.5) / SS
                a = inside(u, v)
                if a is True:
                    a = 1.0
                if not a:
                    continue
                a *= alpha
                p = self.px[y * self.w + x]
                for k in range(3):
                    p[k] += (color[k] - p[k]) * a

    def glow(self, cx, cy, radius, color, strength):
        def inside(u, v):
            d = math.hypot(u - cx, v - cy) / radius
            return max(0.0, 1.0 - d) ** 2 * strength
        self.fill(inside, (cx - radius, cy - radius, cx + radius, cy + radius), color)

    def disc(self, cx, cy, r, color, alpha=1.0):
        self.fill(lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r,
                  (cx - r, cy - r, cx + r, cy + r), color, alpha)

    def ellipse(self, cx, cy, rx, ry, color, alpha=1.0):
        self.fill(lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1,
                  (cx - rx, cy - ry, cx + rx, cy + ry), color, alpha)

    def polygon(self, points, color, alpha=1.0):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(u, v):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                (xi, yi), (xj, yj) = points[i], points[j]
                if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), color, alpha)

    def hills(self, base, amplitude, waves, color, seed):
        rng = random.Random(seed)
        phases = [rng.uniform(0, math.tau) for _ in waves]

        def height(u):
            return base - amplitude * sum(math.sin(u / w * math.tau + p) / (i + 1)
                                          for i, (w, p) in enumerate(zip(waves, phases)))
        self.fill(lambda u, v: v >= height(u), (0, base - 2 * amplitude, W, H), color)

    def pine(self, x, ground, height, color):
        w = height * 0.42
        self.polygon([(x - 3, ground), (x + 3, ground), (x + 3, ground - height * 0.2),
                      (x - 3, ground - height * 0.2)], (0.25, 0.16, 0.1))
        for i in range(3):
            top = ground - height * (0.45 + 0.28 * i) - height * 0.1
            bottom = ground - height * (0.15 + 0.28 * i)
            half = w * (1 - 0.25 * i) / 2
            self.polygon([(x, top), (x + half, bottom), (x - half, bottom)], color)

    def wolf(self, x, ground, size, color, sitting=True):
        """A sitting wolf seen from the side, facing right."""
        s = size
        self.ellipse(x, ground - 0.35 * s, 0.32 * s, 0.38 * s, color)  # body
        self.ellipse(x + 0.18 * s, ground - 0.78 * s, 0.17 * s, 0.2 * s, color)  # chest
        self.ellipse(x + 0.3 * s, ground - 0.98 * s, 0.16 * s, 0.13 * s, color)  # head
        self.polygon([(x + 0.38 * s, ground - 1.0 * s), (x + 0.6 * s, ground - 0.93 * s),
                      (x + 0.38 * s, ground - 0.88 * s)], color)  # snout
        for dx in (0.2, 0.32):
            self.polygon([(x + dx * s, ground - 1.05 * s), (x + (dx + 0.05) * s, ground - 1.25 * s),
                          (x + (dx + 0.1) * s, ground - 1.04 * s)], color)  # ears
        self.polygon([(x - 0.25 * s, ground - 0.1 * s), (x - 0.65 * s, ground - 0.05 * s),
                      (x - 0.6 * s, ground + 0.02 * s), (x - 0.2 * s, ground)], color)  # tail

    def pup(self, x, ground, size, body, belly):
        s = size
        self.ellipse(x, ground - 0.35 * s, 0.45 * s, 0.32 * s, body)
        self.ellipse(x + 0.05 * s, ground - 0.3 * s, 0.25 * s, 0.15 * s, belly)
        self.disc(x + 0.42 * s, ground - 0.7 * s, 0.3 * s, body)
        for dx in (0.25, 0.52):
            self.polygon([(x + dx * s, ground - 0.9 * s), (x + (dx + 0.08) * s, ground - 1.15 * s),
                          (x + (dx + 0.16) * s, ground - 0.88 * s)], body)
        self.disc(x + 0.52 * s, ground - 0.74 * s, 0.05 * s, (0.08, 0.06, 0.05))
        self.disc(x + 0.7 * s, ground - 0.64 * s, 0.06 * s, (0.1, 0.07, 0.06))
        for dx in (-0.3, -0.1, 0.15, 0.3):
            self.polygon([(x + dx * s, ground - 0.15 * s), (x + (dx + 0.1) * s, ground - 0.15 * s),
                          (x + (dx + 0.1) * s, ground), (x + dx * s, ground)], body)

    def stars(self, count, seed, below):
        rng = random.Random(seed)
        for _ in range(count):
            x, y = rng.uniform(0, W), rng.uniform(0, below)
            r = rng.uniform(0.5, 1.4)
            self.disc(x, y, r, (1.0, 0.97, 0.85), rng.uniform(0.5, 1.0))

    def png(self, path):
        rows = []
        for y in range(H):
            row = bytearray(b"\x00")
            for x in range(W):
                acc = [0.0, 0.0, 0.0]
                for sy in range(SS):
                    for sx in range(SS):
                        p = self.px[(y * SS + sy) * self.w + x * SS + sx]
                        for k in range(3):
                            acc[k] += p[k]
                for k in range(3):
                    row.append(max(0, min(255, int(round(acc[k] / (SS * SS) * 255)))))
            rows.append(bytes(row))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        header = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                    chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def campfire():
    c = Canvas()
    c.vertical_gradient([(0, (0.03, 0.04, 0.12)), (0.6, (0.1, 0.1, 0.26)), (1, (0.12, 0.1, 0.2))])
    c.stars(140, 1, 200)
    c.disc(520, 70, 26, (0.96, 0.94, 0.82))
    c.disc(530, 64, 24, (0.05, 0.06, 0.16), 0.9)
    c.hills(250, 18, (210, 97), (0.07, 0.1, 0.12), 2)
    for i, x in enumerate(range(-10, 660, 38)):
        c.pine(x + (i % 3) * 7, 262 + (i % 2) * 6, 95 + (i * 37) % 40, (0.04, 0.08, 0.08))
    c.hills(300, 8, (320, 140), (0.1, 0.16, 0.12), 3)
    c.glow(320, 300, 230, (1.0, 0.55, 0.2), 0.55)
    for dx in (-40, -20, 0, 20, 40):
        c.ellipse(320 + dx, 322 + abs(dx) * 0.08, 14, 7, (0.45, 0.42, 0.4))
    c.polygon([(290, 318), (352, 306), (350, 314), (292, 326)], (0.36, 0.22, 0.12))
    c.polygon([(292, 306), (350, 320), (346, 328), (290, 314)], (0.3, 0.18, 0.1))
    c.polygon([(296, 314), (320, 228), (344, 314)], (0.98, 0.45, 0.12))
    c.polygon([(306, 314), (322, 250), (336, 314)], (1.0, 0.72, 0.22))
    c.polygon([(314, 314), (322, 276), (330, 314)], (1.0, 0.93, 0.6))
    c.wolf(170, 330, 110, (0.09, 0.07, 0.09))
    c.pup(420, 336, 40, (0.12, 0.09, 0.1), (0.16, 0.12, 0.12))
    c.pup(470, 340, 34, (0.12, 0.09, 0.1), (0.16, 0.12, 0.12))
    return c


def meadow():
    c = Canvas()
    c.vertical_gradient([(0, (0.35, 0.62, 0.92)), (0.55, (0.72, 0.86, 0.98)), (1, (0.8, 0.9, 0.98))])
    c.glow(110, 70, 140, (1.0, 0.96, 0.7), 0.8)
    c.disc(110, 70, 34, (1.0, 0.95, 0.65))
    for cx, cy, s in ((300, 60, 1.0), (470, 95, 0.8), (590, 45, 0.7)):
        for dx, dy, r in ((-30, 6, 22), (0, 0, 30), (32, 8, 20)):
            c.disc(cx + dx * s, cy + dy * s, r * s, (1, 1, 1), 0.92)
    c.hills(215, 22, (260, 120), (0.42, 0.62, 0.38), 4)
    for i, x in enumerate(range(400, 660, 30)):
        c.pine(x, 212 + (i % 2) * 5, 80 + (i * 23) % 30, (0.16, 0.36, 0.2))
    c.hills(262, 14, (330, 150), (0.45, 0.74, 0.32), 5)
    rng = random.Random(6)
    for _ in range(120):
        x, y = rng.uniform(0, W), rng.uniform(270, H)
        col = rng.choice(((1, 0.95, 0.4), (1, 1, 1), (0.95, 0.6, 0.8)))
        c.disc(x, y, rng.uniform(1.2, 2.6), col)
    c.wolf(140, 318, 120, (0.45, 0.42, 0.42))
    fur = ((0.62, 0.5, 0.38), (0.5, 0.48, 0.47), (0.78, 0.66, 0.5), (0.36, 0.3, 0.28))
    for i, (x, g, s) in enumerate(((290, 330, 46), (370, 312, 38), (450, 338, 50), (540, 318, 40))):
        body = fur[i]
        c.pup(x, g, s, body, tuple(min(1, v + 0.18) for v in body))
    return c


def home():
    c = Canvas()
    c.vertical_gradient([(0, (0.22, 0.2, 0.45)), (0.45, (0.88, 0.5, 0.42)), (0.75, (0.98, 0.72, 0.45)),
                         (1, (0.98, 0.8, 0.55))])
    c.stars(30, 7, 80)
    c.disc(470, 200, 42, (1.0, 0.8, 0.5), 0.9)
    c.hills(230, 16, (240, 110), (0.32, 0.26, 0.36), 8)
    c.hills(268, 10, (300, 170), (0.26, 0.34, 0.24), 9)
    for i, x in enumerate((30, 80, 120, 520, 575, 615)):
        c.pine(x, 300 + (i % 2) * 8, 140 + (i * 29) % 40, (0.12, 0.22, 0.16))
    # the house
    c.polygon([(250, 315), (390, 315), (390, 240), (250, 240)], (0.56, 0.36, 0.22))
    for y in range(246, 315, 12):
        c.polygon([(250, y), (390, y), (390, y + 2), (250, y + 2)], (0.46, 0.28, 0.17))
    c.polygon([(236, 244), (320, 180), (404, 244)], (0.62, 0.2, 0.16))
    c.polygon([(300, 315), (336, 315), (336, 268), (300, 268)], (0.3, 0.18, 0.1))
    c.polygon([(352, 282), (378, 282), (378, 258), (352, 258)], (1.0, 0.85, 0.45))
    c.glow(365, 270, 60, (1.0, 0.8, 0.4), 0.35)
    c.polygon([(0, 315), (W, 315), (W, H), (0, H)], (0.3, 0.4, 0.22))
    c.hills(330, 6, (280, 120), (0.24, 0.34, 0.18), 10)
    c.wolf(200, 345, 70, (0.2, 0.16, 0.18))
    c.pup(440, 346, 32, (0.32, 0.26, 0.24), (0.42, 0.34, 0.3))
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in (("campfire", campfire), ("meadow", meadow), ("home", home)):
        draw().png(os.path.join(OUT, name + ".png"))
        print("wrote", name)


if __name__ == "__main__":
    main()
