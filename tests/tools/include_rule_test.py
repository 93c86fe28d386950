#!/usr/bin/env python3
"""The layer order of check_includes.py on small trees: an include from a lower layer to a
higher one is refused, with the file and header named; one downward, or within a layer,
passes."""

import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "scripts",
                       "check_includes.py")


def tree(files):
    root = tempfile.mkdtemp()
    atexit.register(shutil.rmtree, root, True)
    for path, text in files.items():
        full = os.path.join(root, "src", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    return root


def check(root):
    r = subprocess.run([sys.executable, CHECKER, "--layers", root], capture_output=True,
                       text=True)
    return r.returncode, r.stdout


class layer_order(unittest.TestCase):
    def test_upward_includes_are_refused(self):
        cases = [
            ("menus/toolbars.cpp", "app/procedures/amounts.h", "shell"),
            ("app/settingsdialog/page.cpp", "document/container.h", "modules"),
            ("masterdata/forms/parts.cpp", "window/memo/frmmemo.h", "document window"),
            ("window/frmbestek.cpp", "program/parts/window.h", "program"),
            ("platform/text/strings.cpp", "settings_store/store.h", "settings store and menus"),
        ]
        for source, header, layer in cases:
            with self.subTest(source=source):
                root = tree({source: f'#include "{header}"\n', header: "#pragma once\n"})
                code, out = check(root)
                self.assertEqual(code, 1)
                self.assertIn(f"src/{source}: includes {header} of the {layer} layer", out)

    def test_downward_and_same_layer_includes_pass(self):
        root = tree({
            "window/frmbestek.cpp": '#include "document/bestek.h"\n#include "app/startup/startup.h"\n'
                                    '#include "viewctl/zpwindow_api.h"\n',
            "document/bestek.h": '#include "calc/calc.h"\n#include "platform/xbase/table.h"\n',
            "calc/calc.h": '#include "masterdata/element_key.h"\n',
            "masterdata/element_key.h": "#pragma once\n",
            "app/startup/startup.h": '#include "app/settingsdialog/pages.h"\n#include "menus/kelm.h"\n',
            "app/settingsdialog/pages.h": "#pragma once\n",
            "menus/kelm.h": '#include "platform/commandbar/bar.h"\n',
            "platform/commandbar/bar.h": "#pragma once\n",
            "platform/xbase/table.h": "#pragma once\n",
            "viewctl/zpwindow_api.h": "#pragma once\n",
        })
        self.assertEqual(check(root), (0, ""))

    def test_a_header_missing_from_the_tree_is_not_judged(self):
        # System and generated headers are not ours to place.
        root = tree({"platform/ui/prompter.cpp": '#include "window/ui_generated.h"\n'})
        self.assertEqual(check(root)[0], 0)


if __name__ == "__main__":
    unittest.main()
