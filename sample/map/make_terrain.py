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

import pictures as p
import world as w

TEX_SIZE = 64     # control-map texels along a cell's edge at mip 0
MIP_LEVELS = 3
LAYERS = ["Map/Layers/grass.png", "Map/Layers/forest.png", "Map/Layers/water.png", "Map/Layers/sand.png"]
ATLAS = "Map/Objects/atlas.png"
LEVEL_LIMITS = [40, 150, 3000]   # orthographic sizes: near, middle, far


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


ATLAS_COLS, ATLAS_ROWS = 8, 4


def atlas_pictures(realms):
    """The scene objects' pictures in atlas slot order, and the slot of each by name."""
    named = [("oak", p.oak(1)), ("oak2", p.oak(2)), ("pine", p.pine()), ("grove", p.grove()), ("rock", p.rock()),
             ("bush", p.bush(1)), ("flowers", p.bush(2)),
             ("mountain", p.mountain()), ("town", p.town()), ("village", p.village()), ("mine", p.gold_mine()),
             ("lumber", p.lumber_camp()), ("farm", p.farm()), ("quarry", p.quarry())]
    for i, (_, _, _, banner) in enumerate(realms):
        colour = [c * 255 for c in banner[:3]]
        named.append(("castle%d" % i, p.castle(colour)))
        named.append(("banner%d" % i, p.banner_marker(colour)))
    return [pic for _, pic in named], {name: i for i, (name, _) in enumerate(named)}


# Template ids and sizes (width, height in world units; a grid is 2) of each zoom level.
NEAR = {"oak": (1, 4.2), "oak2": (2, 4.0), "pine": (3, 4.4), "rock": (4, 2.6), "mountain": (5, 11), "town": (6, 9),
        "village": (7, 6.5), "mine": (8, 5.5), "lumber": (9, 5.5), "farm": (10, 6), "quarry": (11, 5.5), "castle": (12, 11),
        "bush": (16, 2.2), "flowers": (17, 2.0)}
MIDDLE = {"oak": (31, 9), "pine": (32, 9), "grove": (33, 12), "mountain": (34, 24), "town": (35, 20),
          "village": (36, 13), "mine": (37, 11), "lumber": (38, 11), "farm": (39, 12), "quarry": (40, 11),
          "rock": (51, 5),
          "castle": (41, 26)}
FAR = {"grove": (61, 40), "mountain": (62, 100), "town": (63, 80), "castle": (64, 130), "banner": (68, 70)}
PER_REALM = ("castle", "banner")


def templates(slots, realms):
    out = []
    for level in (NEAR, MIDDLE, FAR):
        for name, (tid, size) in level.items():
            variants = [(tid + i, "%s%d" % (name, i)) for i in range(len(realms))] if name in PER_REALM else [(tid, name)]
            for t, slot in variants:
                u, v, uw, vh = p.slot_rect(slots[slot], ATLAS_COLS, ATLAS_ROWS)
                out.append({"Tid": t, "Path": ATLAS, "Pivot": {"x": 0.5, "y": 0.04},
                            "Size": {"x": size, "y": size}, "Rect": {"x": u, "y": v, "z": uw, "w": vh}})
    return out


def resource_spots(kind, rng, taken):
    """Mines and quarries in the hills, lumber camps at the forest's edge, farms on open grass."""
    gz, gx = np.indices(kind.shape)
    inner = (gx > 20) & (gx < w.GRIDS - 20) & (gz > 20) & (gz < w.GRIDS - 20)
    spots = w._sites(kind, None, 34, rng, inner & (kind != w.WATER) & (kind != w.SAND), 260, taken)
    out = []
    for i, (x, z) in enumerate(spots):
        k = kind[z, x]
        name = ("mine" if i % 2 else "quarry") if k == w.HILLS else "lumber" if k == w.FOREST else "farm"
        out.append((x, z, name))
    return out


