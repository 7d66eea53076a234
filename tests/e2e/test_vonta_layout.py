"""The real program's window menu and layout: the always-on-top item moves the
window in the real z-order and carries the check mark; the grip bar runs down
the left of a floating window and along the top of a bar at the left edge,
with the menu and help pictures at its start. Read from the screen."""

import os
import shutil
import subprocess
import time

from vonta_shell import (ABOUT_CLASS, FLOAT_RECT, GRIP, LEFT, MAIN_CLASS, SETTINGS_KEY, VERT_DOCK_SIZE,
                         VontaCase, click_menu_item, main_info, record_fields, settings_record,
                         wait_no_menu)
from vonta_e2e import (ARTIFACTS, Pixels, art_over, children, click_at, first_difference, move_to,
                       open_menus, reg_query_binary, screenshot, sys_colors, wait_until, winquery)

RES = os.path.join(os.path.dirname(__file__), "../../src/app/res")
DOCS = os.path.join(os.path.dirname(__file__), "../../docs")
FACE, HIGHLIGHT, SHADOW = 15, 20, 16
ADVER_TURN = 5.0  # seconds between the advertisement panel's turns


def on_top_item():
    return [m for m in open_menus() if m[0] == "位于最前端"]


class LayoutScenario(VontaCase):
    def test_always_on_top_toggles_z_order_and_check_mark(self):
        vonta = self.start_vonta(settings_record())
        self.assertFalse(main_info()["topmost"])
        for expected in (True, False, True):
            self.open_window_menu()
            # The check mark shows the value before the click.
            self.assertEqual(on_top_item(), [("位于最前端", not expected, False, False)])
            click_menu_item("位于最前端")
            wait_no_menu()
            wait_until(lambda: main_info()["topmost"] == expected, what=f"topmost {expected}")
            self.assertEqual(main_info()["rect"], FLOAT_RECT)
        self.open_window_menu()
        self.assertEqual(on_top_item(), [("位于最前端", True, False, False)])
        click_menu_item("退出")
        self.assertEqual(vonta.wait(15), 0)
        self.assertTrue(record_fields(reg_query_binary(SETTINGS_KEY))["on_top"])

    def test_stored_on_top_shows_checked_and_topmost(self):
        self.start_vonta(settings_record(on_top=True))
        wait_until(lambda: main_info()["topmost"], what="a topmost window")
        self.open_window_menu()
        self.assertEqual(on_top_item(), [("位于最前端", True, False, False)])
        self.close_menu()

    def check_grip(self, shot, client, vertical):
        """The 13 lines of the grip: face, highlight, shadow by line number,
        from 28 pixels after the bar's start to one pixel before its end."""
        colours = sys_colors(FACE, HIGHLIGHT, SHADOW)
        expect = [colours[(FACE, HIGHLIGHT, SHADOW)[i % 3]] for i in range(GRIP)]
        px = Pixels(shot, client)
        length = px.height if vertical else px.width
        for along in (28, length // 2, length - 2):
            across = [px[i, along] if vertical else px[along, i] for i in range(GRIP)]
            self.assertEqual(across, expect, f"grip line colours at {along}")
        # Two free pixels after the pictures and one at the far end.
        for along in (26, 27, length - 1):
            for i in range(GRIP):
                self.assertEqual(px[i, along] if vertical else px[along, i], colours[FACE])
        return px

    def check_pictures(self, px, help_at):
        """The menu picture at the client's corner, the help picture at help_at,
        exactly as their bitmaps show over the grip's face colour."""
        face = sys_colors(FACE)[FACE]
        for name, (x, y) in (("Menu.bmp", (0, 0)), ("Help.bmp", help_at)):
            art = art_over(os.path.join(RES, name), face)
            self.assertEqual((len(art[0]), len(art)), (GRIP, GRIP))
            self.assertIsNone(first_difference(px.block(x, y, GRIP, GRIP), art), name)

    def check_children_at(self, client, help_at):
        statics = [c["rect"] for c in children(MAIN_CLASS) if c["cls"] == "Static"][:2]
        x0, y0 = client[:2]
        self.assertEqual(statics, [(x0, y0, x0 + GRIP, y0 + GRIP),
                                   (x0 + help_at[0], y0 + help_at[1],
                                    x0 + help_at[0] + GRIP, y0 + help_at[1] + GRIP)])

    def test_the_panel_shows_the_picture_in_front_after_a_repaint(self):
        self.start_vonta(settings_record())

        def panel():
            # The three pictures lie on one place: the third picture control's.
            rect = [c["rect"] for c in children(MAIN_CLASS) if c["cls"] == "Static"][2]
            return Pixels(screenshot("adver-panel"), rect).data

        def next_turn(shown):
            """The picture the panel's next turn brings, and the earliest the
            turn can have come: the start of the last look that still saw the
            picture before it."""
            end = time.monotonic() + 2 * ADVER_TURN
            while time.monotonic() < end:
                looked = time.monotonic()
                now = panel()
                if now != shown:
                    return now, looked
                time.sleep(0.3)
            raise AssertionError("the panel did not turn")

        def repaint():
            # A repaint of the whole window: the About box hides it, its button shows it again.
            self.open_window_menu()
            click_menu_item("关于...")
            wait_until(lambda: dict(winquery("window", ABOUT_CLASS, "-", check=False)).get("visible") == "1",
                       what="the About box")
            button = [c for c in children(ABOUT_CLASS) if c["cls"] == "Button"][0]["rect"]
            click_at((button[0] + button[2]) // 2, (button[1] + button[3]) // 2)
            wait_until(lambda: main_info()["visible"], what="the main window back")
            time.sleep(0.5)

        # The first turn, 5 s after the start, brings the second picture to the front.
        shown = panel()
        for _ in range(3):
            front, turned = next_turn(shown)
            repaint()
            after = panel()
            # Only a look before the panel's next turn tells which picture must
            # show; on a slow machine the repaint may take longer: try at the next.
            if time.monotonic() < turned + ADVER_TURN - 0.3:
                self.assertEqual(after, front)
                return
            shown = after
        self.fail(f"no repaint took less than a turn of the panel ({ADVER_TURN} s)")

    def test_floating_window_has_its_grip_down_the_left(self):
        self.start_vonta(settings_record())
        client = main_info()["client"]
        self.check_children_at(client, (0, GRIP))
        shot = screenshot("vonta-floating")
        px = self.check_grip(shot, client, vertical=True)
        self.check_pictures(px, (0, GRIP))
        self.keep_for_docs(shot, main_info()["rect"], "screenshot-floating.png")

    def test_left_bar_has_its_grip_along_the_top(self):
        self.start_vonta(settings_record(edge=LEFT))
        wait_until(lambda: main_info()["rect"][0] == 2 - VERT_DOCK_SIZE, what="the hidden bar")
        # The mouse touches the bar's 2-pixel strip: it slides out.
        move_to(0, 400)
        wait_until(lambda: main_info()["rect"][0] == 0, what="the bar slid out")
        time.sleep(0.3)
        info = main_info()
        self.assertEqual(info["rect"], (0, 0, VERT_DOCK_SIZE, 768))
        client = info["client"]
        self.check_children_at(client, (GRIP, 0))
        shot = screenshot("vonta-docked-left")
        px = self.check_grip(shot, client, vertical=False)
        self.check_pictures(px, (GRIP, 0))
        self.keep_for_docs(shot, info["rect"], "screenshot-docked.png")

    def keep_for_docs(self, shot, rect, name):
        keep_for_docs(shot, rect, name)


def keep_for_docs(shot, rect, name):
    """The window's part of the screenshot; into docs/ when asked for."""
    left, top, right, bottom = rect
    part = os.path.join(ARTIFACTS, name)
    subprocess.run(["convert", shot, "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                    "+repage", part], check=True)
    if os.environ.get("VONTA_KEEP_DOCS"):
        os.makedirs(DOCS, exist_ok=True)
        shutil.copy2(part, os.path.join(DOCS, name))


if __name__ == "__main__":
    import unittest
    unittest.main()
