"""The scenarios' own harness: a Wine call that fails says what Wine said,
and an X server of a scenario takes a display from the run's own range."""

import os
import shutil
import subprocess
import tempfile
import unittest

import vonta_e2e as e2e


class HarnessScenario(unittest.TestCase):
    def fake_wine_failing_first_start(self):
        """A folder with a stand-in for wine whose first start fails as Wine's
        loader does now and then, before the program ran; later ones run the
        real wine. Also the file that counts the starts."""
        folder = tempfile.mkdtemp(prefix="vonta-e2e-")
        self.addCleanup(shutil.rmtree, folder, True)
        count = os.path.join(folder, "starts")
        fake = os.path.join(folder, "wine")
        real = shutil.which("wine")
        with open(fake, "w") as f:
            f.write(f"""#!/bin/sh
echo x >> {count}
if [ "$(wc -l < {count})" -eq 1 ]; then
  echo "err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018" >&2
  exit 1
fi
exec {real} "$@"
""")
        os.chmod(fake, 0o755)
        return folder, count

    def test_a_failing_wine_call_shows_wines_own_output(self):
        with self.assertRaises(AssertionError) as failed:
            e2e.run(["wine", "reg", "add", r"HKEY_NOWHERE\Vonta", "/ve", "/d", "x", "/f"])
        text = str(failed.exception)
        self.assertIn("reg add", text)
        self.assertIn("returned 1", text)
        # reg.exe's own words, whatever they are in this Wine, are shown.
        result = failed.exception.result
        said = (result.stdout + result.stderr).strip()
        self.assertTrue(said, "reg.exe said nothing")
        self.assertIn(said.splitlines()[0].strip(), text)

    def test_a_start_that_wine_could_not_make_is_made_again(self):
        # A stand-in for wine whose first start fails as Wine's loader does
        # now and then, before the program ran; later ones run the real wine.
        folder, count = self.fake_wine_failing_first_start()
        fake = os.path.join(folder, "wine")
        res = e2e.run([fake, "reg", "query", r"HKCU\Software\Wine"])
        self.assertEqual(res.returncode, 0)
        with open(count) as f:
            self.assertEqual(len(f.read().split()), 2)
        # A refusal of the program itself is no start failure: not run again.
        os.remove(count)
        with open(count, "w") as f:
            f.write("x\n")
        with self.assertRaises(AssertionError):
            e2e.run([fake, "reg", "add", r"HKEY_NOWHERE\Vonta", "/ve", "/d", "x", "/f"])
        with open(count) as f:
            self.assertEqual(len(f.read().split()), 2)

    def test_ctest_runs_a_program_again_that_wine_could_not_start(self):
        folder, count = self.fake_wine_failing_first_start()
        runner = os.path.join(os.path.dirname(__file__), "..", "..", "cmake", "wine-run.sh")
        env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"])
        res = subprocess.run([runner, "reg", "query", r"HKCU\Software\Wine"], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
        self.assertEqual(res.returncode, 0, res.stderr)
        self.assertIn("starting it again", res.stderr)
        with open(count) as f:
            self.assertEqual(len(f.read().split()), 2)

    def test_a_program_that_wine_could_not_start_is_started_again(self):
        folder, count = self.fake_wine_failing_first_start()
        prog = e2e.WineProgram(e2e.build_path("tests", "e2e", "programs", "winquery.exe"))
        self.addCleanup(shutil.rmtree, prog.folder, True)
        prog.start(env={"PATH": folder + os.pathsep + os.environ["PATH"]}, args=("foreground",))
        self.assertEqual(prog.wait(), 0)
        with open(count) as f:
            self.assertEqual(len(f.read().split()), 2)

    def test_displays_come_from_the_runs_own_range(self):
        base = 6000 + os.getpid() % 1000
        saved = os.environ.get("VONTA_DISPLAY_BASE")
        os.environ["VONTA_DISPLAY_BASE"] = str(base)
        lock = f"/tmp/.X{base}-lock"
        try:
            self.assertEqual(e2e.free_display(), f":{base}")
            with open(lock, "w"):
                pass
            self.assertEqual(e2e.free_display(), f":{base + 1}")
        finally:
            if os.path.exists(lock):
                os.remove(lock)
            if saved is None:
                os.environ.pop("VONTA_DISPLAY_BASE", None)
            else:
                os.environ["VONTA_DISPLAY_BASE"] = saved


if __name__ == "__main__":
    unittest.main()
