"""The world map's pictures, drawn with numpy: trees, rocks, mountains, castles, towns, villages,
resource spots and road patches, each a 128 x 128 RGBA slot of one atlas. Every picture stands
on the bottom middle of its slot (the pivot the object tables give) and is lit from the upper
left like the terrain."""

import math

import numpy as np

SLOT = 128
Y, X = np.mgrid[0:SLOT, 0:SLOT].astype(np.float64)  # rows from the top


class Picture:
    """One slot being painted: colour and coverage, composited front to back by `paint`."""

    def __init__(self):
        self.rgb = np.zeros((SLOT, SLOT, 3))
        self.alpha = np.zeros((SLOT, SLOT))

    def paint(self, mask, colour, shade=None):
        """Paints `colour` (0-255 RGB) where `mask` (0 to 1) covers, over what is there."""
        mask = np.clip(np.asarray(mask, dtype=np.float64), 0.0, 1.0)
        c = np.asarray(colour, dtype=np.float64)[None, None, :] / 255.0
        if shade is not None:
            c = c * np.clip(shade, 0.0, 2.0)[..., None]
        # Over what is there, colours kept apart from coverage: a thin edge keeps its colour.
        alpha = self.alpha * (1 - mask) + mask
        mixed = self.rgb * (self.alpha * (1 - mask))[..., None] + c * mask[..., None]
        self.rgb = np.where(alpha[..., None] > 0, mixed / np.maximum(alpha, 1e-6)[..., None], c)
        self.alpha = alpha

    def outline(self, width=2.0, colour=(24, 20, 16)):
        """A dark edge round everything painted so far, as the map's pictures have."""
        grown = self.alpha.copy()
        for dy in (-2, -1, 0, 1, 2):
            for dx in (-2, -1, 0, 1, 2):
                if dx * dx + dy * dy <= width * width:
                    grown = np.maximum(grown, np.roll(np.roll(self.alpha, dy, axis=0), dx, axis=1))
        edge = np.clip(grown - self.alpha, 0, 1)
        # np.roll wraps round the slot: no edge on its rim.
        edge[:3, :] = edge[-3:, :] = 0
        edge[:, :3] = edge[:, -3:] = 0
        c = np.asarray(colour, dtype=np.float64) / 255.0
        self.rgb = self.rgb * self.alpha[..., None] + c[None, None, :] * edge[..., None]
        total = self.alpha + edge
        self.rgb = np.where(total[..., None] > 0, self.rgb / np.maximum(total, 1e-6)[..., None], 0)
        self.alpha = np.clip(total, 0, 1)

    def pixels(self):
        out = np.zeros((SLOT, SLOT, 4), dtype=np.uint8)
        # Where nothing is painted the colour is the picture's own average, not black, so that
        # filtering at its edges does not darken them.
        rgb = self.rgb
        covered = self.alpha > 0.5
        if covered.any():
            rgb = np.where((self.alpha > 0)[..., None], rgb, self.rgb[covered].mean(axis=0)[None, None, :])
        out[..., :3] = np.clip(np.rint(rgb * 255), 0, 255)
        out[..., 3] = np.clip(np.rint(self.alpha * 255), 0, 255)
        return out


def soft(d):
    """Coverage of a shape whose signed distance (negative inside) is d pixels: a one-pixel edge."""
    return np.clip(0.5 - d, 0.0, 1.0)


def ellipse(cx, cy, rx, ry):
    return soft((np.sqrt(((X - cx) / rx) ** 2 + ((Y - cy) / ry) ** 2) - 1) * min(rx, ry))


def rect(x0, y0, x1, y1):
    return soft(np.maximum(np.maximum(x0 - X, X - x1), np.maximum(y0 - Y, Y - y1)))


def polygon(points):
    """A convex polygon given clockwise on screen (x right, y down)."""
    d = np.full(X.shape, -1e9)
    n = len(points)
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        length = math.hypot(ex, ey) or 1.0
        # Outward normal of a clockwise edge (screen coordinates).
        d = np.maximum(d, ((X - ax) * ey - (Y - ay) * ex) / length)
    return soft(d)


