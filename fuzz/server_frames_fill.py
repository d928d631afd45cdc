"""Replays one server input far larger than a loopback socket holds, through the frame target's
replay program: the target must keep the client's frames running while its writes wait for room,
since the client starts reading only from a frame. Usage: server_frames_fill.py FUZZ_SERVER_FRAMES
"""
import os
import subprocess
import sys
import tempfile

replay = sys.argv[1]
# Writes of 4081 bytes (first byte 255), then 48 plain data frames of 1 MiB each.
frame = bytes([0x00, 0x10, 0x00, 0x00, 0x00]) + b'A' * (1 << 20)
with tempfile.TemporaryDirectory() as work:
    path = os.path.join(work, 'fills-the-socket.bin')
    with open(path, 'wb') as out:
        out.write(bytes([255]) + frame * 48)
    try:
        done = subprocess.run([replay, path], timeout=60)
    except subprocess.TimeoutExpired:
        sys.exit('the target waited on a client that could not read yet')
    sys.exit(done.returncode)
