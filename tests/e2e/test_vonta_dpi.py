"""The real program on displays of 150 % and 200 %: a Wine prefix of its own
per scale (LogPixels in HKCU\\Control Panel\\Desktop), with its own wineserver
and an X screen of the same size in logical pixels as the usual one, so that
every picture and length of the design should come out 1.5 or 2 times its
96 DPI size. A first run floats at the scaled first-run rectangle, the About
box opens at its scaled size with whole texts and closes with Enter, the grip
moves the window; a left bar slides out at its scaled width, its grip runs
along the top and its inner side sizes it in scaled steps. Geometry is read
from the real windows, pixels from the screen, values from the stored record."""

import os
import time
import unittest

from test_vonta_layout import FACE, HIGHLIGHT, RES, SHADOW, keep_for_docs
from test_vonta_moving import FIRST_RUN, decode, encode
from vonta_e2e import (OwnWine, Pixels, Window, art_over, build_path, children, drag, first_difference, fonts,
                       menu_picture_shown, move_to, open_menu_items, reg_add_binary, reg_delete, reg_query_binary,
                       screenshot, sys_colors, text_extents, wait_until, wait_window, window_info, winquery)
from vonta_shell import ABOUT_CLASS, MAIN_CLASS, SETTINGS_KEY, VontaCase, click_menu_item, main_info

LEFT, FLOAT = 0, 5
ART_SETS = {120: 125, 144: 150, 192: 200}  # DPI: the art set drawn for it (percent)


class ScaledDisplay(OwnWine):
    """A Wine of its own with the display scale set and an X screen of
    1024 x 768 logical pixels. While it runs, DISPLAY and WINEPREFIX name it."""

    def __init__(self, dpi):
        super().__init__(f"{dpi}dpi", scale(1024, dpi), scale(768, dpi))
        self.dpi = dpi

    def start(self):
        super().start()
        self.__enter__()

    def prepare(self, prefix):
        # Written before the server starts: Wine reads it at its start.
        path = os.path.join(prefix, "user.reg")
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            lines = f.read().split("\n")
        at = next(i for i, line in enumerate(lines) if line.startswith("[Control Panel\\\\Desktop]"))
        lines.insert(at + 2, f'"LogPixels"=dword:{self.dpi:08x}')
        with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write("\n".join(lines))

    def stop(self):
        self.__exit__()
        super().stop()


