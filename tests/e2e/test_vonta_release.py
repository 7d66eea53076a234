"""The release as a user gets it: the zip that scripts/release.sh made,
unpacked into a folder, and its Vonta.exe started there once in a fresh Wine
prefix (a copy of the booted template that no program has run in) with its
own wineserver and X screen. The first start shows the notice, the window
comes up with its pictures and quits from its menu; the list and the
settings are then where README.txt says.

The zip is $VONTA_RELEASE_ZIP (scripts/test.sh makes it and names it, and a
missing one fails), else the one in dist/, else the scenario is skipped."""

import glob
import os
import shutil
import tempfile
import unittest
import zipfile

from test_vonta_dpi import ScaledDisplay
from test_vonta_lifecycle import message_box
from vonta_app import MAIN_CLASS, SETTINGS_KEY, TITLE_ZH, VontaCase
from vonta_e2e import WineProgram, reg_query_binary, screenshot, wait_window, window_info

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def release_zip():
    named = os.environ.get("VONTA_RELEASE_ZIP")
    if named:
        return named
    found = sorted(glob.glob(os.path.join(ROOT, "dist", "Vonta-*-win64.zip")))
    return found[-1] if found else None


class Unpacked(WineProgram):
    """The program in the folder the zip was unpacked into, started there."""

    def __init__(self, folder):
        self.folder = folder
        self.exe = os.path.join(folder, "Vonta.exe")
        self.proc = None


@unittest.skipUnless(release_zip(), "no release zip: scripts/release.sh makes one")
class ReleaseScenario(VontaCase):
    def setUp(self):
        super().setUp()
        self.display = ScaledDisplay(96)
        self.display.start()
        self.folder = tempfile.mkdtemp(prefix="vonta-release-")

    def tearDown(self):
        super().tearDown()
        self.display.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_the_unpacked_zip_starts_and_keeps_its_list_beside_itself(self):
        with zipfile.ZipFile(release_zip()) as z:
            z.extractall(self.folder)
        self.vonta = Unpacked(self.folder)
        self.programs.append(self.vonta)
        self.vonta.start()
        box = wait_window("Information", timeout=30)
        box = message_box("Information") or box
        box.focus()
        box.key("Return")
        self.main = wait_window(TITLE_ZH)
        self.wait_painted()
        info = window_info(MAIN_CLASS)
        self.assertEqual(info["rect"], (200, 200, 500, 500))
        screenshot("release-first-start")

        self.assertEqual(self.quit_from_menu(by_click=True), 0)
        self.assertEqual(os.listdir(self.folder).count("info.txt"), 1, "the list beside the program")
        self.assertEqual(len(reg_query_binary(SETTINGS_KEY)), 88)


if __name__ == "__main__":
    unittest.main()
