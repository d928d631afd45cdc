#!/usr/bin/python3
"""Builds the realms of the sample's world into a content folder: each realm's territory (the land
nearer its seats than any other realm's, within reach), the roads between the settlements, the
road atlas with its sprite table and shader, and the watchtower the player places.
Usage: make_realms.py CONTENT"""

import heapq
import json
import math
import os
import shutil
import sys

import numpy as np

import pictures as p
import world as w

REACH = {"capital": 170, "town": 90}  # grids a seat's or a town's land reaches
BORDER = 2                                          # grids of border drawn inside a territory
STEP = 6                                            # grids per node of the road planner
ROAD_ATLAS = "Map/Roads/roads.png"
ROAD_CONF = "Map/Roads/roads.json"
ROAD_SHADER = "Art/Shader/Scene/Scene_MainCityRoad.shader"
TOWER = "Map/Objects/tower.png"
DIRT, STONE = 1, 2                                  # road sprite ids


def territories(kind, capitals, towns):
    """Owner of every grid: the realm index plus 1, 0 for no realm. Each seat and town claims the
    land within its reach, and a grid goes to the realm of its nearest claiming settlement."""
    seats = [(x, z, i, REACH["capital"]) for i, (x, z) in enumerate(capitals)]
    seats += [(x, z, w.owner_of(capitals, x, z), REACH["town"]) for x, z in towns]
    gz, gx = np.indices(kind.shape)
    # Borders wander with the land instead of running round in circles.
    wander = 0.8 + 0.4 * w.Noise(w.SEED + 4).fbm(gx / 60.0, gz / 60.0, 3)
    best = np.full(kind.shape, np.inf)
    owner = np.zeros(kind.shape, dtype=np.int32)
    for x, z, realm, reach in seats:
        # Distance relative to the reach, so that a capital's land runs further than a village's.
        d = np.sqrt((gx - x) ** 2 + (gz - z) ** 2) / reach * wander
        take = (d < 1) & (d < best)
        best[take] = d[take]
        owner[take] = realm + 1
    sea = w.height(*w.grid_centres()) < 0.42
    owner[sea] = 0
    return owner


def border_runs(owner):
    """The grids of each territory within BORDER grids of another owner, as runs along x:
    [gx, gz, length, realm index]."""
    edge = np.zeros(owner.shape, dtype=bool)
    for axis in (0, 1):
        for shift in (1, -1):
            edge |= np.roll(owner, shift, axis=axis) != owner
    ring = edge.copy()
    for _ in range(BORDER - 1):
        grown = ring.copy()
        for axis in (0, 1):
            for shift in (1, -1):
                grown |= np.roll(ring, shift, axis=axis)
        ring = grown
    ring &= owner > 0
    runs = []
    for z in range(owner.shape[0]):
        row, x = ring[z], 0
        while x < owner.shape[1]:
            if row[x]:
                start, who = x, owner[z, x]
                while x < owner.shape[1] and row[x] and owner[z, x] == who:
                    x += 1
                runs.append([start, z, x - start, int(who) - 1])
            else:
                x += 1
    return runs


def plan_road(cost, start, goal):
    """Cheapest 8-connected path between two nodes of the coarse cost map, as a list of nodes."""
    rows, cols = cost.shape
    frontier = [(0.0, start)]
    came, spent = {start: None}, {start: 0.0}
    while frontier:
        _, node = heapq.heappop(frontier)
        if node == goal:
            break
        x, z = node
        for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)):
            nx, nz = x + dx, z + dz
            if not (0 <= nx < cols and 0 <= nz < rows):
                continue
            step = cost[nz, nx] * (1.4142 if dx and dz else 1.0)
            total = spent[node] + step
            if total < spent.get((nx, nz), math.inf):
                spent[(nx, nz)] = total
                came[(nx, nz)] = node
                heapq.heappush(frontier, (total + math.hypot(goal[0] - nx, goal[1] - nz), (nx, nz)))
    path, node = [], goal
    while node is not None:
        path.append(node)
        node = came.get(node)
    return path[::-1]