def object_tables(realms):
    grids_x = w.GRIDS
    xs, zs = w.grid_centres()
    kind = w.ground(xs, zs)
    rng = np.random.default_rng(w.SEED + 7)
    roll = rng.random(kind.shape)
    pick = rng.random(kind.shape)
    gz, gx = np.indices(kind.shape)
    keys = gx + gz * grids_x
    near, middle, far = {}, {}, {}

    def put(table, mask, choose):
        for key, r, q in zip(keys[mask], roll[mask], pick[mask]):
            table[int(key)] = [choose(r, q)]

    forest = kind == w.FOREST
    grass = kind == w.GRASS
    hills = kind == w.HILLS
    # Near: the trees one by one, rocks on the hills, a lone tree in a meadow.
    put(near, forest & (roll < 0.5), lambda r, q: NEAR["pine"][0] if q < 0.45 else NEAR["oak"][0] if q < 0.75 else NEAR["oak2"][0])
    put(near, grass & (roll < 0.015), lambda r, q: NEAR["oak"][0] if q < 0.6 else NEAR["rock"][0])
    put(near, grass & (roll >= 0.015) & (roll < 0.05), lambda r, q: NEAR["bush"][0] if q < 0.6 else NEAR["flowers"][0])
    put(near, hills & (roll < 0.05), lambda r, q: NEAR["rock"][0])
    put(near, hills & (gx % 8 == 3) & (gz % 8 == 3) & (roll < 0.45), lambda r, q: NEAR["mountain"][0])
    # Middle: fewer, bigger trees and groves; mountains.
    put(middle, forest & (gx % 4 == 0) & (gz % 4 == 0) & (roll < 0.7),
        lambda r, q: MIDDLE["grove"][0] if q < 0.3 else MIDDLE["pine"][0] if q < 0.65 else MIDDLE["oak"][0])
    put(middle, grass & (gx % 3 == 1) & (gz % 3 == 1) & (roll < 0.06),
        lambda r, q: MIDDLE["oak"][0] if q < 0.7 else MIDDLE["rock"][0])
    put(middle, hills & (gx % 3 == 1) & (gz % 3 == 1) & (roll < 0.15), lambda r, q: MIDDLE["rock"][0])
    put(middle, hills & (gx % 16 == 7) & (gz % 16 == 7) & (roll < 0.6), lambda r, q: MIDDLE["mountain"][0])
    # Far: a grove for every clump of forest, the mountain ranges.
    put(far, forest & (gx % 26 == 0) & (gz % 26 == 0), lambda r, q: FAR["grove"][0])
    put(far, hills & (gx % 48 == 22) & (gz % 48 == 22) & (roll < 0.8), lambda r, q: FAR["mountain"][0])

    capitals, towns, villages = w.settlements()

    def clear(table, x, z, radius):
        for dz in range(-radius, radius + 1):
            for dx in range(-radius, radius + 1):
                table.pop((x + dx) + (z + dz) * grids_x, None)

    for x, z, name in resource_spots(kind, rng, capitals + towns + villages):
        clear(near, x, z, 2)
        near[x + z * grids_x] = [NEAR[name][0]]
        middle[x + z * grids_x] = [MIDDLE[name][0]]
    for x, z in villages:
        clear(near, x, z, 3)
        clear(middle, x, z, 2)
        near[x + z * grids_x] = [NEAR["village"][0]]
        middle[x + z * grids_x] = [MIDDLE["village"][0]]
    for x, z in towns:
        clear(near, x, z, 5)
        clear(middle, x, z, 8)
        clear(far, x, z, 30)
        near[x + z * grids_x] = [NEAR["town"][0]]
        middle[x + z * grids_x] = [MIDDLE["town"][0]]
        far[x + z * grids_x] = [FAR["town"][0]]
    for i, (x, z) in enumerate(capitals):
        clear(near, x, z, 7)
        clear(middle, x, z, 12)
        clear(far, x, z, 50)
        near[x + z * grids_x] = [NEAR["castle"][0] + i]
        middle[x + z * grids_x] = [MIDDLE["castle"][0] + i]
        far[x + z * grids_x] = [FAR["castle"][0] + i]
        far[(x + 40) + (z - 40) * grids_x] = [FAR["banner"][0] + i]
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
    realms = w.realms()
    pictures, slots = atlas_pictures(realms)
    pixels = p.atlas(pictures, ATLAS_COLS, ATLAS_ROWS)
    w.write_png(os.path.join(bundle, ATLAS), pixels.shape[1], pixels.shape[0], pixels.tobytes())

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
    tables = object_tables(realms)
    with open(os.path.join(terrain, "objects.json"), "w") as f:
        json.dump({"templates": templates(slots, realms), "levels": LEVEL_LIMITS,
                   "grids": [{str(k): v for k, v in t.items()} for t in tables]}, f, separators=(",", ":"))


if __name__ == "__main__":
    main()