def scale(value, dpi):
    """A design size at the DPI: rounded half away from zero, as the program does."""
    n = abs(value) * dpi + 48
    return (n // 96) * (1 if value >= 0 else -1)


class DpiScenario(VontaCase):
    dpi = None

    @classmethod
    def setUpClass(cls):
        cls.display = ScaledDisplay(cls.dpi)
        cls.display.start()

    @classmethod
    def tearDownClass(cls):
        cls.display.stop()

    def s(self, value):
        return scale(value, self.dpi)

    def art(self, name, dpi):
        return os.path.join(RES, f"{name}-{ART_SETS[dpi]}.bmp")

    def record_at_this_scale(self, **changes):
        """What a first run at this scale stores (the frame's part aside)."""
        s, w, h = self.s, self.display.width, self.display.height
        return dict(FIRST_RUN, vert_dock=s(200), horz_dock=s(100), horz_size_inc=s(39),
                    vert_size_inc=s(38), float_rect=(s(200), s(200), s(500), s(500)),
                    min_width=s(60), min_height=s(62), min_vert_dock=s(45), min_horz_dock=s(44),
                    max_width=w, max_height=h, max_vert_dock=w // 2, max_horz_dock=h // 2, **changes)

    def slide_out_left_bar(self, width):
        h = self.display.height

        def hidden():
            # Only a strip of two borders (at this scale) stays on the screen.
            left, top, right, bottom = main_info()["rect"]
            return 0 < right <= 8 and (right - left, top, bottom) == (width, 0, h)
        wait_until(hidden, what="the hidden bar")
        move_to(1, h // 2)
        move_to(0, h // 2 + 10)
        wait_until(lambda: main_info()["rect"] == (0, 0, width, h), what="the bar slid out")
        time.sleep(0.3)

    def start_program(self, record):
        move_to(self.s(700), self.s(600))
        reg_delete(SETTINGS_KEY)
        if record is not None:
            reg_add_binary(SETTINGS_KEY, encode(record))
        app = build_path("src", "app")
        self.vonta = self.program(os.path.join(app, "Vonta.exe"),
                                  extra_files=[os.path.join(app, "Vonta.html")]).start()
        if record is None:
            # The first run's notice comes before the window shows.
            notice = wait_window("Information")
            gx, gy, w, h = notice.geometry()
            move_to(gx + w // 2, gy + h // 2)
            notice.key("Return")
        wait_until(lambda: dict(winquery("window", MAIN_CLASS, "-", check=False)).get("visible") == "1",
                   15, what="the main window shown")
        time.sleep(0.4)

    # ---- what the screen shows ---------------------------------------------

    def check_layout(self, along_top, dpi=None):
        """The grip bar's pictures, lines and the panel at the sizes of the
        window's DPI (the display's unless given)."""
        dpi = dpi or self.dpi
        s, info = (lambda v: scale(v, dpi)), main_info()
        x0, y0, x1, y1 = client = info["client"]
        grip = s(13)
        help_at = (grip, 0) if along_top else (0, grip)
        kids = children(MAIN_CLASS)
        statics = [c["rect"] for c in kids if c["cls"] == "Static"][:2]
        self.assertEqual(statics, [(x0, y0, x0 + grip, y0 + grip),
                                   (x0 + help_at[0], y0 + help_at[1],
                                    x0 + help_at[0] + grip, y0 + help_at[1] + grip)])
        panels = [c["rect"] for c in kids if c["cls"] == "VontaPanel"]
        self.assertEqual(panels[0], (x0, y0 + grip, x1, y1) if along_top else (x0 + grip, y0, x1, y1))
        splitter = next(c["rect"] for c in kids if c["cls"] == "VontaSplitter")
        self.assertEqual(splitter[3] - splitter[1], s(3))
        self.assertEqual(panels[1][3] - panels[1][1], s(98))
        self.assertEqual(panels[1][3], panels[0][3] - s(1), "p's bevel is scaled")
        # The list's 12-pixel font.
        lv = next(c["hwnd"] for c in kids if c["cls"] == "SysListView32")
        self.assertEqual(fonts(MAIN_CLASS)[lv][1], -s(12))

        shot = screenshot(f"dpi{self.dpi}-{dpi}-{'docked' if along_top else 'floating'}")
        px = Pixels(shot, client)
        # Design line i of the grip covers the device lines s(i) .. s(i + 1) - 1.
        colours = sys_colors(FACE, HIGHLIGHT, SHADOW)
        expect = [colours[(FACE, HIGHLIGHT, SHADOW)[max(i for i in range(13) if s(i) <= d) % 3]]
                  for d in range(grip)]
        length = px.width if along_top else px.height
        buttons = 2 * grip
        for along in (buttons + s(2), length // 2, length - s(1) - 1):
            across = [px[along, d] if along_top else px[d, along] for d in range(grip)]
            self.assertEqual(across, expect, f"grip lines at {along}")
        for along in (buttons, buttons + s(2) - 1, length - 1):
            for d in range(grip):
                self.assertEqual(px[along, d] if along_top else px[d, along], colours[FACE])
        # The pictures are the art drawn for this scale, over the face colour.
        for name, (x, y) in (("Menu", (0, 0)), ("Help", help_at)):
            art = art_over(self.art(name, dpi), colours[FACE])
            self.assertEqual((len(art[0]), len(art)), (grip, grip))
            self.assertIsNone(first_difference(px.block(x, y, grip, grip), art), name)
        return shot

    def quit_and_read_record(self):
        self.open_window_menu()
        click_menu_item("退出")
        self.assertEqual(self.vonta.wait(15), 0)
        return decode(reg_query_binary(SETTINGS_KEY))

    def grip_point(self, x, y):
        """Client (x, y), reached across the window's left frame as a hand does."""
        c = main_info()["client"]
        left = main_info()["rect"][0]
        for px in (left - 6, left + 1):
            move_to(max(px, 0), c[1] + y)
        return c[0] + x, c[1] + y

    # ---- scenarios ---------------------------------------------------------

    def test_first_run_floats_scaled_and_shows_the_about_box_whole(self):
        s = self.s
        self.start_program(None)
        first = (s(200), s(200), s(500), s(500))
        self.assertEqual(main_info()["rect"], first)
        shot = self.check_layout(along_top=False)
        keep_for_docs(shot, first, f"screenshot-floating-{self.dpi}dpi.png")

        self.open_window_menu()
        # The menu's pictures are the scaled art: their items are as tall.
        on_top = next(i for i in open_menu_items() if i["caption"] == "位于最前端")["rect"]
        self.assertGreaterEqual(on_top[3] - on_top[1], s(16))
        # ... drawn with their transparency over the menu's colour.
        shot = screenshot(f"dpi{self.dpi}-window-menu")
        for caption, name in (("Show in English", "miLanguage"), ("退出", "miQuit")):
            self.assertTrue(menu_picture_shown(caption, self.art(name, self.dpi), shot), caption)
        click_menu_item("关于...")
        about = wait_until(lambda: (lambda i: i if i["visible"] else None)(window_info(ABOUT_CLASS)),
                           what="the About box")
        cl, ct, cr, cb = about["client"]
        self.assertEqual((cr - cl, cb - ct), (s(241), s(150)))
        kids = {c["text"]: c for c in children(ABOUT_CLASS) if c["text"]}
        button = kids["版权所有 (C) 2026 Vonta 开发者"]["rect"]
        self.assertEqual(button, (cl + s(20), ct + s(120), cl + s(20) + s(201), ct + s(120) + s(25)))
        extents = text_extents(ABOUT_CLASS)
        for text in ("Pellumo", "http://www.example.com/vonta/", "vonta@example.com", "1.4"):
            left, top, right, bottom = kids[text]["rect"]
            width, height = extents[kids[text]["hwnd"]]
            self.assertGreaterEqual(right - left, width, text)
            self.assertGreaterEqual(bottom - top, height, text)
        time.sleep(0.3)
        keep_for_docs(screenshot(f"dpi{self.dpi}-about"), about["rect"],
                           f"screenshot-about-{self.dpi}dpi.png")
        box = Window(wait_window("关于...").wid)
        move_to((about["rect"][0] + about["rect"][2]) // 2, about["rect"][1] + s(10))
        box.key("Return")
        wait_until(lambda: main_info()["visible"], what="the main window back")

        # The grip still moves the window.
        x, y = self.grip_point(s(6), s(60))
        drag(x, y, x + s(150), y + s(100))
        moved = (s(350), s(300), s(650), s(600))
        wait_until(lambda: main_info()["rect"] == moved, what=f"the window moved to {moved}")

        rec = self.quit_and_read_record()
        self.assertEqual(rec["float_rect"], moved)
        self.assertEqual((rec["vert_dock"], rec["horz_dock"]), (s(200), s(100)))
        self.assertEqual((rec["horz_size_inc"], rec["vert_size_inc"]), (s(39), s(38)))
        # The limits are the frame (the window system's own at this scale) plus scaled sizes.
        self.assertEqual(rec["min_width"] - rec["min_vert_dock"], s(52) - s(37))

    def test_left_bar_slides_out_scaled_and_sizes_at_its_inner_side(self):
        s, h = self.s, self.display.height
        width, step, least = s(200), s(39), s(45)
        self.start_program(self.record_at_this_scale(edge=LEFT))
        self.slide_out_left_bar(width)
        shot = self.check_layout(along_top=True)
        keep_for_docs(shot, (0, 0, width, h), f"screenshot-docked-{self.dpi}dpi.png")

        # Only the frame beyond the client area sizes a left bar, in steps
        # counted from the least width; half a step or more goes up.
        right = main_info()["client"][2]
        drag(right + 1, h // 2, right + 1 + s(45), h // 2, steps=1)
        wanted = least + step * ((width + s(45) - least + step // 2) // step)
        wait_until(lambda: main_info()["rect"] == (0, 0, wanted, h), what=f"the bar {wanted} wide")
        self.assertEqual(self.quit_and_read_record()["vert_dock"], wanted)


class At150Percent(DpiScenario):
    dpi = 144

    def test_reaching_a_monitor_of_200_percent(self):
        """What the system sends when a window reaches a monitor of another
        scale (Wine shows one monitor only, so the message is sent from the
        window's own thread): a floating window takes the suggested rectangle,
        a left bar stays at its edge at the width of the new scale; inside,
        everything is laid out for 200 %."""
        s, h = self.s, self.display.height
        self.start_program(self.record_at_this_scale())
        suggested = (s(200), s(200), s(200) + 600, s(200) + 600)
        winquery("dpichanged", MAIN_CLASS, "-", 192, *suggested)
        wait_until(lambda: main_info()["rect"] == suggested, what=f"the suggested {suggested}")
        time.sleep(0.3)
        self.check_layout(along_top=False, dpi=192)
        self.assertEqual(self.quit_and_read_record()["float_rect"], suggested)

        self.start_program(self.record_at_this_scale(edge=LEFT))
        self.slide_out_left_bar(s(200))
        winquery("dpichanged", MAIN_CLASS, "-", 192, 5, 5, 50, 50)
        wait_until(lambda: main_info()["rect"] == (0, 0, scale(200, 192), h), what="the bar at 200 %")
        time.sleep(0.3)
        self.check_layout(along_top=True, dpi=192)
        rec = self.quit_and_read_record()
        self.assertEqual((rec["edge"], rec["vert_dock"]), (LEFT, scale(200, 192)))
        self.assertEqual(rec["horz_size_inc"], (s(39) * 192 + 72) // 144, "steps scale by the ratio")


class At200Percent(DpiScenario):
    dpi = 192


del DpiScenario

if __name__ == "__main__":
    unittest.main()
