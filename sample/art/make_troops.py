#!/usr/bin/env python3
"""Draws the troops that walk the sample's marches: python3 make_troops.py BUNDLES_DIR.

Two kinds, a foot soldier with spear and shield and a rider on a horse, each a four-frame walk in
eight directions: one sheet per direction under Art/Bundled/Troop/<kind>_<direction>.atlas/, 32 x 32
pixels a frame. Direction d faces 45 x d degrees clockwise from straight down the screen (0 down,
2 left, 4 up, 6 right), as the sprite animation numbers its frame sets. Seeded: the same run draws
the same bytes."""
import math
import os
import random
import sys

from make_art import png, write

SIZE = 32
SEED = 9


class Canvas:
    """RGBA pixels, y growing upwards, painted back to front."""

    def __init__(self):
        self.pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def disc(self, cx, cy, rx, ry, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    self.pixels[y][x] = colour

    def line(self, x0, y0, x1, y1, width, colour):
        length = math.hypot(x1 - x0, y1 - y0) or 1
        for y in range(SIZE):
            for x in range(SIZE):
                px, py = x + 0.5 - x0, y + 0.5 - y0
                t = max(0.0, min(1.0, (px * (x1 - x0) + py * (y1 - y0)) / length**2))
                if math.hypot(px - t * (x1 - x0), py - t * (y1 - y0)) <= width / 2:
                    self.pixels[y][x] = colour

    def png(self, grain):
        """The picture, each opaque pixel darkened a little by the seeded grain."""

        def pixel(x, y):
            r, g, b, a = self.pixels[y][x]
            k = grain[y][x]
            return (int(r * k), int(g * k), int(b * k), a)

        return png(SIZE, SIZE, pixel)


def heading(direction):
    """The screen heading of a direction, its vertical part shortened as the tilted map shows it."""
    angle = math.radians(direction * 45)
    return -math.sin(angle), -math.cos(angle) * 0.6


def shade(colour, k):
    return tuple(min(255, int(c * k)) for c in colour[:3]) + (255,)


def soldier(direction, frame, tunic):
    """A soldier seen from above and in front: legs that swap, a body, a head, a spear carried
    forward and a shield on the far side when it walks away."""
    dx, dy = heading(direction)
    swing = math.sin(frame / 4 * 2 * math.pi) * 3
    c = Canvas()
    cx, cy = 16, 13
    skin, leather, steel = (240, 200, 160, 255), (90, 60, 30, 255), (200, 205, 215, 255)
    shield = (230, 190, 60, 255)
    away = dy > 0.1  # walking up the screen: the back shows
    if away:
        c.disc(cx + 6 * (-dy / 0.6 if abs(dx) < 0.2 else dx), cy + 3, 4, 5, shield)
    for side in (-1, 1):  # legs: apart across the heading, swinging along it
        fx = cx + side * 2.5 * (1 if abs(dx) < 0.5 else 0.4) + side * swing * dx
        fy = cy - 7 + side * swing * dy
        c.line(cx + side * 1.5, cy - 2, fx, fy, 2.6, leather)
    c.disc(cx, cy + 1, 5, 6, tunic)
    c.disc(cx, cy + 2.5, 3.5, 3, shade(tunic, 1.2))
    c.disc(cx, cy + 9, 3.6, 3.6, skin)
    if not away:  # the face and the helmet's rim
        c.disc(cx + dx * 1.6, cy + 8.6, 1.1, 1.1, (60, 40, 30, 255))
    c.disc(cx, cy + 11, 3.8, 1.8, steel)
    # The spear: from the hand beside the body to a point ahead.
    hx, hy = cx + 5 * (1 if dx >= 0 else -1) * (0.6 if abs(dx) > 0.3 else 1), cy + 1
    c.line(hx - dx * 6, hy - 10 - dy * 4, hx + dx * 8, hy + 9 + dy * 6, 1.4, (150, 110, 60, 255))
    c.disc(hx + dx * 8, hy + 9 + dy * 6, 1.4, 1.8, steel)
    if not away:
        c.disc(cx - 5 * dx - 2 * (1 if dx >= 0 else -1) * (1 - abs(dx)), cy, 3, 4, shield)
    return c


def rider(direction, frame, tunic):
    """A horse whose body lies along the heading, four legs trotting, its head ahead, and a rider
    sitting on its back."""
    dx, dy = heading(direction)
    trot = math.sin(frame / 4 * 2 * math.pi) * 2.5
    c = Canvas()
    cx, cy = 16, 12
    horse, dark, mane = (140, 90, 50, 255), (80, 50, 30, 255), (50, 30, 20, 255)
    along = 7  # half the body's length before shortening
    bx, by = dx * along, dy * along
    for i, (t, side) in enumerate(((0.6, -1), (0.6, 1), (-0.6, -1), (-0.6, 1))):
        lift = trot if (i in (0, 3)) else -trot
        lx = cx + bx * t + side * 1.5 * (abs(dy) / 0.6) + lift * dx * 0.5
        ly = cy + by * t - 1
        c.line(lx, ly, lx + lift * dx * 0.4, ly - 6 + abs(lift) * 0.4, 2.2, dark)
    length = max(3.5, math.hypot(bx, by) + 3)
    width = 4.2
    # The body: an ellipse turned along the heading, drawn as discs in a row.
    for k in range(9):
        t = -1 + k / 4
        c.disc(cx + bx * t * 0.8, cy + by * t * 0.8, width if length > 5 else 4.5, width, horse)
    # Neck and head ahead, tail behind.
    c.line(cx + bx, cy + by, cx + bx * 1.35, cy + by * 1.35 + 5, 3, horse)
    c.disc(cx + bx * 1.45, cy + by * 1.45 + 6, 2.6, 2.2, horse)
    c.line(cx + bx * 1.05, cy + by * 1.05 + 1, cx + bx * 1.3, cy + by * 1.3 + 5, 1.2, mane)
    c.line(cx - bx, cy - by, cx - bx * 1.35, cy - by * 1.35 - 3, 1.8, mane)
    # The rider: legs astride, body, head and a pennant lance held up.
    c.disc(cx, cy + 5, 3.6, 4.2, tunic)
    c.disc(cx, cy + 10.5, 2.9, 2.9, (240, 200, 160, 255))
    c.disc(cx, cy + 12.2, 3, 1.4, (200, 205, 215, 255))
    side = 1 if dx >= 0 else -1
    c.line(cx + 4 * side, cy + 2, cx + 4 * side + dx * 3, cy + 17, 1.2, (150, 110, 60, 255))
    c.line(cx + 4 * side + dx * 3, cy + 17, cx + 4 * side + dx * 3 + 3 * side, cy + 15.5, 2, shade(tunic, 1.3))
    return c


def main():
    root = os.path.join(sys.argv[1], "art", "Art", "Bundled", "Troop")
    rng = random.Random(SEED)
    tunics = {"soldier": (40, 90, 200, 255), "rider": (190, 50, 50, 255)}
    draw = {"soldier": soldier, "rider": rider}
    for kind in ("soldier", "rider"):
        for direction in range(8):
            for frame in range(4):
                grain = [[1 - 0.12 * rng.random() for _ in range(SIZE)] for _ in range(SIZE)]
                picture = draw[kind](direction, frame, tunics[kind])
                write(os.path.join(root, f"{kind}_{direction}.atlas", f"{frame}.png"), picture.png(grain))


if __name__ == "__main__":
    main()
