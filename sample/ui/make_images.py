#!/usr/bin/env python3
"""Writes the sample UI's pictures as PNG files: its atlas and the hero's icon.

Usage: make_images.py OUT_DIR
"""
import struct
import sys
import zlib
from pathlib import Path


def png(width, height, pixel):
    rows = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')


def atlas(x, y):
    """64x64, rows from the top: the panel's ground, the button's face, the frame's band."""
    if y < 32 and x < 32:
        edge = x < 2 or y < 2 or x > 29 or y > 29
        return (60, 90, 160, 255) if edge else (24, 36, 72, 235)
    if y < 32:
        shade = 200 - y * 2
        return (240, shade, 40, 255)
    return (150, 150, 160, 255)


def icon(x, y):
    """32x32: a gold disc on transparency."""
    d = (x - 15.5) ** 2 + (y - 15.5) ** 2
    if d > 15 ** 2:
        return (0, 0, 0, 0)
    return (250, 200, 40, 255) if d > 11 ** 2 else (200, 60, 40, 255)


out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
(out / 'hud_atlas.png').write_bytes(png(64, 64, atlas))
(out / 'hero_icon.png').write_bytes(png(32, 32, icon))
