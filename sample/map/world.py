"""The sample's world, the same for every step that builds on it: seeded noise, the land, forest and
water of every point, and a small PNG writer. Other map steps (territories, roads, buildings) import
this module so that what they add agrees with the ground."""

import math
import random
import struct
import zlib

import numpy as np

SEED = 20261229
CELL_COLS = 30          # terrain cells along x
CELL_ROWS = 30          # terrain cells along z
CELL_SIZE = 80.0        # world units
GRID_NUM = 40           # grids along a cell's edge: 1,200 x 1,200 grids
GRID_SIZE = CELL_SIZE / GRID_NUM
WORLD_X = CELL_COLS * CELL_SIZE
WORLD_Z = CELL_ROWS * CELL_SIZE
SCENE_DATA_DIR = "WorldMap"   # the terrain's folder: resources of type SlgTerrain


class Noise:
    """Value noise on a lattice, smoothed, summed over octaves; values 0 to 1. Takes numbers or
    numpy arrays of coordinates."""

    def __init__(self, seed, size=256):
        rng = random.Random(seed)
        self.size = size
        self.values = np.array([rng.random() for _ in range(size * size)])

    def value(self, x, z):
        x0, z0 = np.floor(x), np.floor(z)
        fx, fz = x - x0, z - z0
        fx, fz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
        xi, zi = x0.astype(np.int64) % self.size, z0.astype(np.int64) % self.size
        x1, z1 = (xi + 1) % self.size, (zi + 1) % self.size
        v = self.values
        a = v[xi + zi * self.size] + (v[x1 + zi * self.size] - v[xi + zi * self.size]) * fx
        b = v[xi + z1 * self.size] + (v[x1 + z1 * self.size] - v[xi + z1 * self.size]) * fx
        return a + (b - a) * fz

    def fbm(self, x, z, octaves=4):
        total, amplitude, weight = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += self.value(x, z) * amplitude
            weight += amplitude
            amplitude *= 0.5
            x, z = x * 2.03, z * 2.03
        return total / weight


_height = Noise(SEED)
_forest = Noise(SEED + 1)
_river = Noise(SEED + 2)


def height(x, z):
    """Land height at world (x, z) (numpy arrays), 0 to 1; the map's rim sinks into the sea."""
    x, z = np.asarray(x, dtype=np.float64), np.asarray(z, dtype=np.float64)
    h = _height.fbm(x / 420.0, z / 420.0)
    edge = np.minimum(np.minimum(x, z), np.minimum(WORLD_X - x, WORLD_Z - z)) / 260.0
    return h * np.minimum(1.0, 0.55 + 0.45 * np.clip(edge, 0.0, 1.0))


def river(x, z):
    """How far world (x, z) lies inside a river, 0 outside to 1 at its middle: rivers follow a
    contour of slow noise, so they wind across the land and never end in it."""
    x, z = np.asarray(x, dtype=np.float64), np.asarray(z, dtype=np.float64)
    n = _river.fbm(x / 640.0, z / 640.0, 3)
    return np.clip(1.0 - np.abs(n - 0.5) / 0.006, 0.0, 1.0)


def forest(x, z):
    x, z = np.asarray(x, dtype=np.float64), np.asarray(z, dtype=np.float64)
    return _forest.fbm(x / 180.0, z / 180.0, 3)


WATER, SAND, GRASS, FOREST, HILLS = 0, 1, 2, 3, 4
MOUNTAIN_HEIGHT = 0.66


def ground(x, z):
    """What covers world (x, z) (numpy arrays): WATER, SAND, GRASS or FOREST."""
    h = height(x, z)
    r = river(x, z)
    kind = np.where(forest(x, z) > 0.56, FOREST, GRASS)
    kind = np.where(h > MOUNTAIN_HEIGHT, HILLS, kind)
    kind = np.where((h < 0.45) | (r > 0.05), SAND, kind)
    return np.where((h < 0.42) | (r > 0.45), WATER, kind)


def weights(x, z):
    """Splat weights (grass, forest floor, water, sand) at world (x, z), each an array; they sum to 1."""
    h = height(x, z)
    f = forest(x, z)
    r = river(x, z)
    water = np.maximum(np.clip((0.43 - h) / 0.02, 0.0, 1.0), np.clip((r - 0.35) / 0.2, 0.0, 1.0))
    sand = np.maximum(np.clip(1.0 - np.abs(h - 0.44) / 0.025, 0.0, 1.0), np.clip(r / 0.35, 0.0, 1.0))
    sand = sand * (1 - water)
    land = np.clip(1.0 - water - sand, 0.0, 1.0)
    wood = np.clip((f - 0.53) / 0.05, 0.0, 1.0) * land
    return land - wood, wood, water, sand


