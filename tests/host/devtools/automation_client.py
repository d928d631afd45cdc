#!/usr/bin/env python3
"""Drives the running sample through its UI-automation server, as a test driver would.

Packs the sample with a settings file that gives the server a port, runs it headless, and over one
connection dumps the tree of toolkit widgets and finds the HUD button where it is drawn, types into
the hero panel's name field, decodes a screenshot, runs script, records a profile and fetches the
record file, resets the game and goes on; meanwhile several clients talk at once, one sends its
frames byte by byte and one sends garbage. Usage: automation_client.py QUORVALIN QUORVALIN_PACK SAMPLE_CONTENT
"""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

quorvalin, pack, content = sys.argv[1:4]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print('FAIL: ' + what, flush=True)


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class Client:
    def __init__(self, port):
        deadline = time.time() + 30
        while True:
            try:
                self.sock = socket.create_connection(('127.0.0.1', port), timeout=30)
                break
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.1)
        self.pending = b''
        self.next_id = 0

    def send_frame(self, payload, split=False):
        data = struct.pack('<i', len(payload)) + payload
        if split:
            for i in range(len(data)):
                self.sock.sendall(data[i:i + 1])
        else:
            self.sock.sendall(data)

    def receive(self):
        while True:
            if len(self.pending) >= 4:
                (length,) = struct.unpack('<i', self.pending[:4])
                if len(self.pending) >= 4 + length:
                    payload = self.pending[4:4 + length]
                    self.pending = self.pending[4 + length:]
                    return json.loads(payload.decode('utf-8'))
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError('server closed the connection')
            self.pending += chunk

    def call(self, method, params=None, split=False):
        self.next_id += 1
        request = {'method': method, 'id': self.next_id}
        if params is not None:
            request['params'] = params
        self.send_frame(json.dumps(request).encode('utf-8'), split)
        reply = self.receive()
        return reply


def find(node, name):
    if node.get('name') == name:
        return node
    for child in node.get('children', []):
        found = find(child, name)
        if found:
            return found
    return None


def count(node, name):
    return (node.get('name') == name) + sum(count(child, name) for child in node.get('children', []))


def jpeg_size(data):
    """Width and height from a baseline or progressive JPEG's frame header."""
    check(data[:2] == b'\xff\xd8' and data[-2:] == b'\xff\xd9', 'the screenshot is a whole JPEG file')
    at = 2
    while at < len(data):
        marker, length = data[at + 1], struct.unpack('>H', data[at + 2:at + 4])[0]
        if marker in (0xC0, 0xC2):
            height, width = struct.unpack('>HH', data[at + 5:at + 9])
            return width, height
        at += 2 + length
    return None


