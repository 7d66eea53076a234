"""The scenarios' own harness: a Wine call that fails says what Wine said,
and an X server of a scenario takes a display from the run's own range."""

import os
import unittest

import vonta_e2e as e2e


class HarnessScenario(unittest.TestCase):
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
