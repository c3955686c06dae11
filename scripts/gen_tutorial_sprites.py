#!/usr/bin/env python3
"""Draws the tutorial widgets' sprites as 64 x 64 RGBA PNGs into data/assets/tutorial/.

hand: a pointing hand whose fingertip sits at the top, a little left of the centre (where the
hand widget's tip offset expects it); ripple: the ring a press sends out; arrow: the screen
marker's arrow, pointing up; ring: the ring drawn at the pointed place. White art, so the UI
images tint it. Shares the pup icons' shapes and writer; a rerun writes the same bytes.
"""
import os

from gen_pup_icons import disc, polyline, render, ring, segment, union, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "assets", "tutorial")

INK = (40, 28, 22, 255)
WHITE = (255, 255, 255, 255)
SKIN = (255, 236, 214, 255)


def triangle(ax, ay, bx, by, cx, cy):
    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        d1, d2, d3 = side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)
    return inside


def hand():
    finger = segment(0.34, 0.10, 0.34, 0.55, 0.085)
    fist = union(disc(0.50, 0.66, 0.24), segment(0.42, 0.60, 0.62, 0.60, 0.2),
                 segment(0.36, 0.84, 0.64, 0.84, 0.1))
    thumb = segment(0.24, 0.62, 0.33, 0.74, 0.07)
    outline = union(segment(0.34, 0.10, 0.34, 0.55, 0.115), disc(0.50, 0.66, 0.27),
                    segment(0.42, 0.60, 0.62, 0.60, 0.23), segment(0.36, 0.84, 0.64, 0.84, 0.13),
                    segment(0.24, 0.62, 0.33, 0.74, 0.1))
    knuckles = union(polyline([(0.44, 0.52), (0.44, 0.60)], 0.012),
                     polyline([(0.54, 0.52), (0.54, 0.60)], 0.012),
                     polyline([(0.64, 0.54), (0.64, 0.62)], 0.012))
    return [(outline, INK), (union(finger, fist, thumb), SKIN), (knuckles, INK)]


def ripple():
    return [(ring(0.5, 0.5, 0.42, 0.07), WHITE)]


def arrow():
    head = triangle(0.5, 0.04, 0.12, 0.50, 0.88, 0.50)
    shaft = segment(0.5, 0.45, 0.5, 0.90, 0.13)
    outline = union(triangle(0.5, -0.02, 0.04, 0.54, 0.96, 0.54), segment(0.5, 0.45, 0.5, 0.90, 0.17))
    return [(outline, INK), (union(head, shaft), WHITE)]


def target_ring():
    return [(ring(0.5, 0.5, 0.40, 0.12), INK), (ring(0.5, 0.5, 0.40, 0.07), WHITE)]


SPRITES = {"hand": hand, "ripple": ripple, "arrow": arrow, "ring": target_ring}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in SPRITES.items():
        write_png(os.path.join(OUT, name + ".png"), render(draw()))


if __name__ == "__main__":
    main()
