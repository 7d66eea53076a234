"""Where the keyboard is after Vonta comes to the front by other ways than the
hot key: a click on its caption strip leaves the keys in the list (type to
find and Enter work at once); the About box and a message box hand the
window back active with the focus in the list; the hot key while a message
box of ours is up brings that box, whose Enter then closes it."""

import subprocess
import time

import vonta_e2e as e2e
from test_vonta_keys import EDIT_CLASS, HOT_KEY, LIST, edit_text, foreground, wait_foreground
from vonta_app import MAIN_CLASS, TITLE_ZH, VontaCase, record
from vonta_e2e import build_path, click_at, wait_until, winquery, xdotool
from vonta_shell import ABOUT_CLASS, click_menu_item

FLOAT = 5
LIST_CLASS = "SysListView32"


def box_up():
    info = dict(winquery("window", "#32770", "-", check=False))
    return info.get("visible") == "1"


class FocusScenario(VontaCase):
    def start_editor(self, x, y):
        self.program(build_path("tests", "e2e", "programs", "edit_target.exe")).start(args=(x, y, 300, 90))
        editor = e2e.wait_window("Edit target")
        ex, ey, _, _ = editor.geometry()
        click_at(ex + 200, ey + 45)
        wait_foreground(EDIT_CLASS, "Edit")
        return editor

    def press(self, *keys):
        xdotool("key", *keys)
        time.sleep(0.2)

    def main_rect(self):
        return e2e.window_info(MAIN_CLASS)["rect"]

    def test_clicks_outside_the_list_leave_the_keys_in_it(self):
        self.start_vonta(LIST, record(edge=FLOAT))
        self.start_editor(600, 300)
        rect = self.main_rect()
        # (where: the caption strip, the grip bar)
        for where, (x, y) in (("caption", ((rect[0] + rect[2]) // 2, rect[1] + 6)),
                              ("grip", (rect[0] + 8, rect[1] + 150))):
            with self.subTest(where):
                click_at(x, y)
                wait_foreground(MAIN_CLASS, LIST_CLASS)
                e2e.screenshot(f"focus-after-{where}-click")
                self.press("c", "h")
                self.press("Return")
                wait_until(lambda: edit_text().endswith("charlie"), what=f"charlie pasted, not {edit_text()!r}")
                wait_foreground(EDIT_CLASS, "Edit")
                e2e.screenshot(f"focus-after-{where}-click-pasted")
        self.assertEqual(edit_text(), "to: charliecharlie")

    def test_the_about_box_hands_the_keys_back_to_the_list(self):
        self.start_vonta(LIST, record(edge=FLOAT))
        self.open_window_menu()
        click_menu_item("关于...")
        wait_until(lambda: e2e.window_info(ABOUT_CLASS)["visible"], what="the About box")
        wait_foreground(ABOUT_CLASS)
        self.press("Return")
        wait_until(lambda: e2e.window_info(MAIN_CLASS)["visible"], what="the main window back")
        wait_foreground(MAIN_CLASS, LIST_CLASS)
        # The keys work at once: Down moves the selection, Ctrl+C copies it.
        self.press("Home")
        self.press("Down")
        winquery("clearclipboard")
        self.press("ctrl+c")
        self.assertEqual(wait_until(lambda: e2e.clipboard()[0], what="the copy"), b"Bravo")

    def test_after_the_first_run_notice_the_keys_are_in_the_list(self):
        self.start_vonta(LIST, settings=None, wait=False)
        wait_until(box_up, timeout=15, what="the first run's notice")
        rect = tuple(int(v) for v in dict(winquery("window", "#32770", "-"))["rect"].split(","))
        e2e.move_to((rect[0] + rect[2]) // 2, rect[1] + 10)
        wait_foreground("#32770")
        self.press("Return")
        wait_until(lambda: e2e.window_info(MAIN_CLASS)["visible"], what="the main window")
        wait_foreground(MAIN_CLASS, LIST_CLASS)
        # The keys reach the list: an entry is found by its letter and copied.
        # (Without a window manager the X server's own focus follows only a
        # click or xdotool: the main window is given it as a person's click would.)
        main = e2e.wait_window(TITLE_ZH)
        main.key("d")
        e2e.screenshot("focus-after-first-run-notice")
        winquery("clearclipboard")
        main.key("ctrl+c")
        self.assertEqual(wait_until(lambda: e2e.clipboard()[0], what="the copy"), b"delta")

    def test_the_hot_key_brings_the_message_box_and_enter_closes_it(self):
        prog = self.start_vonta(LIST, record(edge=FLOAT))
        # A save that cannot be done: its error box is up over the window.
        subprocess.run(["chattr", "+i", prog.path("info.txt"), prog.folder], check=True)
        self.addCleanup(subprocess.run, ["chattr", "-i", prog.folder, prog.path("info.txt")], check=False)
        self.click_row(0)
        self.press("ctrl+Delete")
        self.press("ctrl+s")
        wait_until(box_up, what="the error box")
        self.start_editor(600, 420)
        self.assertFalse(box_up() and foreground()[0] == "#32770")
        self.press(HOT_KEY)
        wait_foreground("#32770")
        e2e.screenshot("focus-hot-key-over-message-box")
        self.assertTrue(box_up())
        # The keyboard is in the box: Enter closes it, and the window is
        # active again with the keys in the list.
        x, y, w, h = self.main.geometry()
        e2e.move_to(x + w // 2, y + 60)
        self.press("Return")
        wait_until(lambda: not box_up(), what="the box closed")
        wait_foreground(MAIN_CLASS, LIST_CLASS)


if __name__ == "__main__":
    import unittest
    unittest.main()
