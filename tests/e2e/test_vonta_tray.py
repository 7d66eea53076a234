"""The tray icon of the real program: it sits in Wine's tray window, a double
click on it brings a hidden bar back as a floating window, a right click opens
the tray menu, and Quit from that menu ends the program with the list and the
settings written."""

import time

from vonta_shell import (FLOAT, FLOAT_RECT, LEFT, SETTINGS_KEY, TRAY_TITLE, VERT_DOCK_SIZE, VontaCase,
                       click_menu_item, click_tray_icon, main_exists, main_info, record_fields, settings_record,
                       wait_no_menu)
from vonta_e2e import find_windows, open_menus, reg_query_binary, wait_until

TRAY_MENU_CHINESE = [
    ("显示", False, False, True),
    ("-", False, True, False),
    ("Show in English", False, False, False),
    ("-", False, True, False),
    ("帮助", False, False, False),
    ("关于...", False, False, False),
    ("-", False, True, False),
    ("退出", False, False, False),
]


class TrayScenario(VontaCase):
    def test_icon_in_the_tray_window(self):
        # Wine shows its tray window only while it holds an icon.
        wait_until(lambda: not find_windows(TRAY_TITLE), what="an empty tray")
        self.start_vonta(settings_record())
        wait_until(lambda: find_windows(TRAY_TITLE), what="the tray window with our icon")
        # The icon's slot answers: a right click on it opens our tray menu.
        self.open_tray_menu()
        self.assertEqual(open_menus(), TRAY_MENU_CHINESE)
        self.close_menu()

    def test_double_click_floats_a_hidden_bar(self):
        self.start_vonta(settings_record(edge=LEFT))
        # Auto-hide is forced on at start: the bar waits at the left edge with
        # only its last 2 pixels on the screen.
        left, top, right, bottom = wait_until(
            lambda: main_info()["rect"][0] < 0 and main_info()["rect"], what="the hidden bar")
        self.assertEqual(right - left, VERT_DOCK_SIZE)
        self.assertEqual(left, 2 - VERT_DOCK_SIZE)
        self.assertEqual((top, bottom), (0, 768))

        click_tray_icon(repeat=2)
        wait_until(lambda: main_info()["rect"] == FLOAT_RECT, what="the floating window")
        info = main_info()
        self.assertTrue(info["visible"])
        # A floating window stays where it is: the mouse far away does not hide it.
        time.sleep(1.0)
        self.assertEqual(main_info()["rect"], FLOAT_RECT)

        # A second double click while floating keeps it floating there.
        click_tray_icon(repeat=2)
        time.sleep(0.8)
        self.assertEqual(main_info()["rect"], FLOAT_RECT)

    def test_quit_from_the_tray_menu_writes_list_and_settings(self):
        # A last line without its line end: the program writes it back with one.
        vonta = self.start_vonta(settings_record(edge=LEFT), info_txt=b"alpha\r\nbeta")
        self.open_tray_menu()
        self.assertEqual(open_menus(), TRAY_MENU_CHINESE)
        click_menu_item("退出")
        wait_no_menu()
        self.assertEqual(vonta.wait(15), 0)
        self.assertFalse(main_exists())
        # The icon went with the program: the tray window holds none.
        wait_until(lambda: not find_windows(TRAY_TITLE), what="the icon removed")
        with open(vonta.path("info.txt"), "rb") as f:
            self.assertEqual(f.read(), b"alpha\r\nbeta\r\n")
        rec = reg_query_binary(SETTINGS_KEY)
        self.assertIsNotNone(rec, "the settings were not written")
        fields = record_fields(rec)
        self.assertEqual((fields["size"], fields["edge"], fields["language"], fields["float"]),
                         (88, LEFT, 0, FLOAT_RECT))

    def test_show_from_the_tray_menu_floats_the_bar(self):
        vonta = self.start_vonta(settings_record(edge=LEFT))
        wait_until(lambda: main_info()["rect"][0] < 0, what="the hidden bar")
        self.open_tray_menu()
        click_menu_item("显示")
        wait_until(lambda: main_info()["rect"] == FLOAT_RECT, what="the floating window")
        # The edge it floats from is stored at exit.
        self.quit_from_window_menu("退出")
        self.assertEqual(record_fields(reg_query_binary(SETTINGS_KEY))["edge"], FLOAT)
        self.assertFalse(vonta.running())


if __name__ == "__main__":
    import unittest
    unittest.main()