def grid_centres():
    """World x and z of every grid centre, as two arrays indexed [gz, gx]."""
    grids = CELL_COLS * GRID_NUM
    centres = (np.arange(grids) + 0.5) * GRID_SIZE
    return np.meshgrid(centres, centres)


def read_png(path):
    """An 8-bit RGB or RGBA PNG that is not interlaced, as an array [row from the top, x, channel]
    of 0-255 values, alpha dropped."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
            if body[8] != 8 or body[12] != 0 or body[9] not in (2, 6):
                raise ValueError("%s: only 8-bit RGB or RGBA, not interlaced" % path)
            channels = 3 if body[9] == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    stride = width * channels
    raw = np.frombuffer(zlib.decompress(idat), dtype=np.uint8).reshape(height, stride + 1)
    out = np.zeros((height, stride), dtype=np.int32)
    prev = np.zeros(stride, dtype=np.int32)
    for y in range(height):
        kind, line = raw[y, 0], raw[y, 1:].astype(np.int32)
        if kind == 1:
            # Each byte adds the one a pixel before it: a running sum per channel.
            line = np.cumsum(line.reshape(width, channels), axis=0).reshape(stride) & 255
        elif kind == 2:
            line = (line + prev) & 255
        elif kind in (3, 4):
            cur, up = line.tolist(), prev.tolist()
            for i in range(stride):
                a = cur[i - channels] if i >= channels else 0
                b, c = up[i], up[i - channels] if i >= channels else 0
                if kind == 3:
                    cur[i] = (cur[i] + (a + b) // 2) & 255
                else:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            line = np.array(cur, dtype=np.int32)
        out[y] = line
        prev = line
    return out.reshape(height, width, channels)[:, :, :3]


def write_png(path, width, height_px, pixels):
    """RGBA pixels, rows from the top, as a PNG file."""
    raw = bytearray()
    for y in range(height_px):
        raw.append(0)
        raw.extend(pixels[y * width * 4:(y + 1) * width * 4])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height_px, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def realms():
    """The realms of the table Realm (sample/tables/Realm.csv): (id, name, colour, banner colour)."""
    import csv
    import json
    import os
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tables", "Realm.csv")
    with open(path, newline="") as f:
        rows = list(csv.reader(f))[2:]
    return [(int(r[0]), r[1], json.loads(r[2]), json.loads(r[3])) for r in rows if r]


GRIDS = CELL_COLS * GRID_NUM


def _sites(kind, h, spacing, rng, allowed, count, taken):
    """Grid sites on allowed ground, at least `spacing` grids from each other and from `taken`."""
    gz, gx = np.nonzero(allowed)
    order = rng.permutation(len(gx))
    chosen = []
    for i in order:
        x, z = int(gx[i]), int(gz[i])
        if all((x - a) ** 2 + (z - b) ** 2 > spacing * spacing for a, b in taken + chosen):
            chosen.append((x, z))
            if len(chosen) == count:
                break
    return chosen


def settlements():
    """Where people live, by grid: (capitals, towns, villages). Capital i is realm i's seat; every
    town and village belongs to the realm of the nearest capital. Lists of (gx, gz)."""
    xs, zs = grid_centres()
    kind = ground(xs, zs)
    h = height(xs, zs)
    # Settlements keep off the rim, where the camera cannot look at them whole.
    gz, gx = np.indices(kind.shape)
    inner = (gx > 60) & (gx < GRIDS - 60) & (gz > 60) & (gz < GRIDS - 60)
    # A site needs open land around it: no water within a few grids.
    wet = kind == WATER
    near_water = np.zeros_like(wet)
    for dz in range(-6, 7, 3):
        for dx in range(-6, 7, 3):
            near_water |= np.roll(np.roll(wet, dz, axis=0), dx, axis=1)
    open_land = (kind == GRASS) & ~near_water & inner
    rng = np.random.default_rng(SEED + 3)
    capitals = _sites(kind, h, 420, rng, open_land & (h > 0.5), len(realms()), [])
    towns = _sites(kind, h, 150, rng, open_land, 14, capitals)
    villages = _sites(kind, h, 60, rng, open_land | ((kind == FOREST) & ~near_water & inner), 60, capitals + towns)
    return capitals, towns, villages


def owner_of(capitals, x, z):
    """Index of the capital nearest to grid (x, z)."""
    return min(range(len(capitals)), key=lambda i: (capitals[i][0] - x) ** 2 + (capitals[i][1] - z) ** 2)
