#!/usr/bin/env python3
"""A small game server for the sample, on loopback, on Python's standard library alone.

Frames are a 4-byte big-endian payload length, one flags byte, a 16-byte digest when flag 0x01 is
set, then the payload. Flags: 0x02 ping, 0x04 pong, 0x08 compressed (zlib), high nibble the
scramble seed (0 plain, 1-15 scrambled). The server checks the digest of each connection's first
data frame, answers pings, and answers every data frame scrambled, compressed when it is long.

Once a client's first data frame is checked, the server gives it its clock ("time T") and orders
marches from the player's home ("march ID FROM_X FROM_Z TO_X TO_Z START SPEED"): a short one at
once, then one every few seconds. docs/formats/game-server.md gives the messages.
"""

import argparse
import hashlib
import math
import random
import socket
import socketserver
import struct
import sys
import threading
import time
import zlib

MASK = (1 << 64) - 1


class Generator:
    """The scrambler's 64-bit linear congruential generator."""

    def __init__(self, multiplier, increment, seed):
        self.multiplier, self.increment, self.state = multiplier, increment, seed

    def next(self):
        self.state = (self.state * self.multiplier + self.increment) & MASK
        return self.state

    def key(self, seed):
        self.state = seed
        return self.next().to_bytes(8, 'big')


def xor(payload, key):
    return bytes(b ^ key[i % 8] for i, b in enumerate(payload))


def digest(salt, payload):
    n = len(payload)
    mixed = bytes(payload[i] ^ (payload[i + 1] if i + 1 < n else n % 256) for i in range(n))
    return hashlib.md5(salt + mixed).digest()


class Connection(socketserver.BaseRequestHandler):
    def setup(self):
        options = self.server.options
        self.receive = Generator(options.multiplier, options.increment, options.seed)
        self.send = Generator(options.multiplier, options.increment, options.seed)
        self.checked = False
        self.peer = '%s:%d' % self.client_address[:2]
        self.writing = threading.Lock()  # the march thread and the handler both send
        self.gone = threading.Event()

    def read(self, count):
        data = b''
        while len(data) < count:
            chunk = self.request.recv(count - len(data))
            if not chunk:
                raise ConnectionError('closed')
            data += chunk
        return data

    def write(self, payload, compress=False):
        flags = 0
        if compress:
            payload = zlib.compress(payload)
            flags |= 0x08
        with self.writing:
            seed = self.send.next() % 15 + 1
            payload = xor(payload, self.send.key(seed))
            self.request.sendall(struct.pack('>iB', len(payload), flags | seed << 4) + payload)

    def order_marches(self):
        """Gives the client the server's clock, then orders its marches until it goes."""
        options = self.server.options
        try:
            self.write(b'time %.3f' % time.time())
            for number, (target, speed, delay) in enumerate(march_plan(options), start=1):
                if number > 1 and self.gone.wait(delay):
                    return
                start = time.time() + options.march_lead
                hx, hz = options.home
                order = (number, hx, hz, target[0], target[1], start, speed)
                self.write(b'march %d %.2f %.2f %.2f %.2f %.3f %.2f' % order)
                distance = math.hypot(target[0] - hx, target[1] - hz)
                say('client %s: march %d ordered, %.1f units in %.2f s'
                    % (self.peer, number, distance, distance / speed))
        except (ConnectionError, OSError):
            pass

    def handle(self):
        say('client %s connected' % self.peer)
        marches = None
        try:
            while True:
                length, flags = struct.unpack('>iB', self.read(5))
                if flags & 0x02:
                    self.request.sendall(b'\0\0\0\0\x04')
                    continue
                if flags & 0x04:
                    continue
                if length <= 0 or length > self.server.options.max_frame:
                    say('client %s: frame length %d refused' % (self.peer, length))
                    return
                sent = self.read(16) if flags & 0x01 else None
                payload = self.read(length)
                if not self.checked:
                    if sent is None or sent != digest(self.server.options.salt, payload):
                        say('client %s: digest %s, closing' % (self.peer, 'missing' if sent is None else 'wrong'))
                        return
                    self.checked = True
                    say('client %s: digest checked' % self.peer)
                    marches = threading.Thread(target=self.order_marches, daemon=True)
                seed = flags >> 4
                if seed:
                    payload = xor(payload, self.receive.key(seed))
                self.write(b'echo: ' + payload, compress=len(payload) > 32)
                if marches:
                    marches.start()
                    marches = None
        except (ConnectionError, OSError):
            pass
        finally:
            self.gone.set()
            say('client %s gone' % self.peer)


def march_plan(options):
    """The marches of one client, seeded: (target, speed in units per second, seconds after the
    previous order). The first is short, so that a client soon sees one arrive."""
    rng = random.Random(options.march_seed)
    hx, hz = options.home
    yield (hx + 20.0, hz - 15.0), 20.0, 0.0
    while True:
        angle = rng.uniform(0, 2 * math.pi)
        distance = rng.uniform(24, 56)
        yield (hx + distance * math.cos(angle), hz + distance * math.sin(angle)), rng.uniform(5, 8), options.march_every


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def say(text):
    print('server: ' + text, flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=47301, help='0 takes a free port; the first line names it')
    parser.add_argument('--salt', default='QVSALT01', help='the digest salt, eight ASCII characters')
    parser.add_argument('--multiplier', type=int, default=6364136223846793005)
    parser.add_argument('--increment', type=int, default=1442695040888963407)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--max-frame', type=int, default=64 * 1024 * 1024)
    parser.add_argument('--home', default='2083,1219', help="the player's home on the map: X,Z in world units")
    parser.add_argument('--march-seed', type=int, default=7, help='seeds the targets and speeds of the marches')
    parser.add_argument('--march-every', type=float, default=4.0, help='seconds between two march orders')
    parser.add_argument('--march-lead', type=float, default=0.2, help='seconds from an order to its march')
    options = parser.parse_args()
    try:
        options.home = tuple(float(v) for v in options.home.split(','))
    except ValueError:
        options.home = ()
    if len(options.home) != 2 or not all(math.isfinite(v) for v in options.home):
        parser.error('--home is X,Z')
    options.salt = options.salt.encode('ascii')
    if len(options.salt) != 8:
        parser.error('the salt has eight characters')
    if options.host not in ('127.0.0.1', '::1', 'localhost'):
        parser.error('the sample server listens on loopback only')
    Server.address_family = socket.AF_INET6 if ':' in options.host else socket.AF_INET
    with Server((options.host, options.port), Connection) as server:
        server.options = options
        say('listening on %s:%d' % (options.host, server.server_address[1]))
        try:
            server.serve_forever(poll_interval=0.2)
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