def light(cx, cy, r, strength=0.45):
    """Shade of a round body about (cx, cy): bright towards the upper left."""
    return 1.0 + strength * ((cx - X) * 0.6 + (cy - Y) * 0.8) / r


def noise(seed, scale=1.0):
    rng = np.random.default_rng(seed)
    return 1.0 + (rng.random(X.shape) - 0.5) * 0.18 * scale


def oak(seed=1):
    p = Picture()
    p.paint(rect(58, 76, 70, 120), (104, 70, 40), 1.0 + (64 - X) / 40)
    rng = np.random.default_rng(seed)
    for _ in range(7):
        cx, cy, r = 64 + rng.uniform(-22, 22), 54 + rng.uniform(-22, 14), rng.uniform(18, 26)
        p.paint(ellipse(cx, cy, r, r * 0.92), (58, 128, 44), light(64, 48, 44) * noise(seed))
    for _ in range(9):
        cx, cy, r = 64 + rng.uniform(-24, 16), 40 + rng.uniform(-16, 16), rng.uniform(4, 8)
        p.paint(ellipse(cx, cy, r, r) * 0.5, (120, 186, 80))
    p.outline()
    return p


def pine():
    p = Picture()
    p.paint(rect(59, 100, 69, 122), (92, 62, 36))
    for tier, (top, half, bottom) in enumerate(((8, 22, 50), (30, 30, 78), (54, 38, 106))):
        p.paint(polygon([(64, top), (64 + half, bottom), (64 - half, bottom)]), (34, 96 + tier * 8, 58),
                (1.15 - (X - 64) / 90.0) * noise(5 + tier))
    p.outline()
    return p


def grove():
    """Trees standing together: the far view's forest."""
    p = Picture()
    for cx, cy, r, c in ((38, 66, 24, (50, 116, 40)), (90, 64, 24, (46, 108, 42)), (64, 48, 28, (58, 130, 46)),
                         (46, 86, 22, (44, 104, 36)), (84, 86, 22, (52, 118, 42))):
        p.paint(rect(cx - 4, cy, cx + 4, cy + 30), (98, 66, 38))
        p.paint(ellipse(cx, cy, r, r * 0.9), c, light(cx, cy, r) * noise(cx))
    p.outline()
    return p


def bush(seed):
    p = Picture()
    rng = np.random.default_rng(seed)
    for _ in range(5):
        cx, cy, r = 64 + rng.uniform(-26, 26), 96 + rng.uniform(-14, 10), rng.uniform(16, 24)
        p.paint(ellipse(cx, cy, r, r * 0.8), (66, 132, 48), light(64, 86, 36) * noise(seed))
    for _ in range(6):
        cx, cy = 64 + rng.uniform(-30, 30), 90 + rng.uniform(-12, 14)
        p.paint(ellipse(cx, cy, 4, 4), (236, 226, 110) if seed % 2 else (230, 120, 150))
    p.outline()
    return p


def rock():
    p = Picture()
    p.paint(polygon([(30, 110), (40, 76), (62, 60), (86, 68), (102, 96), (98, 112)]), (132, 126, 118),
            light(64, 84, 40) * noise(9))
    p.paint(polygon([(64, 62), (86, 68), (100, 96), (72, 92)]), (104, 98, 94))
    p.outline()
    return p


def mountain(snow=True):
    p = Picture()
    peak = [(64, 10), (124, 120), (4, 120)]
    p.paint(polygon(peak), (128, 118, 106), noise(21, 0.8))
    # The face away from the light is darker.
    p.paint(polygon([(64, 10), (124, 120), (70, 120), (76, 70)]), (92, 84, 78), noise(22, 0.8))
    p.paint(polygon([(30, 120), (50, 70), (74, 120)]) * 0.6, (110, 100, 88))
    if snow:
        p.paint(polygon([(64, 10), (82, 44), (72, 40), (64, 48), (54, 38), (46, 44)]), (244, 246, 250))
    p.outline()
    return p


