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


def height(x, z):
    """Land height at world (x, z) (numpy arrays), 0 to 1; the map's rim sinks into the sea."""
    x, z = np.asarray(x, dtype=np.float64), np.asarray(z, dtype=np.float64)
    h = _height.fbm(x / 420.0, z / 420.0)
    edge = np.minimum(np.minimum(x, z), np.minimum(WORLD_X - x, WORLD_Z - z)) / 260.0
    return h * np.minimum(1.0, 0.55 + 0.45 * np.clip(edge, 0.0, 1.0))


def forest(x, z):
    x, z = np.asarray(x, dtype=np.float64), np.asarray(z, dtype=np.float64)
    return _forest.fbm(x / 180.0, z / 180.0, 3)


WATER, SAND, GRASS, FOREST = 0, 1, 2, 3


def ground(x, z):
    """What covers world (x, z) (numpy arrays): WATER, SAND, GRASS or FOREST."""
    h = height(x, z)
    kind = np.where(forest(x, z) > 0.56, FOREST, GRASS)
    kind = np.where(h < 0.45, SAND, kind)
    return np.where(h < 0.42, WATER, kind)


def weights(x, z):
    """Splat weights (grass, forest floor, water, sand) at world (x, z), each an array; they sum to 1."""
    h = height(x, z)
    f = forest(x, z)
    water = np.clip((0.43 - h) / 0.02, 0.0, 1.0)
    sand = np.clip(1.0 - np.abs(h - 0.44) / 0.025, 0.0, 1.0) * (1 - water)
    land = np.clip(1.0 - water - sand, 0.0, 1.0)
    wood = np.clip((f - 0.53) / 0.05, 0.0, 1.0) * land
    return land - wood, wood, water, sand


def grid_centres():
    """World x and z of every grid centre, as two arrays indexed [gz, gx]."""
    grids = CELL_COLS * GRID_NUM
    centres = (np.arange(grids) + 0.5) * GRID_SIZE
    return np.meshgrid(centres, centres)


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
