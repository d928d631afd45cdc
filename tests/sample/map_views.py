#!/usr/bin/env python3
"""The sample's world map seen near, middle and far, headless: each view is filled by the map (not
the colour behind it), shows land, and differs from the others; the near view shows its road.
Usage: map_views.py SCREENSHOTS_SH QUORVALIN PACKAGE OUT_DIR"""
import subprocess
import sys
import zlib

BACKGROUND = (0.14, 0.33, 0.52)   # the map camera's clear colour (sample/scripts/Game/WorldMap.ts)


def read_png(path):
    """8-bit RGB or RGBA, not interlaced: (width, height, rows of (r, g, b) in 0..1)."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat, width, height, channels = 8, b'', 0, 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], 'big')
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height = int.from_bytes(body[:4], 'big'), int.from_bytes(body[4:8], 'big')
            assert body[8] == 8 and body[12] == 0, 'only 8-bit, not interlaced'
            channels = {2: 3, 6: 4}[body[9]]
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels + k] / 255.0 for k in range(3)) for x in range(width)])
        prev = line
    return width, height, rows


def share(pixels, test):
    return sum(1 for p in pixels if test(p)) / len(pixels)


def main():
    script, quorvalin, package, out = sys.argv[1:5]
    subprocess.run([script, quorvalin, package, out, '640x360'], check=True)
    failures, views = [], {}
    for view in ('near', 'middle', 'far'):
        _, _, rows = read_png('%s/map-%s.png' % (out, view))
        # Leave out the HUD's bar along the top.
        pixels = [p for row in rows[50:] for p in row]
        views[view] = pixels
        background = share(pixels, lambda p: max(abs(p[i] - BACKGROUND[i]) for i in range(3)) < 0.03)
        land = share(pixels, lambda p: p[1] > p[0] and p[1] > p[2] and p[1] > 0.25)
        print('%s: background %.3f, land %.3f' % (view, background, land))
        if background > (0.3 if view == 'far' else 0.01):
            failures.append('%s: %.0f%% is the colour behind the map' % (view, background * 100))
        if land < 0.3:
            failures.append('%s: only %.0f%% is land' % (view, land * 100))
    for a, b in (('near', 'middle'), ('middle', 'far')):
        diff = sum(abs(p[i] - q[i]) for p, q in zip(views[a], views[b]) for i in range(3)) / len(views[a]) / 3
        print('%s against %s: mean difference %.3f' % (a, b, diff))
        if diff < 0.02:
            failures.append('the %s and %s views look alike (%.3f)' % (a, b, diff))
    # The near view looks along a road: brown earth, brighter red than green than blue.
    road = share(views['near'], lambda p: p[0] > 0.5 and p[0] > p[1] + 0.06 and p[1] > p[2] + 0.06)
    print('near: road %.3f' % road)
    if road < 0.01:
        failures.append('the near view shows no road (%.3f)' % road)
    for f in failures:
        print('FAIL: ' + f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
