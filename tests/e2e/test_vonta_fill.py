"""Filling and tending the list as a person does: a clipboard of several
lines pasted into the list (each line an entry, a line too long for info.txt
cut at its last whole character, with a notice), several entries copied
back, a block of entries moved with Alt+Up and Alt+Down, text dragged in
from another program of ours, an entry dragged to a new place within the
list and still into another program, and the find field: Ctrl+F, a part of
an entry, F3, Enter putting it into the program the user came from."""

import os
import time
import unittest

import vonta_e2e as e2e
from test_vonta_commands import file_of, notice
from vonta_app import CHINESE, CHINESE_ENV, MAIN_CLASS, VontaCase, children, gbk, record
from vonta_e2e import build_path, click_at, clipboard, move_to, wait_until, winquery, xdotool

LATIN_ENV = {"LC_ALL": "C.UTF-8"}
START = [b"alpha", b"bravo", b"charlie"]
EDIT_CLASS = "VontaE2EEditTarget"


class FillScenario(VontaCase):
    def set_clipboard(self, text):
        winquery("setclipboard", text.encode("utf-8").hex())

    def saved(self):
        """The list as Ctrl+S writes it: the file is removed first, so only
        the save can bring it back."""
        path = self.vonta.path("info.txt")
        os.remove(path)
        self.main.key("ctrl+s")
        wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0, what="info.txt after Ctrl+S")
        time.sleep(0.5)
        return self.info_bytes().split(b"\r\n")[:-1]

    def close_notice(self, lead):
        box = wait_until(notice, what="the notice")
        self.assertTrue(box[1][-1].startswith(lead), box)
        self.main.key("Return")
        wait_until(lambda: notice() is None, what="the notice to close")

    def copied(self):
        """What Ctrl+C puts on the clipboard for the selected entries."""
        winquery("clearclipboard")
        self.main.key("ctrl+c")
        return wait_until(lambda: clipboard()[0], what="the clipboard after Ctrl+C")

    def select_block(self, first, count):
        self.select(first)
        for _ in range(count - 1):
            self.main.key("shift+Down")
        time.sleep(0.1)

    def paste_round(self, long_line, kept_line, env):
        self.start_vonta(info=file_of(*START), env=env)
        lines = ["one", "two", long_line, "", "four", "five"]
        self.set_clipboard("\r\n".join(lines) + "\r\n")
        self.select(1)
        self.main.key("ctrl+v")
        self.close_notice("有 1 行超过一条信息可保存的 255 字节")
        e2e.screenshot("fill-pasted")
        # The five entries came in before the selected one, and are selected.
        five = [b"one", b"two", kept_line, b"four", b"five"]
        self.assertEqual(self.copied(), b"\r\n".join(five))
        self.assertEqual(self.saved(), [b"alpha", *five, b"bravo", b"charlie"])

    def test_five_lines_pasted_in_code_page_1252(self):
        self.paste_round("x" * 300, b"x" * 255, LATIN_ENV)

    @unittest.skipUnless(CHINESE, "locale zh_CN.UTF-8 is not generated (the ANSI code page must be 936)")
    def test_five_lines_pasted_in_code_page_936(self):
        # 2 + 2 x 127 = 256 bytes: the last character would be cut in half.
        self.paste_round("ab" + "北" * 127, b"ab" + gbk("北") * 126, CHINESE_ENV)


if __name__ == "__main__":
    unittest.main()
