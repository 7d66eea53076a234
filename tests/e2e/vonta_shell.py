"""Driving the real Vonta.exe: its settings record, its main window, its
menus and its tray icon, as a person at the screen reaches them."""

import os
import struct
import time

from vonta_e2e import (E2ETestCase, build_path, click_at, move_to, open_menu_items, run, wait_until,
                       window_info, winquery)

SETTINGS_KEY = r"HKCU\Software\qelt2000\Vonta14"
MAIN_CLASS = "TfrmMain"
ABOUT_CLASS = "TfrmAbout"
TRAY_TITLE = "Wine System Tray"
TRAY_CLASS = "__winex11_standalone_tray"

LEFT, TOP, RIGHT, BOTTOM, UNKNOWN, FLOAT = range(6)
FLOAT_RECT = (200, 200, 500, 500)
VERT_DOCK_SIZE = 200
GRIP = 13  # the grip bar's thickness

# A record as the program writes it after a first run: floating at
# (200, 200)-(500, 500), not on top, Chinese.
_BASE_RECORD = bytes.fromhex(
    "58000000051f010001000000900100002700000026000000c800000064000000"
    "c8000000c8000000f4010000f40100003c0000003e0000000004000000030000"
    "2d0000002c000000000200008001000002000000" "00000000")


def settings_record(edge=FLOAT, on_top=False, language=0):
    rec = bytearray(_BASE_RECORD)
    rec[4] = edge
    rec[7] = 1 if on_top else 0
    rec[84:88] = struct.pack("<i", language)
    return bytes(rec)


def reg(*args):
    """wine reg with the arguments; a start that Wine could not make is made
    again (see vonta_e2e.run), a refusal of reg.exe's fails with its words."""
    return run(["wine", "reg", *args])


def write_record(record):
    reg("add", SETTINGS_KEY, "/ve", "/t", "REG_BINARY", "/d", record.hex(), "/f")


def record_fields(rec):
    """The fields the scenarios look at in a stored record."""
    return {"size": len(rec), "edge": rec[4], "on_top": rec[7] != 0,
            "language": struct.unpack_from("<i", rec, 84)[0],
            "float": struct.unpack_from("<4i", rec, 32)}


def main_info():
    return window_info(MAIN_CLASS)


def main_exists():
    return bool(dict(winquery("window", MAIN_CLASS, "-", check=False)).get("rect"))


def wait_menu(timeout=5.0):
    return wait_until(open_menu_items, timeout, what="an open popup menu")


def wait_no_menu(timeout=5.0):
    wait_until(lambda: not open_menu_items(), timeout, what="the menu to close")


def settle_after_menu():
    # The menu's window goes before its loop has let the mouse go: a click
    # in that moment can reach the program instead of the window under it.
    time.sleep(0.4)


def click_menu_item(caption):
    """Clicks the item of the open menu whose caption is given."""
    items = [i for i in open_menu_items() if i["caption"] == caption]
    if not items:
        raise AssertionError(f"no item {caption!r} in the open menu: {open_menu_items()}")
    left, top, right, bottom = items[0]["rect"]
    click_at((left + right) // 2, (top + bottom) // 2)


def tray_icon_point():
    """The middle of our icon in Wine's tray window (the first icon slot)."""
    client = window_info("-", TRAY_TITLE)["client"]
    return client[0] + 10, client[1] + 10


def click_tray_icon(button=1, repeat=1):
    """A click on our icon in Wine's tray window. Wine activates the tray
    window on the button's press, which takes the X focus from our window;
    without a window manager that focus-out reaches the program only later,
    and a menu it has opened by then is closed again (WM_CANCELMODE). So the
    tray window is made the active one first, by a click on its title bar,
    and the click on the icon then moves no focus."""
    info = window_info("-", TRAY_TITLE)
    left, top, right, _ = info["rect"]
    click_at((left + right) // 2, (top + info["client"][1]) // 2)
    wait_until(lambda: dict(winquery("foreground")).get("class") == TRAY_CLASS, what="the tray window active")
    click_at(*tray_icon_point(), button=button, repeat=repeat)


class VontaCase(E2ETestCase):
    """Starts Vonta.exe in a folder of its own with a known settings record."""

    def setUp(self):
        super().setUp()
        self.menu_retries = []

    def tearDown(self):
        if self.menu_retries:
            print(f"\n{self.id()}: menu clicks repeated at {self.menu_retries}")
        super().tearDown()

    def start_vonta(self, record=None, env=None, info_txt=None):
        # Away from the screen edges, so no docked bar slides out by accident.
        move_to(700, 600)
        if record is not None:
            write_record(record)
        app = build_path("src", "app")
        self.vonta = self.program(os.path.join(app, "Vonta.exe"),
                                  extra_files=[os.path.join(app, "Vonta.html")])
        if info_txt is not None:
            with open(self.vonta.path("info.txt"), "wb") as f:
                f.write(info_txt)
        self.vonta.start(env)
        wait_until(main_exists, 15, what="the main window")
        wait_until(lambda: main_info()["visible"], 10, what="the main window shown")
        time.sleep(0.3)
        return self.vonta

    def open_by_click(self, x, y, button=1, click=None):
        # Under Wine a click that follows the closing of another menu within
        # a fraction of a second now and then opens nothing: click again, as
        # a person would.
        click = click or (lambda: click_at(x, y, button=button))
        for attempt in range(3):
            click()
            try:
                return wait_menu(1.5)
            except AssertionError:
                if attempt == 2:
                    raise
                self.menu_retries.append((x, y, button))
                time.sleep(0.5)

    def open_tray_menu(self):
        return self.open_by_click(*tray_icon_point(), button=3, click=lambda: click_tray_icon(button=3))

    def open_window_menu(self):
        """A click on the menu picture at the top left of the client area."""
        left, top = main_info()["client"][:2]
        return self.open_by_click(left + 6, top + 6)

    def close_menu(self):
        # A click on the empty desktop, as a person closes a menu. (Escape
        # goes to the X window that has the focus, not always to the menu.)
        click_at(1000, 740)
        wait_no_menu()
        settle_after_menu()

    def quit_from_window_menu(self, quit_caption):
        self.open_window_menu()
        click_menu_item(quit_caption)
        self.assertEqual(self.vonta.wait(15), 0)
