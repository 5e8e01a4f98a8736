#!/usr/bin/env python3
"""Checks that the source folders include each other only downwards.

The layers, lowest first (HACKING.md): core; files, palettes, i18n, update, imaging; editing,
convert, view, print, library, session; the ui/ folders; app and cli. A folder may include any
folder of a lower layer, a folder of its own layer only where SAME_LAYER allows it (that order
is acyclic), and nothing above. Below the ui/ folders no file includes a Qt Widgets header, and
the command-line tool includes no widgets at all.

  check-layers.py [--src DIR]
Exit status 0 when all is well, 1 with one line per offending include otherwise.
"""
import argparse
import os
import re
import sys

LAYER = {
    'core': 1,
    'files': 2, 'palettes': 2, 'i18n': 2, 'update': 2, 'imaging': 2,
    'editing': 3, 'convert': 3, 'view': 3, 'print': 3, 'library': 3, 'session': 3,
    'ui': 4,
    'app': 5, 'cli': 5,
}

# Includes inside one layer, each folder with the folders of its layer it may use (and what
# those may use in turn).
SAME_LAYER = {
    'files': {'palettes'},
    'update': {'palettes'},
    'convert': {'editing'},
    'print': {'view'},
    'library': {'editing'},
    'session': {'library', 'files', 'i18n', 'update'},
    # Every dialog retranslates itself and opens its help through the help window's folder.
    'ui': {'i18n/ui'},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def module_of(rel):
    """'palettes/ui/TFPalette.cpp' -> 'palettes/ui'; 'core/X.h' -> 'core'."""
    parts = rel.split('/')
    if len(parts) > 2 and parts[1] == 'ui':
        return parts[0] + '/ui'
    return parts[0]


def layer_of(module):
    return LAYER['ui'] if module.endswith('/ui') else LAYER.get(module)


def same_layer_allowed(src, dst):
    key = 'ui' if src.endswith('/ui') else src
    seen, todo = set(), [key]
    while todo:
        for nxt in SAME_LAYER.get(todo.pop(), ()):
            if nxt == dst:
                return True
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return False


def widget_headers():
    names = set()
    for base in ('/usr/include/x86_64-linux-gnu/qt6/QtWidgets', '/usr/include/qt6/QtWidgets'):
        if os.path.isdir(base):
            names.update(n for n in os.listdir(base) if n.startswith('Q'))
    return names


def check(src_dir):
    widgets = widget_headers()
    problems = []
    for root, _, files in os.walk(src_dir):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src_dir).replace(os.sep, '/')
            src = module_of(rel)
            src_layer = layer_of(src)
            if src_layer is None:
                problems.append(f'{rel}: folder "{src}" has no layer (add it to check-layers.py and HACKING.md)')
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(2)
                    where = f'{rel}:{number}: includes {target}'
                    if m.group(1) == '<':
                        header = target.split('/')[-1]
                        is_widget = target.startswith('QtWidgets/') or header in widgets
                        if is_widget and (src_layer < LAYER['ui'] or src == 'cli'):
                            problems.append(f'{where}, a Qt Widgets header, below the widgets')
                        continue
                    first = target.split('/')[0]
                    if '/' not in target or not os.path.isdir(os.path.join(src_dir, first)):
                        continue
                    dst = module_of(target)
                    if dst == src:
                        continue
                    dst_layer = layer_of(dst)
                    if dst_layer is None:
                        continue
                    if src == 'cli' and dst_layer >= LAYER['ui']:
                        problems.append(f'{where}: the command-line tool uses no widgets')
                    elif dst_layer > src_layer:
                        problems.append(f'{where}: "{src}" (layer {src_layer}) may not use "{dst}" (layer {dst_layer})')
                    elif dst_layer == src_layer and src_layer < LAYER['app'] and not same_layer_allowed(src, dst):
                        problems.append(f'{where}: "{src}" may not use "{dst}" of its own layer')
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--src', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src'))
    args = parser.parse_args()
    problems = check(os.path.normpath(args.src))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
