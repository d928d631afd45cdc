#!/usr/bin/env python3
"""Soaks the sample: runs it headless beside its game server for a long while, plays it through the
UI-automation server and restarts it every few seconds, and watches that what the process holds
stays flat.

The game server orders its marches and answers the sample's pings and echoes; meanwhile the driver
pans the world map by script, opens and closes the hero panel, plays the sound banks' events, dumps
the widget tree, takes a screenshot every minute (the last one stays as soak-screenshot.png with
--keep), and restarts the game (ResetToLogin) every --restart-every seconds. As the first restart
that ends --sample-every seconds after the last sample finishes, it reads the process's resident
memory, open descriptors and threads from /proc, the memory the allocator hands out and holds
(EngineMemoryInfo; the second is shown, not judged) and the renderer's live GPU objects
(Engine.GpuObjects.Live) through ExecJs, and prints a line. At the end it prints each figure at the
start, after the warm-up and at the end, and judges it: after the warm-up, the last third may rise
over the first by its margin only, the memory figures by their floors (the smallest value of each
third, since the heap and resident memory swing between levels from one restart to the next), the
counts by their tops. Exit status 0 when every figure is flat and the game quit cleanly, 1
otherwise; SIGINT or SIGTERM ends the soak at the next restart.

Usage: tools/soak.py [--build build/release] [--minutes 30] [--restart-every 5] [--sample-every 10]
"""
import argparse
import base64
import json
import math
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
HOME = (2083, 1219)  # the player's home on the map, where the server's marches set out

# Each figure: how to read it from a sample, how much the last third may rise over the first, and
# what of each third is compared: the floor (min) of a figure that swings between levels, which a
# leak raises as surely as the rest, or the top (max) of a count that holds still.
FIGURES = [
    ('rss_mib', 'resident MiB', lambda first: max(first * 0.05, 8.0), min),
    ('heap_mib', 'heap MiB', lambda first: max(first * 0.05, 8.0), min),
    ('fds', 'descriptors', lambda first: 2, max),
    ('threads', 'threads', lambda first: 1, max),
    ('gpu', 'GPU objects', lambda first: max(first * 0.02, 4), max),
]

# Script run through ExecJs; each evaluates to a short text.
LIVE_GPU = '(() => { const g = require("host").Engine.GpuObjects.Live; return JSON.stringify(g); })()'
PAN = '''(() => {
  const E = require("host").Engine;
  const eye = E.SceneObject.Find("Main Camera");
  if (!eye) return "no camera";
  const t = eye.GetTransform(), p = t.Position, f = t.Forward;
  const along = -p.y / f.y;
  t.Position = new E.Vector3(%f - f.x * along, p.y, %f - f.z * along);
  return "panned";
})()'''
# Clicks every widget of that name on the stage: the HUD's heroes button opens a hero panel, a
# panel's close button disposes of it.
CLICK = '''(() => {
  const click = (node) => {
    let clicked = 0;
    for (let i = (node.NumChildren ?? 0) - 1; i >= 0; --i) {
      const child = node.GetChildAt(i);
      if (!child) continue;
      if (child.Name === "%s" && child.onClick) { child.onClick.Call(null); ++clicked; }
      else clicked += click(child);
    }
    return clicked;
  };
  const root = require("host").Toolkit.Stage.Instance?.Root;
  return root ? String(click(root)) : "no stage";
})()'''
SOUNDS = '''(() => {
  const audio = require("host").Quorvalin.Game.Shared.AudioMgr.Instance;
  audio.EmitAudio("Play_Click", false);
  audio.EmitAudio("Play_Sword", false);
  return "played";
})()'''
SAVE_SCREENSHOT = 'String(require("host").Engine.GraphicsDevice.SaveScreenshot(%s))'


