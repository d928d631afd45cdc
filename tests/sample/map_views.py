#!/usr/bin/env python3
"""The sample's world map seen near, middle and far, headless: each view is filled by the map (not
the colour behind it), shows land, and differs from the others; the near view shows its road.
Usage: map_views.py SCREENSHOTS_SH QUORVALIN PACKAGE OUT_DIR"""
import os
import subprocess
import sys

BACKGROUND = (0.14, 0.33, 0.52)   # the map camera's clear colour (sample/scripts/Game/WorldMap.ts)


def share(pixels, test):
    return sum(1 for p in pixels if test(p)) / len(pixels)


def main():
    script, quorvalin, package, out = sys.argv[1:5]
    sys.path.insert(0, os.path.dirname(os.path.abspath(script)))
    import world  # the sample's PNG reader
    subprocess.run([script, quorvalin, package, out, '640x360'], check=True)
    failures, views = [], {}
    for view in ('near', 'middle', 'far'):
        rgb = world.read_png('%s/map-%s.png' % (out, view)) / 255.0
        # Leave out the HUD's bar along the top.
        pixels = [tuple(p) for p in rgb[50:].reshape(-1, 3).tolist()]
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
