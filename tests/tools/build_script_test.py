#!/usr/bin/env python3
"""scripts/build in a checkout that was moved or copied with its build folder, or whose first
configure never finished: it configures each folder it owns (its own and the fuzz target's)
afresh instead of failing, leaves a sound configuration alone, builds only the targets named, and
stops at a failed configuration of the fuzz target before building the rest. cmake is a stand-in
that records how it was called."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

BUILD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "build")

STAND_IN = """#!/bin/sh
echo "$*" >> "$CMAKE_CALLS"
case "$*" in *request_fuzz-configure*)
    if [ -n "$FUZZ_CONFIGURE_FAILS" ]; then echo "CMake Error: Could not find clang"; exit 1; fi;;
esac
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
    def run_case(self, configured_for, has_ninja, fuzz_for=None, args=(), fuzz_fails=False,
                 subproject=("fuzz", "fuzz", "request_fuzz")):
        """fuzz_for: where the sub-project's cache says it was configured (None: no such cache);
        subproject: its build folder, source folder and target."""
        with tempfile.TemporaryDirectory() as root:
            checkout = os.path.join(root, "checkout")
            other = os.path.join(root, "other")
            os.makedirs(os.path.join(checkout, "scripts"))
            os.makedirs(os.path.join(checkout, "fuzz"))
            os.makedirs(os.path.join(checkout, "runner", "windows"))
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
                    with open(os.path.join(checkout, "build", "build.ninja"), "w") as f:
                        f.write("build request_fuzz-configure: phony request_fuzz-prefix/src/request_fuzz-stamp/request_fuzz-configure\n")
            build_folder, source_folder, target = subproject
            fuzz = os.path.join(checkout, "build", build_folder)
            stamp = os.path.join(checkout, "build", target + "-prefix", "src", target + "-stamp", target + "-configure")
            if fuzz_for is not None:
                folder = {"HERE": os.path.join(os.path.realpath(checkout), source_folder)}.get(fuzz_for, fuzz_for)
                os.makedirs(os.path.join(fuzz, "CMakeFiles"))
                os.makedirs(os.path.dirname(stamp))
                with open(os.path.join(fuzz, "CMakeCache.txt"), "w") as f:
                    f.write("CMAKE_HOME_DIRECTORY:INTERNAL=%s\n" % folder)
                open(os.path.join(fuzz, "build.ninja"), "w").close()
                open(stamp, "w").close()
            calls = os.path.join(root, "calls")
            env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], CMAKE_CALLS=calls)
            if fuzz_fails:
                env["FUZZ_CONFIGURE_FAILS"] = "1"
            done = subprocess.run(["bash", os.path.join(checkout, "scripts", "build"), *args], cwd=root, env=env,
                                  capture_output=True, text=True)
            with open(calls) as f:
                called = f.read().splitlines()
            with open(os.path.join(checkout, "build", "CMakeCache.txt")) as f:
                cache = f.read()
            fuzz_cache_kept = os.path.exists(os.path.join(fuzz, "CMakeCache.txt")) and os.path.exists(stamp)
            return done, called, cache, os.path.realpath(checkout), fuzz_cache_kept

    def test_cases(self):
        for name, configured_for, has_ninja, configures in CASES:
            with self.subTest(name):
                done, called, cache, checkout, _ = self.run_case(configured_for, has_ninja)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertNotIn("CMake Error", done.stdout + done.stderr)
                self.assertEqual("--preset default" in called, configures, called)
                self.assertIn("--build --preset default -- -k 0", called)
                self.assertIn("CMAKE_HOME_DIRECTORY:INTERNAL=%s\n" % checkout, cache)

    def test_the_subprojects_own_folders(self):
        # (name, sub-project, where its cache says it was configured, kept)
        fuzz = ("fuzz", "fuzz", "request_fuzz")
        windows = ("windows-runner", "runner/windows", "windows_runner")
        for name, subproject, fuzz_for, kept in [
            ("fuzz target configured here", fuzz, "HERE", True),
            ("fuzz target copied from another folder", fuzz, "/elsewhere/talvoro/fuzz", False),
            ("Windows runner configured here", windows, "HERE", True),
            ("Windows runner copied from another folder", windows, "/elsewhere/talvoro/runner/windows", False),
        ]:
            with self.subTest(name):
                done, called, _, _, fuzz_kept = self.run_case("HERE", True, fuzz_for=fuzz_for, subproject=subproject)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(fuzz_kept, kept, "the sub-project's cache and its configure stamp")
                self.assertEqual(called[:2], ["--build --preset default --target request_fuzz-configure",
                                              "--build --preset default -- -k 0"])

    def test_a_failed_fuzz_configuration_stops_the_build(self):
        done, called, _, _, _ = self.run_case("HERE", True, fuzz_fails=True)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("Could not find clang", done.stdout)
        self.assertNotIn("--build --preset default -- -k 0", called, "nothing else is built")

    def test_named_targets_only(self):
        done, called, _, _, _ = self.run_case("HERE", True, args=("talvoro-launch",))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(called, ["--build --preset default --target talvoro-launch -- -k 0"],
                         "the fuzz target is not configured for a build that does not need it")


if __name__ == "__main__":
    unittest.main()
