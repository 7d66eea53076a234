"""Proves the end-to-end layer on a program of its own: start it under Wine,
find its window, click its button as a person would, check the registry value
and the file it wrote, take a screenshot, close it with a key."""

import os

from vonta_e2e import (E2ETestCase, build_path, reg_delete, reg_query_binary, screenshot, window_info,
                       wait_until, wait_window)

KEY = r"HKCU\Software\VontaE2E\Probe"


class ProbeScenario(E2ETestCase):
    def test_click_writes_registry_and_file_then_escape_closes(self):
        reg_delete(KEY)
        prog = self.program(build_path("tests", "e2e", "programs", "e2e_probe.exe")).start()
        win = wait_window("Vonta e2e probe")
        # Wine draws the frame itself (no window manager), so the X window is
        # the whole window: the button at client (20, 20) lies below the caption.
        self.assertEqual(win.geometry(), (100, 100, 300, 200))
        self.assertEqual(window_info("VontaE2EProbe")["rect"], (100, 100, 400, 300))
        win.click(60, 55)
        wait_until(lambda: "clicked" in win.name(), what="title change after click")
        self.assertEqual(reg_query_binary(KEY), bytes([1, 2, 3, 4]))
        with open(prog.path("probe.txt"), "rb") as f:
            self.assertEqual(f.read(), b"clicked\r\n")
        self.assertTrue(os.path.getsize(screenshot("probe")) > 0)

        win.key("Escape")
        self.assertEqual(prog.wait(), 0)
        reg_delete(KEY)
