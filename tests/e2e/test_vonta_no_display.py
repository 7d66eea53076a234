"""Vonta started where no window can be made (no X display): it says why on
its error stream, in both languages, and ends with a failing exit code,
rather than ending in an uncaught exception."""

import os
import shutil
import subprocess
import tempfile
import unittest

from vonta_e2e import build_path


class NoDisplayScenario(unittest.TestCase):
    def test_no_display_is_reported_plainly_with_a_failing_exit_code(self):
        folder = tempfile.mkdtemp(prefix="vonta-e2e-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy2(build_path("src", "app", "Vonta.exe"), folder)
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env.update(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        res = subprocess.run(["wine", os.path.join(folder, "Vonta.exe")], cwd=folder, env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=60)
        err = res.stderr.decode("utf-8", "replace")
        self.assertEqual(res.returncode, 1, err)
        self.assertIn("Vonta cannot start: Failed to create the window", err)
        self.assertIn("Vonta 无法启动：", err)
        self.assertNotIn("terminate called", err)
        self.assertFalse(os.path.exists(os.path.join(folder, "info.txt")), "nothing was written")


if __name__ == "__main__":
    unittest.main()