def roads(kind, capitals, towns, villages):
    """Road cells: {grid key: (sprite id, world (x, z), heading in degrees about y)}. Every town links to its two nearest neighbours among
    the seats and towns, every village to its nearest town; stone near the seats, dirt elsewhere."""
    coarse = kind[STEP // 2::STEP, STEP // 2::STEP]
    cost = np.choose(coarse, [60.0, 2.0, 1.0, 3.0, 8.0])  # water, sand, grass, forest, hills
    hubs = capitals + towns
    links = set()
    for i, (x, z) in enumerate(hubs):
        order = sorted(range(len(hubs)), key=lambda j: (hubs[j][0] - x) ** 2 + (hubs[j][1] - z) ** 2)
        for j in order[1:3]:
            links.add((min(i, j), max(i, j)))
    pairs = [(hubs[a], hubs[b]) for a, b in sorted(links)]
    for x, z in villages:
        pairs.append(((x, z), min(hubs, key=lambda h: (h[0] - x) ** 2 + (h[1] - z) ** 2)))
    cells = {}
    for (ax, az), (bx, bz) in pairs:
        nodes = plan_road(cost, (ax // STEP, az // STEP), (bx // STEP, bz // STEP))
        points = [(ax, az)] + [(nx * STEP + STEP // 2, nz * STEP + STEP // 2) for nx, nz in nodes[1:-1]] + [(bx, bz)]
        # Smooth the planner's corners: each point moves halfway to the middle of its neighbours.
        for _ in range(3):
            points = [points[0]] + [((points[i - 1][0] + 2 * points[i][0] + points[i + 1][0]) / 4,
                                     (points[i - 1][1] + 2 * points[i][1] + points[i + 1][1]) / 4)
                                    for i in range(1, len(points) - 1)] + [points[-1]]
        for (x0, z0), (x1, z1) in zip(points, points[1:]):
            heading = round(math.degrees(math.atan2(x1 - x0, z1 - z0)), 1)
            steps = max(1, int(math.ceil(max(abs(x1 - x0), abs(z1 - z0)))))
            for s in range(steps + 1):
                # A piece lies on the path itself; the grid under it names it.
                px, pz = x0 + (x1 - x0) * s / steps, z0 + (z1 - z0) * s / steps
                gx, gz = int(px), int(pz)
                near_seat = min((gx - cx) ** 2 + (gz - cz) ** 2 for cx, cz in capitals) < 40 ** 2
                world = (round((px + 0.5) * w.GRID_SIZE, 2), round((pz + 0.5) * w.GRID_SIZE, 2))
                cells[gx + gz * w.GRIDS] = (STONE if near_seat else DIRT, world, heading)
    return cells


def main():
    content = sys.argv[1]
    terrain = os.path.join(content, "res", "SlgTerrain")
    bundle = os.path.join(content, "bundles", "map")
    for folder in ("Map/Roads", "Map/Objects", "Art/Shader/Scene"):
        os.makedirs(os.path.join(bundle, folder), exist_ok=True)

    xs, zs = w.grid_centres()
    kind = w.ground(xs, zs)
    capitals, towns, villages = w.settlements()
    owner = territories(kind, capitals, towns)
    cells = roads(kind, capitals, towns, villages)

    patches = [p.road_patch((172, 142, 98), 1), p.road_patch((158, 152, 142), 2)]
    pixels = p.atlas(patches, 2, 1)
    w.write_png(os.path.join(bundle, ROAD_ATLAS), pixels.shape[1], pixels.shape[0], pixels.tobytes())
    sprites = []
    for tid, slot in ((DIRT, 0), (STONE, 1)):
        u, v, uw, vh = p.slot_rect(slot, 2, 1)
        sprites.append({"Tid": tid, "Path": "road_%d" % tid, "Rect": {"x": u, "y": v, "z": uw, "w": vh}})
    with open(os.path.join(bundle, ROAD_CONF), "w") as f:
        json.dump({"Arr": sprites}, f)
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.copyfile(os.path.join(here, "..", "..", "resources", "shaders", "MainCityRoad.shader"),
                    os.path.join(bundle, ROAD_SHADER))
    tower = p.tower().pixels()
    w.write_png(os.path.join(bundle, TOWER), p.SLOT, p.SLOT, tower.tobytes())

    with open(os.path.join(terrain, "realms.json"), "w") as f:
        json.dump({
            "seats": [list(seat) for seat in capitals],
            "towns": [list(t) for t in towns],
            "borders": border_runs(owner),
            "roads": {"atlas": ROAD_ATLAS, "conf": ROAD_CONF, "cells": [[k, t, x, z, a] for k, (t, (x, z), a) in sorted(cells.items())]},
            "tower": {"picture": TOWER, "grid": [capitals[0][0] + 10, capitals[0][1] - 14]},
        }, f, separators=(",", ":"))


if __name__ == "__main__":
    main()
