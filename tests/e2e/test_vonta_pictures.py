"""What the screen shows at 96 DPI: the menus' pictures with their
transparency over the menu's colour (Wine's menus ignore alpha, so we draw
them), no hint of the grip's buttons over an open menu, and nothing of the
in-place edit field left on the list's header once the edit has ended.
(The grip's pictures: test_vonta_layout; 150 % and 200 %: test_vonta_dpi.)"""

import os
import time

import vonta_app
from test_vonta_layout import RES
from vonta_app import child_rect, edit_field
from vonta_e2e import (Pixels, click_at, first_difference, menu_picture_shown, move_to, screenshot, shown_tips,
                       wait_until)
from vonta_shell import MAIN_CLASS, VontaCase, main_info, settings_record, wait_menu


class PicturesScenario(VontaCase):
    def test_menu_pictures_show_over_the_menu_colour(self):
        self.start_vonta(settings_record())
        self.open_window_menu()
        shot = screenshot("window-menu-pictures")
        for caption, art in (("Show in English", "miLanguage.bmp"), ("退出", "miQuit.bmp"),
                             ("帮助", "miHelp.bmp")):
            self.assertTrue(menu_picture_shown(caption, os.path.join(RES, art), shot), caption)
        self.close_menu()

    def test_no_hint_over_an_open_menu(self):
        self.start_vonta(settings_record())
        left, top = main_info()["client"][:2]
        # The mouse rests on the menu picture, as a hand does before it clicks:
        # the hint's delay starts, and the menu opens before it is over.
        move_to(left + 6, top + 6)
        time.sleep(0.2)
        click_at(left + 6, top + 6)
        wait_menu()
        time.sleep(1.5)
        self.assertEqual(shown_tips(MAIN_CLASS), [], "a hint shows over the open menu")
        self.close_menu()


class HeaderAfterEditScenario(vonta_app.VontaCase):
    def test_the_header_shows_whole_after_an_edit(self):
        self.start_vonta(info=b"alpha\r\nbeta\r\ngamma\r\n")
        # The header and the two lines between it and the first row, where
        # the field's frame lies.
        left, top, right, bottom = child_rect("SysHeader32")
        header = (left, top, right, bottom + 2)
        before = Pixels(screenshot("header-before-edit"), header)
        self.select(0)
        self.main.key("F2")
        wait_until(edit_field, what="the edit field")
        self.main.type("X")
        self.main.key("Return")
        wait_until(lambda: not edit_field(), what="the edit to end")
        time.sleep(0.5)
        after = Pixels(screenshot("header-after-edit"), header)
        self.assertIsNone(first_difference(after.block(0, 0, after.width, after.height),
                                           before.block(0, 0, before.width, before.height), 0))
