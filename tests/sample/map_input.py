#!/usr/bin/env python3
"""The sample's world map under a real pointer: the game runs in a window on a virtual X server, and
the X test extension moves and presses the mouse as a player would. Dragging the watchtower moves it
grid by grid and leaves the map still; dragging the ground pans the map so that the point under the
pointer stays under it, and dragging back returns it; a drag that begins on the HUD leaves the map
still. Usage: map_input.py QUORVALIN PACKAGE DATA_DIR"""
import ctypes
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

WIDTH, HEIGHT = 1280, 720
SIZE = 60                       # the middle view's orthographic size (sample/scripts/Game/WorldMap.ts)
PITCH, YAW = math.radians(60), math.radians(45)
failures = []
checks = []


def check(condition, what):
    checks.append(what)
    if not condition:
        failures.append(what)
        print('FAIL: ' + what, flush=True)


def screen_point(x, y, z, centre):
    """Where world (x, y, z) shows, in pixels from the top left, with `centre` (x, z) in the middle."""
    dx, dz = x - centre[0], z - centre[1]
    right = dx * math.cos(YAW) - dz * math.sin(YAW)
    up = dx * math.sin(YAW) * math.sin(PITCH) + y * math.cos(PITCH) + dz * math.cos(YAW) * math.sin(PITCH)
    scale = HEIGHT / 2 / SIZE
    return int(round(WIDTH / 2 + right * scale)), int(round(HEIGHT / 2 - up * scale))


class Pointer:
    """The mouse of an X display, through the X test extension."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL('libX11.so.6')
        self.xtst = ctypes.CDLL('libXtst.so.6')
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.display = ctypes.c_void_p(self.x11.XOpenDisplay(display.encode()))
        if not self.display:
            raise RuntimeError('cannot open display ' + display)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, 0, x, y, 0)
        self.x11.XFlush(self.display)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1 if down else 0, 0)
        self.x11.XFlush(self.display)

    def drag(self, start, end, steps=20):
        """Presses at `start`, moves to `end` in steps and holds still there before letting go, so
        that the map does not glide on."""
        self.move(*start)
        time.sleep(0.2)
        self.button(True)
        time.sleep(0.5)  # a slow build's frame must see the press before the pointer moves
        for i in range(1, steps + 1):
            self.move(int(start[0] + (end[0] - start[0]) * i / steps), int(start[1] + (end[1] - start[1]) * i / steps))
            time.sleep(0.04)
        time.sleep(0.6)
        self.button(False)
        time.sleep(0.3)


class Game:
    """quorvalin in a window; its standard output is gathered line by line."""

    def __init__(self, command, env):
        self.lines, self.lock = [], threading.Lock()
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            with self.lock:
                self.lines.append(line.rstrip('\n'))

    def wait_for(self, pattern, after=0, timeout=60):
        """The first match of `pattern` in a line from index `after` on, and the index after it."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            with self.lock:
                for i in range(after, len(self.lines)):
                    found = re.search(pattern, self.lines[i])
                    if found:
                        return found, i + 1
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        raise RuntimeError('no line matching %r; the last lines:\n%s' % (pattern, '\n'.join(self.lines[-20:])))

    def count(self, pattern, after):
        with self.lock:
            return sum(1 for line in self.lines[after:] if re.search(pattern, line))


def free_display():
    for n in range(90, 200):
        if not os.path.exists('/tmp/.X11-unix/X%d' % n) and not os.path.exists('/tmp/.X%d-lock' % n):
            return ':%d' % n
    raise RuntimeError('no free X display')


def main():
    quorvalin, package, data = sys.argv[1:4]
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    display = free_display()
    server = subprocess.Popen(['Xvfb', display, '-screen', '0', '%dx%dx24' % (WIDTH, HEIGHT), '-nolisten', 'tcp'],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    try:
        for _ in range(100):
            if os.path.exists('/tmp/.X11-unix/X' + display[1:]):
                break
            time.sleep(0.1)
        pointer = Pointer(display)
        env = dict(os.environ, DISPLAY=display)
        env.pop('WAYLAND_DISPLAY', None)
        game = Game([quorvalin, '--package', package, '--data', data, '--size', '%dx%d' % (WIDTH, HEIGHT)], env)
        found, at = game.wait_for(r'watchtower stands at grid (\d+), (\d+)')
        tower = (int(found.group(1)), int(found.group(2)))
        game.wait_for(r'world map: realms', at)
        time.sleep(1)
        # The map opens on the first realm's seat; the tower stands by it (make_realms.py).
        seat = (tower[0] - 1 - 10, tower[1] - 1 + 14)
        centre = (seat[0] * 2 + 1, seat[1] * 2 + 1)
        base = ((tower[0] - 1) * 2, 0, (tower[1] - 1) * 2)
        grip = screen_point(base[0], base[1] + 3, base[2], centre)

        pointer.drag(grip, (grip[0] - 140, grip[1] + 150))
        found, at = game.wait_for(r'watchtower placed at grid (\d+), (\d+)', at)
        moved = (int(found.group(1)), int(found.group(2)))
        print('the watchtower went from grid %s to %s' % (tower, moved))
        check(moved != tower, 'dragging the watchtower moves it')
        check(game.count(r'world map: centre at', 0) == 0, 'dragging the watchtower leaves the map still')

        pointer.drag((400, 560), (560, 440))
        found, at = game.wait_for(r'world map: centre at (-?\d+), (-?\d+)', at)
        panned = (int(found.group(1)), int(found.group(2)))
        pointer.drag((560, 440), (400, 560))
        found, at = game.wait_for(r'world map: centre at (-?\d+), (-?\d+)', at)
        back = (int(found.group(1)), int(found.group(2)))
        print('the map went from %s to %s and back to %s' % (centre, panned, back))
        check(math.dist(panned, centre) > 20, 'dragging the ground pans the map')
        # A slow build samples the pointer less often, and a frame's sample may fall inside a step.
        check(math.dist(back, centre) <= max(3, 0.2 * math.dist(panned, centre)),
              'dragging back returns the map to where it was')

        pointer.drag((1210, 30), (900, 300))
        time.sleep(0.5)
        check(game.count(r'world map: centre at', at) == 0, 'a drag that begins on the HUD leaves the map still')
    finally:
        if game:
            game.process.send_signal(signal.SIGTERM)
            try:
                status = game.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                game.process.kill()
                status = 'killed'
            check(status == 0, 'the game quits in order on SIGTERM (status %s)' % status)
        server.terminate()
        server.wait()
    print('%d passed, %d failed' % (len(checks) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