def castle(banner):
    p = Picture()
    stone = (206, 196, 172)
    p.paint(rect(18, 70, 110, 120), stone, (1.05 - (X - 18) / 300.0) * noise(31, 0.6))
    for x0 in range(18, 110, 12):
        p.paint(rect(x0, 64, x0 + 6, 72), stone)
    for tx in (14, 94):
        p.paint(rect(tx, 46, tx + 20, 120), (190, 180, 158), noise(32, 0.6))
        p.paint(polygon([(tx - 4, 48), (tx + 10, 22), (tx + 24, 48)]), banner, 1.0 - (X - tx) / 80.0)
    p.paint(rect(46, 34, 82, 120), (214, 204, 182), noise(33, 0.6))
    p.paint(polygon([(40, 36), (64, 4), (88, 36)]), banner, 1.1 - (X - 40) / 80.0)
    p.paint(rect(56, 96, 72, 120), (70, 48, 30))
    p.paint(ellipse(64, 96, 8, 8) * rect(56, 88, 72, 96), (70, 48, 30))
    for wx in (24, 100):
        p.paint(rect(wx - 2, 62, wx + 2, 72), (50, 40, 34))
    p.paint(rect(62, 46, 66, 58), (50, 40, 34))
    p.paint(rect(63, 0, 65, 8), (60, 50, 40))
    p.outline()
    return p


def house(p, x, y, w, h, roof, wall=(222, 204, 166)):
    p.paint(rect(x, y, x + w, y + h), wall, 1.05 - (X - x) / 200.0)
    p.paint(polygon([(x - 4, y + 2), (x + w / 2, y - h * 0.75), (x + w + 4, y + 2)]), roof, 1.1 - (X - x) / 90.0)
    p.paint(rect(x + w / 2 - 3, y + h - 10, x + w / 2 + 3, y + h), (80, 56, 34))


def town():
    p = Picture()
    p.paint(rect(10, 96, 118, 118), (170, 160, 140), noise(41, 0.5))  # a low wall round it
    for x, y, w, h, roof in ((18, 70, 24, 26, (176, 72, 52)), (50, 54, 28, 30, (150, 60, 46)),
                             (86, 68, 24, 26, (186, 96, 56)), (32, 88, 22, 20, (160, 80, 50)),
                             (74, 86, 24, 22, (170, 66, 50))):
        house(p, x, y, w, h, roof)
    p.paint(rect(60, 14, 68, 56), (196, 186, 166))  # the church tower
    p.paint(polygon([(56, 16), (64, 0), (72, 16)]), (90, 90, 110))
    p.outline()
    return p


