#!/usr/bin/env python3
"""Draws the pups' five head icons as 64 x 64 RGBA PNGs into data/assets/icons/.

food: a drumstick; cold: a snowflake; sleep: "Zz"; happy: a smiling face; angry: a cross face.
Each icon sits on a round badge so it reads against grass, snow and night sky alike. Standard
library only; every pixel is supersampled 4 x 4 for soft edges, so a rerun writes the same bytes.
"""
import math
import os
import struct
import zlib

SIZE = 64
SUB = 4
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "assets", "icons")

INK = (40, 28, 22, 255)


def write_png(path, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---- shapes: each is a test (x, y) -> inside, in a 0..1 square with y pointing down

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def segment(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length_sq = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length_sq == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length_sq))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= r * r
    return inside


def polyline(points, r):
    parts = [segment(*points[i], *points[i + 1], r) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def arc(cx, cy, radius, start_deg, end_deg, width, steps=16):
    pts = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return polyline(pts, width / 2)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def render(layers):
    """layers: (shape, colour) painted back to front."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SUB):
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) / SIZE
                    y = (py + (sy + 0.5) / SUB) / SIZE
                    colour = (0.0, 0.0, 0.0, 0.0)
                    for shape, rgba in layers:
                        if shape(x, y):
                            a = rgba[3] / 255
                            colour = tuple(c * (1 - a) + v / 255 * a for c, v in
                                           zip(colour[:3], rgba[:3])) + (colour[3] * (1 - a) + a,)
                    for i in range(3):
                        acc[i] += colour[i] * colour[3]
                    acc[3] += colour[3]
            n = SUB * SUB
            alpha = acc[3] / n
            if alpha <= 0:
                row += [0, 0, 0, 0]
            else:
                row += [round(acc[i] / n / alpha * 255) for i in range(3)] + [round(alpha * 255)]
        rows.append(row)
    return rows


def badge(fill):
    return [(disc(0.5, 0.5, 0.47), INK), (disc(0.5, 0.5, 0.42), fill)]


def food():
    bone = union(segment(0.36, 0.64, 0.56, 0.44, 0.06),
                 disc(0.30, 0.66, 0.06), disc(0.34, 0.70, 0.06))
    meat = disc(0.56, 0.44, 0.17)
    return badge((255, 236, 200, 255)) + [
        (union(bone, meat), INK),
        (union(segment(0.36, 0.64, 0.56, 0.44, 0.035),
               disc(0.30, 0.66, 0.035), disc(0.34, 0.70, 0.035)), (250, 246, 236, 255)),
        (disc(0.56, 0.44, 0.145), (196, 84, 52, 255)),
        (disc(0.52, 0.40, 0.05), (232, 140, 104, 255)),
    ]


def cold():
    arms = []
    for k in range(3):
        a = math.radians(90 + 60 * k)
        dx, dy = 0.28 * math.cos(a), 0.28 * math.sin(a)
        arms.append(segment(0.5 - dx, 0.5 - dy, 0.5 + dx, 0.5 + dy, 0.03))
        for sign in (-1, 1):  # the little branches near each tip
            tx, ty = 0.5 + sign * dx * 0.62, 0.5 + sign * dy * 0.62
            for turn in (-50, 50):
                b = a + math.radians(turn) + (0 if sign > 0 else math.pi)
                arms.append(segment(tx, ty, tx + 0.1 * math.cos(b), ty + 0.1 * math.sin(b), 0.022))
    flake = union(*arms)
    return badge((214, 236, 255, 255)) + [(flake, (52, 118, 196, 255))]


def sleep():
    def zed(x0, y0, s, w):
        return polyline([(x0, y0), (x0 + s, y0), (x0, y0 + s), (x0 + s, y0 + s)], w)
    return badge((58, 64, 120, 255)) + [
        (zed(0.26, 0.42, 0.24, 0.04), (236, 240, 255, 255)),
        (zed(0.56, 0.26, 0.16, 0.032), (196, 206, 250, 255)),
    ]


def face(fill, features):
    return badge(fill) + [(f, INK) for f in features]


def happy():
    return face((255, 214, 74, 255), [
        arc(0.37, 0.44, 0.07, 200, 340, 0.045),   # closed, smiling eyes
        arc(0.63, 0.44, 0.07, 200, 340, 0.045),
        arc(0.5, 0.52, 0.17, 25, 155, 0.05),      # wide smile
    ])


def angry():
    return face((236, 92, 70, 255), [
        segment(0.27, 0.33, 0.43, 0.40, 0.03),    # brows pulled down to the middle
        segment(0.73, 0.33, 0.57, 0.40, 0.03),
        disc(0.38, 0.49, 0.045),
        disc(0.62, 0.49, 0.045),
        arc(0.5, 0.80, 0.16, 215, 325, 0.05),     # frown
    ])


ICONS = {"food": food, "cold": cold, "sleep": sleep, "happy": happy, "angry": angry}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in ICONS.items():
        write_png(os.path.join(OUT, name + ".png"), render(draw()))


if __name__ == "__main__":
    main()
