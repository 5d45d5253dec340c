#!/usr/bin/env python3
"""The include check on tiny module trees: what it lets through and what it refuses, by name."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_module_includes.py")

# core <- l10n <- till; shop declares core and l10n only; platform sits inside core's folder.
MODULES = {
    "platform": {"dirs": ["core/platform"], "deps": []},
    "core": {"dirs": ["core"], "deps": ["platform"]},
    "l10n": {"dirs": ["l10n"], "deps": ["core"]},
    "till": {"dirs": ["features/till"], "deps": ["core", "l10n"]},
    "shop": {"dirs": ["features/shop"], "deps": ["core", "l10n"]},
    "app": {"files": ["main.cpp"], "deps": ["core", "shop", "till"]},
}
HEADERS = ["core/platform/plugin.h", "core/clock.h", "l10n/translate.h", "features/till/till.h",
           "features/shop/state/cart.h", "features/shop/models/item.h", "support/helper.h"]

# (name, module checked, file, its text, the refusal expected or None)
CASES = [
    ("a feature includes core", "shop", "features/shop/state/cart.cpp", '#include "core/clock.h"\n', None),
    ("a feature includes l10n with angle brackets", "shop", "features/shop/state/cart.cpp",
     "#include <l10n/translate.h>\n", None),
    ("a file includes its own folder's header", "shop", "features/shop/state/cart.cpp", '#include "cart.h"\n', None),
    ("a relative include within the module", "shop", "features/shop/state/cart.cpp",
     '#include "../models/item.h"\n', None),
    ("an include outside every module", "shop", "features/shop/state/cart.cpp", '#include "support/helper.h"\n', None),
    ("a system header", "core", "core/clock.cpp", "#include <QtCore/QString>\n", None),
    ("the root includes the features it declares", "app", "main.cpp", '#include "features/till/till.h"\n', None),
    ("core includes a feature", "core", "core/clock.cpp", '\n#include "features/shop/state/cart.h"\n',
     'app/core/clock.cpp:2: error: includes "features/shop/state/cart.h" of module shop, '
     "but module core does not depend on shop"),
    ("core includes l10n", "core", "core/clock.cpp", '#include "l10n/translate.h"\n',
     "does not depend on l10n"),
    ("a feature includes an undeclared feature", "shop", "features/shop/state/cart.cpp",
     '#  include "features/till/till.h"\n',
     'app/features/shop/state/cart.cpp:1: error: includes "features/till/till.h" of module till, '
     "but module shop does not depend on till"),
    ("a relative include into another feature", "shop", "features/shop/state/cart.cpp",
     '#include "../../till/till.h"\n', "module shop does not depend on till"),
    ("a feature reaches platform only through core", "shop", "features/shop/state/cart.cpp",
     '#include "core/platform/plugin.h"\n', "module shop does not depend on platform"),
    ("platform is its own module inside core's folder", "platform", "core/platform/plugin.cpp",
     '#include "core/clock.h"\n', "module platform does not depend on core"),
]


class CheckModuleIncludes(unittest.TestCase):
    def run_case(self, module, path, text):
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.join(tmp, "app")
            for rel in HEADERS + ["main.cpp"]:
                os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                open(os.path.join(root, rel), "w").close()
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
            manifest = os.path.join(tmp, "modules.json")
            with open(manifest, "w") as f:
                json.dump({"root": "app", "modules": MODULES}, f)
            stamp = os.path.join(tmp, "stamp")
            run = subprocess.run([sys.executable, CHECKER, "--manifest", manifest, "--module", module,
                                  "--stamp", stamp], capture_output=True, text=True)
            return run.returncode, run.stderr, os.path.exists(stamp)

    def test_cases(self):
        for name, module, path, text, refusal in CASES:
            with self.subTest(name):
                code, err, stamped = self.run_case(module, path, text)
                if refusal is None:
                    self.assertEqual((code, err), (0, ""))
                    self.assertTrue(stamped)
                else:
                    self.assertEqual(code, 1, err)
                    self.assertIn(refusal, err)
                    self.assertFalse(stamped)

    def test_an_undeclared_dependency_is_refused_before_anything_is_checked(self):
        with tempfile.TemporaryDirectory() as tmp:
            manifest = os.path.join(tmp, "modules.json")
            with open(manifest, "w") as f:
                json.dump({"root": ".", "modules": {"shop": {"dirs": ["shop"], "deps": ["till"]}}}, f)
            run = subprocess.run([sys.executable, CHECKER, "--manifest", manifest, "--module", "shop"],
                                 capture_output=True, text=True)
            self.assertNotEqual(run.returncode, 0)
            self.assertIn("module shop depends on till, which is not a module", run.stderr)


if __name__ == "__main__":
    unittest.main()
