"""Dragging entries out of Vonta.exe into another program, as a person does:
a press on an entry of the list, a move over our drop target in another
process, a release. The target logs the exact blocks it received; a drop
reported as a move leaves the list and info.txt as they were; Escape during
a drag cancels it."""

import os
import time
import unittest

from vonta_app import CHINESE, VontaCase, gbk
from vonta_e2e import build_path, move_to, wait_until, wait_window, xdotool

PLAIN, DOUBLE, LAST = b"hello world", gbk("你好"), b"third"
INFO = b"".join(e + b"\r\n" for e in (PLAIN, DOUBLE, LAST))


def line(text_block, unicode_block, effect):
    return f"text={text_block.hex()} unicode={unicode_block.hex()} effect={effect}"


class DragScenario(VontaCase):
    def setUp(self):
        super().setUp()
        self.target = self.program(build_path("tests", "e2e", "programs", "drop_target.exe")).start()
        self.target_win = wait_window("Vonta drop target")
        self.log = self.target.path("drop-log.txt")
        self.start_vonta(info=INFO)

    def logged(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, "r", encoding="ascii") as f:
            return f.read().splitlines()

    def wait_lines(self, n):
        return wait_until(lambda: len(self.logged()) >= n and self.logged(), what=f"{n} logged drops")

    def press_and_move(self, row, shift=False, button=1):
        """Presses on an entry and moves over the target, the button held.
        Shift comes after the press: with Shift down the press itself would
        extend the list's selection."""
        x0, y0 = self.row_point(row)
        x, y, w, h = self.target_win.geometry()
        x1, y1 = x + w // 2, y + h // 2
        move_to(x0, y0)
        xdotool("mousedown", button)
        time.sleep(0.15)
        if shift:
            xdotool("keydown", "shift")
        for i in range(1, 9):
            xdotool("mousemove", x0 + (x1 - x0) * i // 8, y0 + (y1 - y0) * i // 8)
            time.sleep(0.06)
        time.sleep(0.15)

    def release(self, shift=False, button=1):
        xdotool("mouseup", button)
        if shift:
            xdotool("keyup", "shift")
        time.sleep(0.2)

    def drag_row(self, row, shift=False):
        self.press_and_move(row, shift)
        self.release(shift)

    def assertSavedUnchanged(self):
        """Ctrl+S writes the list as it came: a save puts a new file in the
        list's place, so only the save can change the file's identity. (The
        file is not removed for this: the program notices a file deleted by
        another program and says so.)"""
        self.assertEqual(self.save(), INFO)

    def test_the_target_receives_the_exact_bytes(self):
        self.drag_row(0)
        unicode = PLAIN.decode("ascii").encode("utf-16-le") + b"\0\0"
        self.assertEqual(self.wait_lines(1), [line(PLAIN + b"\0", unicode, 1)])
        self.drag_row(2)
        unicode = LAST.decode("ascii").encode("utf-16-le") + b"\0\0"
        self.assertEqual(self.wait_lines(2)[1], line(LAST + b"\0", unicode, 1))

    @unittest.skipUnless(CHINESE, "locale zh_CN.UTF-8 is not generated (the ANSI code page must be 936)")
    def test_a_double_byte_entry_under_code_page_936(self):
        self.drag_row(1)
        # Two code units, the 0 code unit, and the zeroed rest of 2 x 4 + 2 bytes.
        unicode = "你好".encode("utf-16-le") + bytes(6)
        self.assertEqual(self.wait_lines(1), [line(DOUBLE + b"\0", unicode, 1)])

    def test_a_move_leaves_the_list_and_the_file_as_they_were(self):
        self.drag_row(0, shift=True)
        unicode = PLAIN.decode("ascii").encode("utf-16-le") + b"\0\0"
        self.assertEqual(self.wait_lines(1), [line(PLAIN + b"\0", unicode, 2)])
        self.assertEqual(self.info_bytes(), INFO)
        self.assertSavedUnchanged()
        # The moved entry is still there to drag again.
        self.drag_row(0)
        self.assertEqual(self.wait_lines(2)[1], line(PLAIN + b"\0", unicode, 1))
        self.assertEqual(self.quit_from_menu(), 0)
        self.assertEqual(self.info_bytes(), INFO)

    def test_a_drag_from_below_the_entries_delivers_no_text(self):
        # Nothing selected: the drag starts, but there is no text to give.
        self.drag_row(8)
        self.assertEqual(self.wait_lines(1), ["text=none unicode=none effect=1"])

    def test_the_right_button_starts_no_drag(self):
        self.press_and_move(0, button=3)
        self.release(button=3)
        time.sleep(1.0)
        self.assertEqual(self.logged(), [])
        # The list's menu may have opened on the release; Escape closes it.
        self.main.key("Escape")
        self.drag_row(0)
        self.assertEqual(len(self.wait_lines(1)), 1)

    def test_escape_during_a_drag_cancels_it(self):
        self.press_and_move(0)
        # The drag loop reads Escape from Vonta's keyboard messages.
        self.main.focus()
        xdotool("key", "Escape")
        time.sleep(0.3)
        self.release()
        time.sleep(1.0)
        self.assertEqual(self.logged(), [])
        self.assertTrue(self.vonta.running(), "Escape went to the window, not to the drag")
        self.assertSavedUnchanged()

        # The same gesture without Escape is delivered: nothing else kept it out.
        self.drag_row(0)
        self.assertEqual(len(self.wait_lines(1)), 1)


if __name__ == "__main__":
    unittest.main()
