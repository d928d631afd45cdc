#!/usr/bin/env python3
"""Draws the sample's pictures and writes its skeleton: python3 make_art.py BUNDLES_DIR.

Troops: eight directions of a four-frame walk, one sheet per direction under
Art/Bundled/Troop/walk_<direction>.atlas/. The hero: one texture and its skeleton under Art/Hero/."""
import json
import math
import os
import struct
import sys
import zlib


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, height - 1 - y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def troop_frame(direction, frame):
    """A round soldier with a bright nose towards its heading (0 down, then clockwise by 45
    degrees), its two feet swapping as it walks. y grows upwards."""
    angle = math.radians(direction * 45)
    dx, dy = -math.sin(angle), -math.cos(angle)
    stride = (1 if frame % 2 else -1) * 2.5

    def pixel(x, y):
        cx, cy = x - 11.5, y - 11.5
        for side in (-1, 1):
            fx = 11.5 + side * 4 * -dy + stride * side * dx
            fy = 11.5 + side * 4 * dx + stride * side * dy
            if (x - fx) ** 2 + (y - fy) ** 2 < 7:
                return (60, 40, 20, 255)
        if (cx - dx * 7) ** 2 + (cy - dy * 7) ** 2 < 9:
            return (255, 240, 120, 255)
        if cx * cx + cy * cy < 49:
            return (200, 40, 40, 255)
        return (0, 0, 0, 0)

    return png(24, 24, pixel)


def hero_texture():
    """32 x 32: the body on the left half, the head top right, the arm bottom right."""

    def pixel(x, y):
        if x < 16:
            return (230, 140, 40, 255)
        if y >= 16:
            return (250, 210, 170, 255)
        return (60, 110, 230, 255)

    return png(32, 32, pixel)


HERO = {
    "skeleton": 1,
    "textures": ["hero"],
    "bones": [
        {"name": "root"},
        {"name": "head", "parent": "root", "y": 1.25},
        {"name": "arm", "parent": "root", "x": 0.3, "y": 0.85},
    ],
    "slots": [
        {"name": "arm", "bone": "arm", "attachment": "arm"},
        {"name": "body", "bone": "root", "attachment": "body"},
        {"name": "head", "bone": "head", "attachment": "head"},
    ],
    "skins": [
        {"name": "default", "attachments": [
            {"slot": "body", "name": "body", "texture": "hero", "region": [0, 0, 16, 32], "y": 0.5,
             "width": 0.6, "height": 1.0},
            {"slot": "head", "name": "head", "texture": "hero", "region": [16, 16, 16, 16], "width": 0.5, "height": 0.5},
            {"slot": "arm", "name": "arm", "texture": "hero", "region": [16, 0, 16, 16], "x": 0.35,
             "width": 0.7, "height": 0.16},
        ]},
    ],
    "events": [{"name": "wave"}],
    "animations": [
        {"name": "wave",
         "bones": [{"bone": "arm", "rotate": [[0, -40], [0.6, 70], [1.2, -40]]},
                   {"bone": "head", "translate": [[0, 0, 0], [0.6, 0, 0.08], [1.2, 0, 0]]}],
         "events": [{"name": "wave", "time": 0.6}]},
    ],
}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def main():
    root = os.path.join(sys.argv[1], "art")
    for direction in range(8):
        for frame in range(4):
            write(os.path.join(root, f"Art/Bundled/Troop/walk_{direction}.atlas/{frame}.png"),
                  troop_frame(direction, frame))
    write(os.path.join(root, "Art/Hero/hero.png"), hero_texture())
    write(os.path.join(root, "Art/Hero/hero.skel"), json.dumps(HERO, indent=1).encode())


if __name__ == "__main__":
    main()
