#!/usr/bin/env python3
"""Follows "A game of your own" in docs/scripting.md as a new user would: writes its Game.ts and
tsconfig.json, runs its commands as they stand (HOST a folder laid out as a built checkout), adds the
flags it gives for a machine without a display, and checks that the game prints the lines the page
shows. Then it puts the page's restart example at the top of Start and checks the starts it shows.

Usage: first_game.py SCRIPTING_MD HOST_D_TS QUORVALIN QUORVALIN_PACK
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def fail(message):
    print('FAIL: ' + message)
    sys.exit(1)


def blocks(text):
    """Every fenced block of the page: (the paragraph just before it, its language, its text)."""
    found = []
    lines = text.split('\n')
    i = 0
    while i < len(lines):
        match = re.match(r'^```(\w*)$', lines[i])
        if not match:
            i += 1
            continue
        start = i
        while start > 0 and not lines[start - 1].strip():
            start -= 1
        while start > 0 and lines[start - 1].strip() and not lines[start - 1].startswith('```'):
            start -= 1
        before = ' '.join(lines[start:i])
        end = lines.index('```', i + 1)
        found.append((before, match.group(1), '\n'.join(lines[i + 1:end]) + '\n'))
        i = end + 1
    return found


def block_after(page, caption, skip=0):
    """The block after the line that holds `caption`, or the one `skip` blocks further on."""
    found = blocks(page)
    for i, (before, _, body) in enumerate(found):
        if caption in before and i + skip < len(found):
            return found[i + skip][2]
    fail('docs/scripting.md has no block after a line with ' + repr(caption))


def js_lines(text):
    """The lines of a log or of the page's sample output from `[JS]` on, in order."""
    return [line[line.index('[JS]'):].rstrip() for line in text.split('\n') if '[JS]' in line]


def in_order(expected, log, what):
    got = js_lines(log)
    at = 0
    for line in expected:
        while at < len(got) and got[at] != line:
            at += 1
        if at == len(got):
            print(log)
            fail('%s: the log lacks %r, in the order the page shows' % (what, line))
        at += 1


def play(game, commands, what):
    shutil.rmtree(os.path.join(game, 'data'), ignore_errors=True)
    run = subprocess.run(['bash', '-e', '-c', commands], cwd=game, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True, timeout=120)
    if run.returncode != 0:
        print(run.stdout)
        fail('%s: the commands ended with status %d' % (what, run.returncode))
    if not os.path.isfile(os.path.join(game, 'shot.png')):
        fail(what + ': no screenshot')
    return run.stdout


def main():
    page_path, dts, quorvalin, pack = sys.argv[1:5]
    page = open(page_path, encoding='utf-8').read()
    work = tempfile.mkdtemp(prefix='qv-first-game-')
    try:
        # A checkout's build as the page names it: HOST/build/release/...
        host = os.path.join(work, 'host')
        os.makedirs(os.path.join(host, 'build/release/bin'))
        os.symlink(os.path.abspath(dts), os.path.join(host, 'build/release/host.d.ts'))
        os.symlink(os.path.abspath(quorvalin), os.path.join(host, 'build/release/bin/quorvalin'))
        os.symlink(os.path.abspath(pack), os.path.join(host, 'build/release/bin/quorvalin-pack'))

        game = os.path.join(work, 'mygame')
        os.makedirs(os.path.join(game, 'scripts/Game'))
        source = block_after(page, '`scripts/Game/Game.ts`:')
        with open(os.path.join(game, 'scripts/Game/Game.ts'), 'w') as out:
            out.write(source)
        with open(os.path.join(game, 'tsconfig.json'), 'w') as out:
            out.write(block_after(page, '`tsconfig.json`:'))
        commands = block_after(page, 'Check the types, bundle the modules')
        headless = re.search(r'With no display, add `([^`]+)`', page)
        if not headless:
            fail('docs/scripting.md says no flags for a machine without a display')
        commands = 'HOST=%s\n%s %s\n' % (host, commands.rstrip('\n'), headless.group(1))

        log = play(game, commands, 'the first game')
        in_order(js_lines(block_after(page, "The log shows the game's lines")), log, 'the first game')

        # The restart example, first thing in Start.
        restart = block_after(page, 'so a game can count its starts:')
        start = '  static Start(): void {\n'
        if start not in source:
            fail('the first game has no Start to put the restart example in')
        with open(os.path.join(game, 'scripts/Game/Game.ts'), 'w') as out:
            out.write(source.replace(start, start + restart))
        log = play(game, commands, 'the restart example')
        in_order(js_lines(block_after(page, 'so a game can count its starts:', 1)), log, 'the restart example')
        for step in ('ResetToLaunchDelayed]ResetToLaunchDelayed', 'ResetToLaunch]ResetToLaunch'):
            if step not in log:
                print(log)
                fail('the restart example: the log lacks ' + step)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print('the first game of docs/scripting.md runs as the page says')


if __name__ == '__main__':
    main()
