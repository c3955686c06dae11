#!/usr/bin/env python3
"""Draws Mama's mood icons (heart, annoyed, angry) as 64 x 64 RGBA PNGs beside this script.

Standard-library only: shapes are signed-distance tests, supersampled 4 x 4 per pixel for soft
edges. A rerun writes the same files.
"""
import math
import os
import struct
import zlib

SIZE = 64
SUB = 4
HERE = os.path.dirname(os.path.abspath(__file__))


def png(path, pixels):
    rows = b"".join(b"\0" + bytes(row) for row in pixels)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                + chunk(b"IEND", b""))


def render(layers):
    """layers: (inside(x, y) -> bool, (r, g, b)) painted in order; x, y in -1..1, y up."""
    out = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    x = ((px + (sx + 0.5) / SUB) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SUB) / SIZE) * 2
                    colour = None
                    for inside, rgb in layers:
                        if inside(x, y):
                            colour = rgb
                    if colour:
                        acc[0] += colour[0]; acc[1] += colour[1]; acc[2] += colour[2]; acc[3] += 1
            n = SUB * SUB
            a = acc[3] / n
            if acc[3]:
                row += [round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a * 255)]
            else:
                row += [0, 0, 0, 0]
        out.append(row)
    return out


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def heart(scale, dy=0.0):
    def inside(x, y):
        x, y = x / scale, (y - dy) / scale
        return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0
    return inside


def bar(x0, y0, x1, y1, half_width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        qx, qy = x0 + t * dx - x, y0 + t * dy - y
        return qx * qx + qy * qy <= half_width * half_width
    return inside


def arc(cx, cy, r, half_width, start_deg, end_deg):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > half_width:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return start_deg <= a <= end_deg
    return inside


OUTLINE = (60, 30, 25)
EYE = (45, 30, 25)

icons = {
    "mama_heart": [
        (heart(0.78, -0.08), (120, 20, 40)),
        (heart(0.66, -0.06), (232, 56, 84)),
        (disc(-0.28, 0.22, 0.12), (255, 170, 185)),
    ],
    "mama_annoyed": [
        (disc(0, 0, 0.9), OUTLINE),
        (disc(0, 0, 0.8), (250, 196, 70)),
        (bar(-0.5, 0.38, -0.12, 0.28, 0.06), EYE),      # one brow pulled down
        (disc(-0.3, 0.1, 0.09), EYE),
        (bar(0.18, 0.1, 0.42, 0.1, 0.06), EYE),         # the other eye half shut
        (bar(-0.3, -0.42, 0.3, -0.34, 0.06), EYE),      # a flat, tilted mouth
    ],
    "mama_angry": [
        (disc(0, 0, 0.9), OUTLINE),
        (disc(0, 0, 0.8), (225, 60, 40)),
        (bar(-0.55, 0.45, -0.12, 0.22, 0.07), EYE),
        (bar(0.55, 0.45, 0.12, 0.22, 0.07), EYE),
        (disc(-0.28, 0.05, 0.09), EYE),
        (disc(0.28, 0.05, 0.09), EYE),
        (arc(0, -0.62, 0.34, 0.065, 35, 145), EYE),      # frown
    ],
}

for name, layers in icons.items():
    png(os.path.join(HERE, name + ".png"), render(layers))
    print("wrote", name + ".png")
