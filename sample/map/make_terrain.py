#!/usr/bin/python3
"""Builds the sample's terrain into a content folder: the index file and raw control maps of every
cell (resources of type SlgTerrain), the splat layers and the scene-object atlas (bundle "map"), and
the scene-object tables of the three zoom levels. Seeded: the same world every time.
Usage: make_terrain.py CONTENT"""

import json
import math
import os
import random
import sys

import numpy as np

import world as w

TEX_SIZE = 32     # control-map texels along a cell's edge at mip 0
MIP_LEVELS = 3
LAYERS = ["Map/Layers/grass.png", "Map/Layers/forest.png", "Map/Layers/water.png", "Map/Layers/sand.png"]
ATLAS = "Map/Objects/atlas.png"
LEVEL_LIMITS = [45, 160, 3000]   # orthographic sizes: near, middle, far


def clamp(v):
    return max(0, min(255, int(round(v))))


def layer_picture(path, base, spread, seed, waves=False):
    size = 64
    rng = random.Random(seed)
    noise = w.Noise(seed, 8)
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            n = float(noise.fbm(np.array(x / 8.0), np.array(y / 8.0), 3)) - 0.5
            if waves:
                n += 0.25 * math.sin((x + y * 0.5) / 3.0)
            grain = (rng.random() - 0.5) * 0.25
            pixels.extend(clamp(c * (1 + spread * (n + grain))) for c in base)
            pixels.append(255)
    w.write_png(path, size, size, pixels)


