#!/usr/bin/env python3
"""scripts/build in a checkout that was moved or copied with its build folder, or whose first
configure never finished: it configures the folder afresh instead of failing, and leaves a sound
configuration alone. cmake is a stand-in that records how it was called."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

BUILD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "build")

STAND_IN = """#!/bin/sh
echo "$*" >> "$CMAKE_CALLS"
if [ "$1" = "--preset" ]; then
    mkdir -p build
    printf 'CMAKE_HOME_DIRECTORY:INTERNAL=%s\\n' "$(pwd -P)" > build/CMakeCache.txt
    : > build/build.ninja
fi
"""

# (name, where the cache says it was configured (None: no cache), build.ninja there, configures)
CASES = [
    ("a fresh checkout", None, False, True),
    ("a checkout configured here", "HERE", True, False),
    ("a checkout copied from another folder", "/elsewhere/talvoro", True, True),
    ("a checkout moved from a folder that still exists", "OTHER", True, True),
    ("a first configure that never finished", "HERE", False, True),
]


class BuildScriptTest(unittest.TestCase):
    def run_case(self, configured_for, has_ninja):
        with tempfile.TemporaryDirectory() as root:
            checkout = os.path.join(root, "checkout")
            other = os.path.join(root, "other")
            os.makedirs(os.path.join(checkout, "scripts"))
            os.makedirs(other)
            shutil.copy(BUILD, os.path.join(checkout, "scripts", "build"))
            bin_dir = os.path.join(root, "bin")
            os.makedirs(bin_dir)
            cmake = os.path.join(bin_dir, "cmake")
            with open(cmake, "w") as f:
                f.write(STAND_IN)
            os.chmod(cmake, os.stat(cmake).st_mode | stat.S_IEXEC)
            if configured_for is not None:
                folder = {"HERE": os.path.realpath(checkout), "OTHER": other}.get(configured_for, configured_for)
                os.makedirs(os.path.join(checkout, "build", "CMakeFiles"))
                with open(os.path.join(checkout, "build", "CMakeCache.txt"), "w") as f:
                    f.write("CMAKE_HOME_DIRECTORY:INTERNAL=%s\nCMAKE_CACHEFILE_DIR:INTERNAL=%s/build\n" % (folder, folder))
                if has_ninja:
                    open(os.path.join(checkout, "build", "build.ninja"), "w").close()
            calls = os.path.join(root, "calls")
            env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], CMAKE_CALLS=calls)
            done = subprocess.run(["bash", os.path.join(checkout, "scripts", "build")], cwd=root, env=env,
                                  capture_output=True, text=True)
            with open(calls) as f:
                called = f.read().splitlines()
            with open(os.path.join(checkout, "build", "CMakeCache.txt")) as f:
                cache = f.read()
            return done, called, cache, os.path.realpath(checkout)

    def test_cases(self):
        for name, configured_for, has_ninja, configures in CASES:
            with self.subTest(name):
                done, called, cache, checkout = self.run_case(configured_for, has_ninja)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertNotIn("CMake Error", done.stdout + done.stderr)
                self.assertEqual("--preset default" in called, configures, called)
                self.assertIn("--build --preset default -- -k 0", called)
                self.assertIn("CMAKE_HOME_DIRECTORY:INTERNAL=%s\n" % checkout, cache)


if __name__ == "__main__":
    unittest.main()