def village():
    p = Picture()
    p.paint(rect(14, 104, 114, 112) * ((X.astype(int) // 6) % 2), (130, 96, 60))  # a fence
    house(p, 30, 70, 30, 30, (168, 112, 60))
    house(p, 70, 80, 26, 26, (150, 96, 52))
    p.paint(ellipse(100, 70, 12, 12), (70, 140, 50), light(100, 70, 12))
    p.outline()
    return p


def gold_mine():
    p = Picture()
    p.paint(polygon([(14, 116), (40, 50), (64, 36), (92, 52), (116, 116)]), (120, 110, 98), light(64, 70, 50))
    p.paint(ellipse(64, 100, 18, 22) * rect(40, 70, 88, 116), (30, 24, 20))
    p.paint(rect(44, 76, 48, 116), (116, 82, 44))
    p.paint(rect(80, 76, 84, 116), (116, 82, 44))
    p.paint(rect(44, 74, 84, 80), (116, 82, 44))
    for cx, cy in ((26, 104), (36, 96), (96, 106), (104, 98), (88, 112)):
        p.paint(ellipse(cx, cy, 7, 5), (240, 196, 40), light(cx, cy, 7))
    p.outline()
    return p


def lumber_camp():
    p = Picture()
    house(p, 22, 62, 34, 32, (120, 84, 52), wall=(168, 126, 82))
    for i, (y, x0, x1) in enumerate(((106, 50, 114), (96, 56, 108), (86, 62, 102))):
        p.paint(rect(x0, y - 5, x1, y + 5), (150, 100, 56), 1.1 - (Y - y + 5) / 20.0)
        p.paint(ellipse(x1, y, 4, 5), (214, 176, 120))
    p.outline()
    return p


def farm():
    p = Picture()
    field = polygon([(6, 96), (64, 70), (122, 96), (64, 122)])
    stripes = 0.85 + 0.3 * ((((X + 2 * Y).astype(int)) // 8) % 2)
    p.paint(field, (214, 186, 84), stripes)
    house(p, 48, 58, 30, 28, (170, 60, 44), wall=(230, 220, 196))
    p.outline()
    return p


def quarry():
    p = Picture()
    for cx, cy, w, h in ((36, 96, 26, 20), (80, 92, 30, 24), (58, 70, 26, 20), (96, 110, 20, 12)):
        p.paint(rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2), (176, 170, 160), 1.1 - (Y - cy + h / 2) / 60.0)
        p.paint(rect(cx - w / 2, cy - h / 2, cx + w / 2, cy - h / 2 + 4), (214, 210, 202))
    p.outline()
    return p


def banner_marker(colour):
    """The far view's mark of a realm's seat: a banner on a pole."""
    p = Picture()
    p.paint(rect(60, 8, 66, 122), (92, 70, 44))
    wave = 4 * np.sin(X / 10.0)
    p.paint(soft(np.maximum(np.maximum(66 - X, X - 118), np.maximum(14 + wave - Y, Y - 62 - wave))), colour,
            1.1 - (X - 66) / 140.0)
    p.paint(ellipse(63, 8, 7, 7), (236, 200, 80))
    p.outline()
    return p


def road_patch(colour, seed):
    """A piece of road running up the picture, soft at its sides and ends; pieces laid grid by grid,
    each turned along the road, run together into one."""
    p = Picture()
    rng = np.random.default_rng(seed)
    across = np.clip((40.0 - np.abs(X - 63.5)) / 14.0, 0.0, 1.0)
    along = np.clip((62.0 - np.abs(Y - 63.5)) / 22.0, 0.0, 1.0)
    grain = 1.0 + (rng.random(X.shape) - 0.5) * 0.22
    # Wheel ruts a little darker.
    ruts = 1.0 - 0.06 * (np.abs(np.abs(X - 63.5) - 14.0) < 3)
    p.paint(across * along, colour, grain * ruts)
    for _ in range(10):
        cx, cy = rng.uniform(36, 92), rng.uniform(10, 118)
        p.paint(ellipse(cx, cy, 2.6, 2.0) * 0.6 * along, [c * 0.72 for c in colour])
    return p


def tower():
    """The watchtower that the player places and drags about."""
    p = Picture()
    p.paint(polygon([(44, 120), (50, 40), (78, 40), (84, 120)]), (150, 112, 72), 1.1 - (X - 44) / 60.0)
    for y in range(48, 120, 14):
        p.paint(rect(46, y, 82, y + 2), (110, 80, 50))
    p.paint(rect(38, 30, 90, 42), (134, 98, 62))
    p.paint(polygon([(32, 32), (64, 2), (96, 32)]), (60, 110, 170), 1.1 - (X - 32) / 90.0)
    p.paint(rect(58, 86, 70, 120), (60, 40, 24))
    p.outline()
    return p


def atlas(pictures, cols, rows):
    """Pictures in slot order, left to right from the top row, as one atlas's RGBA rows from the top."""
    out = np.zeros((rows * SLOT, cols * SLOT, 4), dtype=np.uint8)
    for i, picture in enumerate(pictures):
        row, col = divmod(i, cols)
        out[row * SLOT:(row + 1) * SLOT, col * SLOT:(col + 1) * SLOT] = picture.pixels()
    return out


def slot_rect(i, cols, rows):
    """The region of slot i in the atlas as (u, v, width, height), v from the bottom."""
    row, col = divmod(i, cols)
    # Half a texel in from each side, so that no neighbour bleeds in.
    iu, iv = 0.5 / (SLOT * cols), 0.5 / (SLOT * rows)
    return (col / cols + iu, 1 - (row + 1) / rows + iv, 1 / cols - 2 * iu, 1 / rows - 2 * iv)
