#!/usr/bin/env python3
"""Writes the sample's sound banks into a packed game: the banks of this folder, the sounds they
name (made here), and the bank list SoundbanksInfo.data. Usage: build_banks.py OUT_DIR"""
import json
import math
import pathlib
import struct
import sys
import wave

HERE = pathlib.Path(__file__).resolve().parent
RATE = 48000


def click(path):
    """A short click: 40 ms of a 2 kHz tone that dies away."""
    frames = bytearray()
    for i in range(RATE * 40 // 1000):
        t = i / RATE
        frames += struct.pack('<h', int(20000 * math.exp(-t * 120) * math.sin(2 * math.pi * 2000 * t)))
    with wave.open(str(path), 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def sword(path):
    """A blow: 150 ms of a tone that falls from 900 Hz to 200 Hz as it dies away."""
    frames = bytearray()
    phase = 0.0
    for i in range(RATE * 150 // 1000):
        t = i / RATE
        phase += 2 * math.pi * (900 - 700 * t / 0.15) / RATE
        frames += struct.pack('<h', int(16000 * math.exp(-t * 25) * math.sin(phase)))
    with wave.open(str(path), 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


SOUNDS = {'click.wav': click, 'sword.wav': sword}


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    lines = []
    for bank in sorted(HERE.glob('*.bank')):
        data = json.loads(bank.read_text(encoding='utf-8'))
        (out / bank.name).write_text(bank.read_text(encoding='utf-8'), encoding='utf-8')
        for file in data.get('sounds', {}).values():
            SOUNDS[file](out / file)
        lines.append(bank.stem + ';' + ','.join(data.get('events', {})))
    (out / 'SoundbanksInfo.data').write_text('\n'.join(lines) + '\n', encoding='utf-8')


if __name__ == '__main__':
    main()
