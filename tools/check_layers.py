#!/usr/bin/env python3
"""Fails when a source folder includes a folder that is not listed above it.

Usage: check_layers.py SRC_DIR STAMP FOLDER...   (folders from the lowest to the highest)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def owner(path, folders):
    """The longest listed folder that holds `path` (a path relative to src/)."""
    best = None
    for f in folders:
        if path == f or path.startswith(f + '/'):
            if best is None or len(f) > len(best):
                best = f
    return best


def main():
    src, stamp, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    rank = {f: i for i, f in enumerate(folders)}
    errors = []
    for dirpath, _, files in os.walk(src):
        for name in files:
            if not name.endswith(('.h', '.cpp')):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, src)
            mine = owner(os.path.dirname(rel), folders)
            if mine is None:
                continue
            with open(full, encoding='utf-8') as fh:
                text = fh.read()
            for m in INCLUDE.finditer(text):
                inc = m.group(1)
                theirs = owner(os.path.dirname(inc), folders)
                if theirs is None or theirs == mine:
                    continue
                if rank[theirs] > rank[mine]:
                    line = text.count('\n', 0, m.start()) + 1
                    errors.append(f'src/{rel}:{line}: error: {mine} may not include {inc} '
                                  f'({theirs} stands above it)')
    if errors:
        print('\n'.join(errors), file=sys.stderr)
        return 1
    with open(stamp, 'w') as fh:
        fh.write('ok\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