def atlas_picture(path):
    """Four pictures in one texture: tree (top left), pine (top right), rock (bottom left), castle."""
    size = 256
    px = bytearray(size * size * 4)

    def put(x, y, c):
        if 0 <= x < size and 0 <= y < size:
            i = (y * size + x) * 4
            px[i:i + 4] = bytes(c)

    half = size // 2
    for y in range(half):
        for x in range(half):
            # Tree: a round crown on a trunk.
            dx, dy = (x - 64) / 44.0, (y - 50) / 40.0
            if dx * dx + dy * dy < 1:
                shade = 0.75 + 0.35 * (-dx * 0.6 - dy * 0.5)
                put(x, y, (clamp(52 * shade), clamp(128 * shade), clamp(40 * shade), 255))
            elif abs(x - 64) < 7 and 80 <= y < 124:
                put(x, y, (96, 64, 36, 255))
            # Pine: stacked triangles.
            ox = x + half
            for tier, top in enumerate((10, 38, 66)):
                width = (y - top) * 0.75
                if top <= y < top + 44 and abs(x - 64) < width:
                    shade = 0.8 + 0.3 * (64 - x) / 64.0
                    put(ox, y, (clamp(30 * shade), clamp(92 * shade + tier * 6), clamp(52 * shade), 255))
            if abs(x - 64) < 6 and 108 <= y < 126:
                put(ox, y, (84, 58, 34, 255))
            # Rock: a lumpy grey mound.
            oy = y + half
            r = 40 + 6 * math.sin(x / 7.0)
            dx, dy = (x - 64) / 52.0, (y - 96) / max(r, 1)
            if y <= 118 and dx * dx + dy * dy < 1:
                shade = 0.7 + 0.4 * (1 - (x / 128.0)) * (1 - dy * 0.4)
                put(x, oy, (clamp(128 * shade), clamp(124 * shade), clamp(118 * shade), 255))
            # Castle: walls, towers, a red roof.
            ox2 = x + half
            wall = 40 <= x < 88 and 64 <= y < 124
            tower = (16 <= x < 36 or 92 <= x < 112) and 40 <= y < 124
            merlon = (16 <= x < 36 or 92 <= x < 112) and 32 <= y < 40 and (x // 5) % 2 == 0
            roof = 24 <= y < 64 and abs(x - 64) < (y - 24) * 0.75
            if roof:
                put(ox2, oy, (168, 48, 40, 255))
            elif wall or tower or merlon:
                shade = 0.85 + (0.15 if tower else 0) - (0.25 if (wall and 92 <= y < 124 and abs(x - 64) < 9) else 0)
                put(ox2, oy, (clamp(196 * shade), clamp(184 * shade), clamp(160 * shade), 255))
    w.write_png(path, size, size, px)


RECTS = {  # (u, v, width, height); v from the bottom of the texture
    "tree": (0, 0.5, 0.5, 0.5),
    "pine": (0.5, 0.5, 0.5, 0.5),
    "rock": (0, 0, 0.5, 0.5),
    "castle": (0.5, 0, 0.5, 0.5),
}


def templates():
    out = []
    def add(tid, name, size):
        u, v, uw, vh = RECTS[name]
        out.append({"Tid": tid, "Path": ATLAS, "Pivot": {"x": 0.5, "y": 0.05}, "Size": {"x": size[0], "y": size[1]},
                    "Rect": {"x": u, "y": v, "z": uw, "w": vh}})
    add(1, "tree", (3.0, 3.0))
    add(2, "pine", (2.6, 3.4))
    add(3, "rock", (2.2, 1.8))
    add(4, "castle", (9.0, 9.0))
    add(11, "tree", (9.0, 9.0))
    add(12, "pine", (8.0, 10.0))
    add(13, "rock", (7.0, 5.6))
    add(14, "castle", (40.0, 40.0))
    add(21, "tree", (28.0, 28.0))
    add(22, "pine", (24.0, 30.0))
    add(24, "castle", (70.0, 70.0))
    return out


def object_tables():
    grids_x = w.CELL_COLS * w.GRID_NUM
    xs, zs = w.grid_centres()
    kind = w.ground(xs, zs)
    h = w.height(xs, zs)
    rng = np.random.default_rng(w.SEED + 7)
    roll = rng.random(kind.shape)
    pick = rng.random(kind.shape)
    gz, gx = np.indices(kind.shape)
    keys = gx + gz * grids_x
    near, middle, far = {}, {}, {}
    forest = kind == w.FOREST
    grass = kind == w.GRASS
    for key, p in zip(keys[forest & (roll < 0.45)], pick[forest & (roll < 0.45)]):
        near[int(key)] = [1 if p < 0.5 else 2]
    sparse = forest & (gx % 5 == 0) & (gz % 5 == 0) & (roll < 0.6)
    for key, r in zip(keys[sparse], roll[sparse]):
        middle[int(key)] = [11 if r < 0.3 else 12]
    for key in keys[grass & (roll < 0.012)]:
        near[int(key)] = [3]
    for key in keys[grass & (roll >= 0.012) & (roll < 0.016)]:
        near[int(key)] = [1]
    for key in keys[grass & (gx % 9 == 4) & (gz % 9 == 4) & (roll < 0.08)]:
        middle[int(key)] = [13]
    # Far away: a big tree for every clump of forest, and the towns.
    for key, p in zip(keys[forest & (gx % 24 == 0) & (gz % 24 == 0)], pick[forest & (gx % 24 == 0) & (gz % 24 == 0)]):
        far[int(key)] = [21 if p < 0.5 else 22]
    # Towns: a few on high grass, kept apart.
    candidates = keys[grass & (gx % 20 == 10) & (gz % 20 == 10) & (h > 0.5)]
    towns = []
    for key in rng.permutation(candidates):
        x, z = key % grids_x, key // grids_x
        if all((x - t % grids_x) ** 2 + (z - t // grids_x) ** 2 > 160 ** 2 for t in towns):
            towns.append(int(key))
    for key in towns:
        near[key] = [4]
        middle[key] = [14]
        far[key] = [24]
    return [near, middle, far]


def main():
    content = sys.argv[1]
    terrain = os.path.join(content, "res", "SlgTerrain")
    bundle = os.path.join(content, "bundles", "map")
    os.makedirs(terrain, exist_ok=True)
    os.makedirs(os.path.join(bundle, "Map", "Layers"), exist_ok=True)
    os.makedirs(os.path.join(bundle, "Map", "Objects"), exist_ok=True)

    layer_picture(os.path.join(bundle, LAYERS[0]), (92, 142, 58), 0.35, 11)
    layer_picture(os.path.join(bundle, LAYERS[1]), (44, 88, 40), 0.45, 12)
    layer_picture(os.path.join(bundle, LAYERS[2]), (38, 92, 150), 0.25, 13, waves=True)
    layer_picture(os.path.join(bundle, LAYERS[3]), (196, 178, 128), 0.2, 14)
    atlas_picture(os.path.join(bundle, ATLAS))

    def layer(path, tiling):
        return {"DiffuseTexPath": path, "DiffuseColor": {"r": 1, "g": 1, "b": 1, "a": 1}, "NormalTexPath": "",
                "Tilling": {"x": tiling, "y": tiling}, "Offset": {"x": 0, "y": 0}, "Smooth": 0}

    mips = [{"LayerArr": [layer(p, t) for p, t in zip(LAYERS, (6, 6, 3, 6))]} for _ in range(MIP_LEVELS)]
    cells, names = [], []
    for cz in range(w.CELL_ROWS):
        for cx in range(w.CELL_COLS):
            name = "c%d_%d" % (cx, cz)
            names.append(name)
            cells.append({"Name": name, "LayerArr": mips[0]["LayerArr"], "MipLayerArr": mips})
            for m in range(MIP_LEVELS):
                size = TEX_SIZE >> m
                steps = (np.arange(size) + 0.5) / size
                u, v = np.meshgrid(steps, steps)  # rows of increasing v, texels of increasing u
                texels = np.stack(w.weights((cx + u) * w.CELL_SIZE, (cz + v) * w.CELL_SIZE), axis=-1)
                with open(os.path.join(terrain, "%s_%d.bytes" % (name, m)), "wb") as f:
                    f.write(np.clip(np.rint(texels * 255), 0, 255).astype(np.uint8).tobytes())
    index = {
        "BoundMin": {"x": 0, "y": 0, "z": 0},
        "BoundMax": {"x": w.WORLD_X, "y": 0, "z": w.WORLD_Z},
        "TerrainCellSize": w.CELL_SIZE,
        "TerrainGridNum": w.GRID_NUM,
        "CtrlMapInfo": {"TexSize": TEX_SIZE, "TextureFileExt": "bytes", "TexFormat": 4,
                        "TexFileSize": TEX_SIZE * TEX_SIZE * 4, "MipLevel": MIP_LEVELS},
        "TerrainCellInfoArr": cells,
        "CellMap": {"mCellMap": names, "mRowNum": w.CELL_ROWS, "mColNum": w.CELL_COLS},
    }
    with open(os.path.join(terrain, "index.json"), "w") as f:
        json.dump(index, f, separators=(",", ":"))
    tables = object_tables()
    with open(os.path.join(terrain, "objects.json"), "w") as f:
        json.dump({"templates": templates(), "levels": LEVEL_LIMITS,
                   "grids": [{str(k): v for k, v in t.items()} for t in tables]}, f, separators=(",", ":"))


if __name__ == "__main__":
    main()
