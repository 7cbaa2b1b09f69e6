#!/usr/bin/env python3
"""scripts/check-includes over small trees: each case is one include in one file, and what the
script must say about it (nothing, or the fault with its file and line)."""
import importlib.machinery
import importlib.util
import os
import re
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
SCRIPT = os.path.join(REPO, 'scripts', 'check-includes')

# Headers every case's tree holds, so that an include names something that exists.
TREE = ['core/core.h', 'core/commands/command.h', 'configs/configs.h', 'saves/saves.h', 'saves/records.h',
        'sound/sound.h', 'wallet/wallet.h', 'level/levels.h', 'flow/flow.h', 'platform/async.h',
        'platform/async/task.h']

CASES = [
    # (file, what it includes, None when it passes or the text the failure must hold)
    ('saves/records.cpp', 'core/core.h', None),
    ('saves/records.cpp', 'saves/records.h', None),
    ('flow/start.cpp', 'level/levels.h', None),
    ('level/level.cpp', 'platform/async.h', None),
    ('saves/records.cpp', 'level/levels.h', 'src/saves/records.cpp:2: includes "level/levels.h" of level/ (layer 9), above saves/'),
    ('level/level.cpp', 'flow/flow.h', 'src/level/level.cpp:2: includes "flow/flow.h" of flow/ (layer 10), above level/'),
    ('core/modules.cpp', 'configs/configs.h', 'src/core/modules.cpp:2: includes "configs/configs.h" of configs/ (layer 5), above core/'),
    ('wallet/account.cpp', 'sound/sound.h', 'src/wallet/account.cpp:2: includes "sound/sound.h" of sound/ (layer 7), beside wallet/'),
    ('newfolder/thing.cpp', 'core/core.h', 'src/newfolder/thing.cpp:2: folder newfolder/ has no layer'),
    ('saves/records.cpp', 'core/commands/command.h', 'src/saves/records.cpp:2: includes "core/commands/command.h", inside core; include "core/core.h" instead'),
    ('level/level.cpp', 'platform/async/task.h', 'src/level/level.cpp:2: includes "platform/async/task.h", inside platform; include "platform/async.h" instead'),
    ('saves/records.cpp', 'saves/saves.h', 'src/saves/records.cpp:2: includes its own chief header "saves/saves.h"'),
]


def run(file, target):
    with tempfile.TemporaryDirectory() as root:
        for header in TREE + [file]:
            path = os.path.join(root, 'src', header)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write('#pragma once\n')
        with open(os.path.join(root, 'src', file), 'a') as f:
            f.write(f'#include "{target}"\n')
        return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        for file, target, fault in CASES:
            with self.subTest(file=file, target=target):
                result = run(file, target)
                if fault is None:
                    self.assertEqual((result.returncode, result.stdout), (0, ''))
                else:
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(fault, result.stdout)
                    self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)

    def test_layers_are_the_ones_the_architecture_shows(self):
        loader = importlib.machinery.SourceFileLoader('check_includes', SCRIPT)
        script = importlib.util.module_from_spec(importlib.util.spec_from_loader('check_includes', loader))
        loader.exec_module(script)
        with open(os.path.join(REPO, 'docs', 'architecture.md'), encoding='utf-8') as f:
            shown = []
            for line in f:
                row = re.match(r'^\| (\d+) \| ([^|]+)\|', line)
                if row:
                    for folder in re.findall(r'`([a-z_]+)/`', row.group(2)):
                        shown.append((folder, int(row.group(1))))
        self.assertEqual(sorted(shown), sorted(script.LAYERS.items()))  # each folder once, on its layer


if __name__ == '__main__':
    unittest.main()
