"""Drags across processes under Wine: our drag source probe (built on the drag
source library) onto our drop target in another process, driven by the mouse
as a person would. The target logs the exact blocks it received; Escape during
a drag cancels it."""

import os
import subprocess
import time
import unittest

from vonta_e2e import E2ETestCase, build_path, drag, wait_until, wait_window, xdotool

PROGRAMS = ("tests", "e2e", "programs")
ROW_HEIGHT = 24  # the probe's list rows, from the top of its window

ABC = "text=61626300 unicode=6100620063000000"
PROBE_LINE = b"Vonta drag probe"


def hex_line(text_bytes, unicode_bytes, effect):
    return f"text={text_bytes.hex()} unicode={unicode_bytes.hex()} effect={effect}"


def have_locale(name):
    out = subprocess.run(["locale", "-a"], stdout=subprocess.PIPE, text=True).stdout
    return name.lower() in out.lower().split()


class DragDropScenario(E2ETestCase):
    def start_pair(self, env=None):
        self.target = self.program(build_path(*PROGRAMS, "drop_target.exe")).start(env)
        self.source = self.program(build_path(*PROGRAMS, "drag_source_probe.exe")).start(env)
        self.target_win = wait_window("Vonta drop target")
        self.source_win = wait_window("Vonta drag source probe")
        self.log = self.target.path("drop-log.txt")

    def row(self, i):
        x, y, _, _ = self.source_win.geometry()
        return x + 60, y + i * ROW_HEIGHT + ROW_HEIGHT // 2

    def target_centre(self):
        x, y, w, h = self.target_win.geometry()
        return x + w // 2, y + h // 2

    def logged(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, "r", encoding="ascii") as f:
            return f.read().splitlines()

    def drag_row(self, i, **kw):
        drag(*self.row(i), *self.target_centre(), **kw)

    def wait_lines(self, n):
        return wait_until(lambda: len(self.logged()) >= n and self.logged(),
                          what=f"{n} logged drops")

    def test_drop_delivers_the_exact_bytes_as_copy_and_as_move(self):
        self.start_pair()
        self.drag_row(0)
        self.assertEqual(self.wait_lines(1), [ABC + " effect=1"])

        self.drag_row(2, hold_keys=("shift",))
        lines = self.wait_lines(2)
        unicode = PROBE_LINE.decode("ascii").encode("utf-16-le") + b"\0\0"
        self.assertEqual(lines[1], hex_line(PROBE_LINE + b"\0", unicode, 2))

        # A move hands over a copy: the entry is still there to drag again.
        self.drag_row(2)
        self.assertEqual(self.wait_lines(3)[2], hex_line(PROBE_LINE + b"\0", unicode, 1))

    @unittest.skipUnless(have_locale("zh_CN.utf8"), "locale zh_CN.UTF-8 is not generated")
    def test_double_byte_entry_under_code_page_936(self):
        self.start_pair(env={"LC_ALL": "zh_CN.UTF-8"})
        self.drag_row(1)
        # C4 E3 BA C3 is U+4F60 U+597D in code page 936: two code units, then
        # the 0 code unit and the zeroed rest of the 10-byte block.
        unicode = "\u4f60\u597d".encode("utf-16-le") + bytes(6)
        self.assertEqual(self.wait_lines(1), [hex_line(bytes.fromhex("c4e3bac300"), unicode, 1)])

    def test_escape_during_a_drag_cancels_it(self):
        self.start_pair()
        x0, y0 = self.row(0)
        x1, y1 = self.target_centre()
        xdotool("mousemove", "--sync", x0, y0)
        xdotool("mousedown", 1)
        time.sleep(0.15)
        for i in range(1, 9):
            xdotool("mousemove", x0 + (x1 - x0) * i // 8, y0 + (y1 - y0) * i // 8)
            time.sleep(0.06)
        # The drag loop reads Escape from the source's keyboard messages.
        self.source_win.focus()
        xdotool("key", "Escape")
        time.sleep(0.3)
        xdotool("mouseup", 1)
        time.sleep(1.0)
        self.assertEqual(self.logged(), [])
        self.assertTrue(self.source.running(), "Escape went to the list, not to the drag")

        # The same gesture without Escape is delivered: nothing else kept it out.
        self.drag_row(0)
        self.assertEqual(self.wait_lines(1), [ABC + " effect=1"])


if __name__ == "__main__":
    unittest.main()