class Automation:
    """One connection to the game's UI-automation server: length-prefixed JSON-RPC 2.0 frames."""

    def __init__(self, port, patience=60):
        deadline = time.time() + patience
        while True:
            try:
                self.sock = socket.create_connection(('127.0.0.1', port), timeout=60)
                break
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.2)
        self.pending = b''
        self.next_id = 0

    def call(self, method, params=None):
        self.next_id += 1
        request = {'jsonrpc': '2.0', 'method': method, 'id': self.next_id}
        if params is not None:
            request['params'] = params
        payload = json.dumps(request).encode('utf-8')
        self.sock.sendall(struct.pack('<i', len(payload)) + payload)
        while True:
            if len(self.pending) >= 4:
                (length,) = struct.unpack('<i', self.pending[:4])
                if len(self.pending) >= 4 + length:
                    reply = json.loads(self.pending[4:4 + length].decode('utf-8'))
                    self.pending = self.pending[4 + length:]
                    if 'error' in reply:
                        raise RuntimeError('%s: %s' % (method, reply['error'].get('message')))
                    return reply.get('result')
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError('the game closed the automation connection')
            self.pending += chunk

    def script(self, code):
        status, text = self.call('ExecJs', [code])
        if status != 'ok':
            raise RuntimeError('script failed: ' + text)
        return text

    def close(self):
        self.sock.close()


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def pack_sample(build, work, port):
    """The built sample's content, with settings that start the automation server on `port`."""
    content = os.path.join(work, 'content')
    shutil.copytree(os.path.join(build, 'sample-content'), content, ignore=shutil.ignore_patterns('.check'))
    settings = os.path.join(content, 'res/app_config/AppSetting.ini')
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    text = open(settings).read() if os.path.exists(settings) else ''
    port_line = 'VelkorPort = %d' % port
    if re.search(r'^\[UtilsConf\]', text, re.M):
        # The sample's settings carry the section already: a second one would be refused.
        text = re.sub(r'^(\[UtilsConf\][^\[]*?)^VelkorPort\s*=.*$', lambda m: m.group(1) + port_line, text,
                      count=1, flags=re.M | re.S)
        if port_line not in text:
            text = re.sub(r'^\[UtilsConf\]$', '[UtilsConf]\n' + port_line, text, count=1, flags=re.M)
    else:
        text += '\n[UtilsConf]\n%s\n' % port_line
    with open(settings, 'w') as f:
        f.write(text)
    package = os.path.join(work, 'package')
    subprocess.run([os.path.join(build, 'bin/quorvalin-pack'), content, package, '--version', '1.0.0'],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run([sys.executable, os.path.join(ROOT, 'sample/sounds/build_banks.py'),
                    os.path.join(package, 'SoundBanks/Desktop')], check=True, stdout=subprocess.DEVNULL)
    return package


def find_game(launcher, patience=30):
    """The quorvalin process that sample/with-server.sh started beside the server."""
    deadline = time.time() + patience
    while time.time() < deadline:
        try:
            with open('/proc/%d/task/%d/children' % (launcher.pid, launcher.pid)) as f:
                children = [int(c) for c in f.read().split()]
        except OSError:
            children = []
        for child in children:
            try:
                if os.path.basename(os.readlink('/proc/%d/exe' % child)) == 'quorvalin':
                    return child
            except OSError:
                pass
        if launcher.poll() is not None:
            break
        time.sleep(0.1)
    raise RuntimeError('the game did not start')


def read_proc(pid):
    with open('/proc/%d/status' % pid) as f:
        status = dict(line.split(':', 1) for line in f if ':' in line)
    return {
        'rss_mib': int(status['VmRSS'].split()[0]) / 1024,
        'fds': len(os.listdir('/proc/%d/fd' % pid)),
        'threads': int(status['Threads']),
    }


def thread_names(pid):
    names = {}
    for task in os.listdir('/proc/%d/task' % pid):
        try:
            with open('/proc/%d/task/%s/comm' % (pid, task)) as f:
                name = f.read().strip()
        except OSError:
            continue
        names[name] = names.get(name, 0) + 1
    return names


def descriptor_kinds(pid):
    kinds = {}
    for fd in os.listdir('/proc/%d/fd' % pid):
        try:
            target = os.readlink('/proc/%d/fd/%s' % (pid, fd))
        except OSError:
            continue
        kind = target.split(':')[0] if ':' in target and not target.startswith('/') else os.path.dirname(target)
        kinds[kind] = kinds.get(kind, 0) + 1
    return kinds


def find(node, name):
    if node.get('name') == name:
        return node
    for child in node.get('children', []):
        found = find(child, name)
        if found:
            return found
    return None


def wait_for_hud(client, patience=30):
    """Whether the game, started or restarted, shows its HUD within `patience` seconds."""
    deadline = time.time() + patience
    while time.time() < deadline:
        if find(client.call('Dump', [True, 'heroes']), 'heroes'):
            return True
        time.sleep(0.1)
    return False


def judge(samples, warm_up):
    """Per figure: (start, warm, end, first third's floor or top, the last third's, allowed, flat)."""
    warm = [s for s in samples if s['t'] >= warm_up] or samples[-1:]
    third = max(1, len(warm) // 3)
    verdicts = {}
    for key, _, margin, pick in FIGURES:
        first = pick(s[key] for s in warm[:third])
        last = pick(s[key] for s in warm[-third:])
        allowed = first + margin(first)
        verdicts[key] = (samples[0][key], warm[0][key], samples[-1][key], first, last, allowed, last <= allowed)
    return verdicts


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--build', default=os.path.join(ROOT, 'build/release'),
                        help='the build folder with bin/ and sample-content/ (default: build/release)')
    parser.add_argument('--minutes', type=float, default=30)
    parser.add_argument('--restart-every', type=float, default=5, help='seconds between restarts')
    parser.add_argument('--sample-every', type=float, default=10, help='seconds between samples')
    parser.add_argument('--warm-up', type=float, default=None,
                        help='seconds left out of the judgement (default: a fifth of the run)')
    parser.add_argument('--size', default='640x360')
    parser.add_argument('--keep', help='a folder to keep the data, logs and screenshots in')
    args = parser.parse_args()
    duration = args.minutes * 60
    warm_up = duration / 5 if args.warm_up is None else args.warm_up

    work = tempfile.mkdtemp(prefix='quorvalin-soak-')
    keep = os.path.abspath(args.keep) if args.keep else None
    out = keep or work
    os.makedirs(out, exist_ok=True)
    data = os.path.join(out, 'data')
    shutil.rmtree(data, ignore_errors=True)
    launcher = None
    failures = []
    samples = []
    # SIGINT or SIGTERM ends the soak at the next restart: the game quits and what was sampled is judged.
    stopping = []
    for number in (signal.SIGINT, signal.SIGTERM):
        signal.signal(number, lambda *_: stopping.append(True))
    try:
        port = free_port()
        package = pack_sample(os.path.abspath(args.build), work, port)
        log = open(os.path.join(out, 'game.log'), 'w')
        launcher = subprocess.Popen(
            [os.path.join(ROOT, 'sample/with-server.sh'), data, os.path.join(os.path.abspath(args.build), 'bin/quorvalin'),
             '--package', package, '--data', data, '--headless', '--size', args.size],
            stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        pid = find_game(launcher)
        client = Automation(port)
        if not wait_for_hud(client):
            raise RuntimeError('the HUD never showed')
        print('soaking pid %d for %.1f minutes: a restart every %.0f s, a sample every %.0f s'
              % (pid, args.minutes, args.restart_every, args.sample_every), flush=True)
        print('%8s %9s %11s %11s %11s %5s %8s %5s  %s' % ('seconds', 'restarts', 'resident', 'heap', 'reserved', 'fds',
                                                             'threads', 'gpu', 'textures/buffers/arrays/programs/fbos/rbos'),
              flush=True)
        start = time.time()
        next_restart = start + args.restart_every
        next_sample = start
        next_shot = start + 60
        restarts = step = 0
        names_at_warm = kinds_at_warm = None

        def take_sample():
            nonlocal names_at_warm, kinds_at_warm
            sample = read_proc(pid)
            memory = dict(part.split(':') for part in client.call('EngineMemoryInfo').split())
            sample['heap_mib'] = float(memory['TotalAllocated'])
            sample['reserved_mib'] = float(memory['TotalReserved'])
            gpu = json.loads(client.script(LIVE_GPU))
            kinds = [gpu[k] for k in ('textures', 'buffers', 'vertexArrays', 'programs', 'framebuffers',
                                      'renderbuffers')]
            sample.update(t=time.time() - start, restarts=restarts, gpu=sum(kinds))
            samples.append(sample)
            print('%8.0f %9d %7.1f MiB %7.1f MiB %7.1f MiB %5d %8d %5d  %s'
                  % (sample['t'], restarts, sample['rss_mib'], sample['heap_mib'], sample['reserved_mib'], sample['fds'],
                     sample['threads'], sample['gpu'], '/'.join(str(k) for k in kinds)), flush=True)
            if names_at_warm is None and sample['t'] >= warm_up:
                names_at_warm, kinds_at_warm = thread_names(pid), descriptor_kinds(pid)

        # Samples are taken as a start finishes, the HUD just shown, so that each finds the game at the
        # same point of its life and no figure swings with what is on screen.
        take_sample()
        while True:
            now = time.time()
            if launcher.poll() is not None:
                raise RuntimeError('the game ended by itself, status %s' % launcher.returncode)
            if now >= next_restart:
                client.call('ResetToLogin')
                restarts += 1
                if not wait_for_hud(client):
                    raise RuntimeError('the HUD did not come back after restart %d' % restarts)
                next_restart = time.time() + args.restart_every
                done = time.time() - start >= duration or stopping
                if time.time() >= next_sample or done:
                    take_sample()
                    next_sample += args.sample_every
                if done:
                    break
                continue
            if now >= next_shot:
                # The automation server's picture, and the same frame kept as a PNG file.
                shot = base64.b64decode(client.call('Screenshot')[0])
                if shot[:2] != b'\xff\xd8':
                    raise RuntimeError('the screenshot is not a JPEG picture')
                client.script(SAVE_SCREENSHOT % json.dumps(os.path.join(out, 'soak-screenshot.png')))
                next_shot += 60
            # One action at a time, in turn: pan, open a panel, play sounds, close the panels, dump.
            action = step % 5
            step += 1
            if action == 0:
                angle = step * 0.7
                client.script(PAN % (HOME[0] + 300 * math.cos(angle), HOME[1] + 300 * math.sin(angle)))
            elif action == 1:
                client.script(CLICK % 'heroes')
            elif action == 2:
                client.script(SOUNDS)
            elif action == 3:
                client.script(CLICK % 'close')
            else:
                client.call('Dump', [True, None])
            time.sleep(0.2)

        if names_at_warm is not None:
            names_now, kinds_now = thread_names(pid), descriptor_kinds(pid)
            grown = {n: (names_at_warm.get(n, 0), c) for n, c in names_now.items() if c > names_at_warm.get(n, 0)}
            if grown:
                print('threads that grew since the warm-up (then, now): %r' % grown)
            grown = {n: (kinds_at_warm.get(n, 0), c) for n, c in kinds_now.items() if c > kinds_at_warm.get(n, 0)}
            if grown:
                print('descriptors that grew since the warm-up (then, now): %r' % grown)
        try:
            client.script('require("host").Engine.Application.Quit(0); "quit"')
        except (ConnectionError, OSError):
            pass
        status = launcher.wait(60)
        launcher = None
        if status != 0:
            failures.append('the game quit with status %d' % status)
    except (RuntimeError, ConnectionError, OSError, subprocess.SubprocessError) as e:
        failures.append(str(e))
    finally:
        if launcher is not None and launcher.poll() is None:
            try:
                os.kill(find_game(launcher, 1), signal.SIGTERM)
            except (RuntimeError, OSError):
                launcher.terminate()
            try:
                launcher.wait(30)
            except subprocess.TimeoutExpired:
                launcher.kill()
                launcher.wait()
        shutil.rmtree(work, ignore_errors=True)

    if len(samples) >= 3:
        verdicts = judge(samples, warm_up)
        print('\n%-13s %10s %10s %10s %5s %12s %12s  %s' % ('figure', 'start', 'warm', 'end', 'of', 'first third',
                                                            'last third', 'verdict'))
        for key, name, _, pick in FIGURES:
            s, w, e, first, last, allowed, flat = verdicts[key]
            print('%-13s %10.1f %10.1f %10.1f %5s %12.1f %12.1f  %s'
                  % (name, s, w, e, 'floor' if pick is min else 'top', first, last,
                     'flat' if flat else 'GROWS (allowed %.1f)' % allowed))
            if not flat:
                failures.append('%s grow: %.1f after the warm-up, %.1f at the end' % (name, first, last))
    else:
        failures.append('too few samples to judge')
    for failure in failures:
        print('FAIL: ' + failure)
    if failures and keep:
        print('the game log is in ' + os.path.join(keep, 'game.log'))
    print('soak %s' % ('failed' if failures else 'flat'))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
