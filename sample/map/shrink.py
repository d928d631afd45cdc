#!/usr/bin/python3
"""Halves a screenshot for the documentation: each 2 x 2 block of pixels averaged, colours rounded
to 32 levels a channel so that the picture packs small. Usage: shrink.py IN.png OUT.png"""
import sys

import numpy as np

import world as w


def main():
    source, target = sys.argv[1:3]
    rgb = w.read_png(source).astype(np.float64)
    h, wd = rgb.shape[0] // 2 * 2, rgb.shape[1] // 2 * 2
    half = rgb[:h, :wd].reshape(h // 2, 2, wd // 2, 2, 3).mean(axis=(1, 3))
    half = np.clip(np.rint(half / 8) * 8, 0, 255).astype(np.uint8)
    out = np.concatenate([half, np.full(half.shape[:2] + (1,), 255, np.uint8)], axis=-1)
    w.write_png(target, out.shape[1], out.shape[0], out.tobytes())


if __name__ == "__main__":
    main()