work = tempfile.mkdtemp()
try:
    port = free_port()
    shutil.copytree(content, os.path.join(work, 'content'))
    os.makedirs(os.path.join(work, 'content/res/app_config'), exist_ok=True)
    with open(os.path.join(work, 'content/res/app_config/AppSetting.ini'), 'w') as f:
        f.write('[UtilsConf]\nVelkorPort = %d\n[StartConf]\nEnableConsole = 1\n' % port)
    subprocess.run([pack, os.path.join(work, 'content'), os.path.join(work, 'pkg'), '--version', '1.0.0'],
                   check=True, stdout=subprocess.DEVNULL)
    log = open(os.path.join(work, 'out'), 'w')
    game = subprocess.Popen([quorvalin, '--package', os.path.join(work, 'pkg'), '--data', os.path.join(work, 'data'),
                             '--headless', '--size', '800x600', '--fixed-delta', '0.0166667'],
                            stdout=log, stderr=subprocess.STDOUT)
    try:
        main = Client(port)
        check(main.call('GetSDKVersion') == {'jsonrpc': '2.0', 'id': 1, 'result': 4}, 'GetSDKVersion answers 4')

        # The tree of toolkit widgets, and the HUD's button where the package puts it: the bar at the top
        # left of the stage, its button "heroes" at (510, 6), 110x36.
        deadline = time.time() + 30
        button = None
        while button is None and time.time() < deadline:
            tree = main.call('Dump', [True, None])['result']
            button = find(tree, 'heroes')
        check(button is not None, 'the dump holds the HUD button: %s' % json.dumps(main.call('Dump', [False, 'Hud', 1])['result'])[:600])
        if button:
            payload = button['payload']
            x, y = payload['pos']
            w, h = payload['size']
            check(abs(x - 510 / 800) < 0.002 and abs(y - 6 / 600) < 0.002, 'the HUD button is at its place: %r' % [x, y])
            check(abs(w - 110 / 800) < 0.002 and abs(h - 36 / 600) < 0.002, 'the HUD button has its size: %r' % [w, h])
            check(payload['text'] == 'Heroes' and payload['gObjectName'] == 'heroes', 'the button reads Heroes: %r' % payload)
            check(payload['hasClickListener'] is True and payload['resource'] == 'Button@Hud', 'the button is clickable and from the package: %r' % payload)
        gold = find(main.call('Dump', [True, 'gold'])['result'], 'gold')
        check(gold is not None and gold['payload']['text'] == '金币 1200', 'the gold label reads 金币 1200')
        canvas = find(main.call('Dump', [True, 'HUD'])['result'], 'HudButton')
        check(canvas is not None and 'gObjectName' not in canvas['payload'], 'a canvas object is dumped without widget members')
        check(main.call('GetScreenSize')['result'] == [800.0, 600.0], 'the screen is 800x600')

        # Typing into the hero panel's name field, then reading it back from the tree.
        field = None
        while field is None and time.time() < deadline:
            field = find(main.call('Dump', [True, 'nickname'])['result'], 'nickname')
        name = 'Ada "the" \\ \x01'
        check(main.call('SetText', [field['payload']['_instanceId'], name])['result'] is True, 'SetText finds the field')
        shown = find(main.call('Dump', [True, 'nickname'])['result'], 'nickname')['payload']['text']
        check(shown == 'Ada the \\ \x01', 'the field shows the text: %r' % shown)

        shot = main.call('Screenshot')['result']
        check(shot[1] == 'jpg' and jpeg_size(base64.b64decode(shot[0])) == (800, 600), 'the screenshot decodes, 800x600')

        check(main.call('ExecJs', ['1 + 1'])['result'] == ['ok', '2'], 'ExecJs runs script')
        quoted = main.call('ExecJs', ['"a\\"b\\\\c\\n" + String.fromCharCode(1)'])['result']
        check(quoted == ['ok', 'a"b\\c\n\x01'], 'script results keep quotes and control characters: %r' % quoted)
        error = main.call('ExecJs', ['throw new Error("bad \\"x\\"\\nline")'])['result']
        check(error[0] == 'erro' and 'bad "x" line' in error[1], 'a script error comes back on one line: %r' % error)
        check(main.call('GetGameLogPath')['result'].endswith('/Logs/game.log'), 'GetGameLogPath')
        memory = dict(piece.split(':') for piece in main.call('EngineMemoryInfo')['result'].split())
        check(all(float(memory[k]) > 0 for k in ('ManagedHeap', 'ManagedUsed', 'TotalAllocated')),
              'the script heap and the process memory are measured: %r' % memory)

        # A profile: two counters, a sampler and the asset columns, over a few frames, fetched back.
        counters = 'Render_Batches Count,Memory_System Used Memory'
        check(main.call('StartRecordProfile', [counters, 'RenderLoop.Draw'])['result'] == 'ok', 'a profile starts')
        check(main.call('StartRecordProfile', [counters])['result'] == '"invalid param"', 'a profile needs two params')
        check('error' in main.call('StartRecordProfile', ['Batches', '']), 'a counter needs its category')
        check(main.call('StartRecordProfile', [counters, 'RenderLoop.Draw'])['result'] == 'ok', 'a profile starts again')
        for _ in range(10):
            main.call('GetSDKVersion')
            time.sleep(0.02)
        record = main.call('StopRecordProfile')['result']
        check(record.endswith('/Logs/profiler.txt'), 'StopRecordProfile names the record file: %r' % record)
        fetched = main.call('FetchFileContent', [record])['result']
        lines = base64.b64decode(fetched[1]).decode('utf-8').split('\n') if fetched[0] == 'ok' else []
        check(lines[:2] == ['FrameTime,Render_Batches Count,Memory_System Used Memory,RenderLoop.Draw,BundleCount,AssetCount',
                            '1,1,1,0,1,1'], 'the record file has its headers: %r' % lines[:3])
        frames = [line.split(' ') for line in lines[3:] if line]
        check(len(frames) >= 5 and all(len(f) == 6 for f in frames), 'a line for every frame: %r' % frames[:3])
        check(frames and int(frames[-1][2]) > 0, 'the process memory is measured: %r' % frames[-1:])
        # The engine times no draw loop of that name: its sampler is not valid, -1 on every line.
        check(all(f[3] == '-1' for f in frames), 'a sampler that is not valid reads -1')

        # Several clients at once, one splitting its frames byte by byte, one sending garbage.
        results = []

        def worker(split):
            client = Client(port)
            for _ in range(5):
                results.append(client.call('GetSDKVersion', split=split)['result'])

        garbage = Client(port)
        garbage.send_frame(b'{not json')
        garbage.send_frame(b'\xff\xfe')
        threads = [threading.Thread(target=worker, args=(i == 0,)) for i in range(4)]
        for t in threads:
            t.start()
        for t in threads:
            t.join(60)
        check(results == [4] * 20, 'four clients at once get every reply')
        check(garbage.call('GetSDKVersion')['result'] == 4, 'the garbage sender is still answered')
        garbage.sock.sendall(struct.pack('<i', -1))

        # A reset, and the same connection goes on.
        check(main.call('ResetToLogin')['result'] is False, 'ResetToLogin answers false')
        check(main.call('GetSDKVersion')['result'] == 4, 'the connection goes on after a reset')
        deadline = time.time() + 30
        while time.time() < deadline and find(main.call('Dump', [True, None])['result'], 'HudButton') is None:
            time.sleep(0.05)
        # The game's objects kept across scene loads go with the old game: one HUD, not one a start.
        huds = count(main.call('Dump', [False, 'HudButton'])['result'], 'HudButton')
        check(huds == 1, 'after a reset the HUD is there once, not %d times' % huds)
        check(main.call('ExecJs', ['require("host").Engine.Application.Quit(0); "quit"'])['result'] == ['ok', 'quit'],
              'the game quits when asked')
        check(game.wait(60) == 0, 'the game quits cleanly')
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        log.close()
    if failures:
        print(open(os.path.join(work, 'out'), errors='replace').read()[-4000:])
finally:
    shutil.rmtree(work, ignore_errors=True)
sys.exit(1 if failures else 0)
