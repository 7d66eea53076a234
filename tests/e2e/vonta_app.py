"""Driving the real Vonta.exe: start it in a folder of its own with a known
info.txt, find its main window and its list, select rows as a person does
(a click, then Home and Down), read entries back through the clipboard, and
quit from the window menu."""

import os
import struct
import subprocess
import time

from vonta_e2e import (ARTIFACTS, E2ETestCase, build_path, click_at, clipboard, file_identity, reg_add_binary,
                       reg_delete, run, wait_until, wait_window, winquery)

SETTINGS_KEY = r"HKCU\Software\qelt2000\Vonta14"
TITLE_ZH = "Pellumo1.4"
TITLE_EN = "Kestrova1.4"
MAIN_CLASS = "TfrmMain"
NEW_ENTRY = "新信息"


def have_locale(name):
    out = subprocess.run(["locale", "-a"], stdout=subprocess.PIPE, text=True).stdout
    return name.lower() in out.lower().split()


# Entries are bytes of the ANSI code page: under a Chinese locale Wine's is
# 936, so double-byte entries show as the characters they are.
CHINESE = have_locale("zh_CN.utf8")
CHINESE_ENV = {"LC_ALL": "zh_CN.UTF-8"} if CHINESE else {}


def gbk(text):
    return text.encode("gbk")


def record(edge=5, auto_hide=0, on_top=0, float_rect=(200, 200, 500, 500), lang=0):
    """A settings record as the program writes it, for starts that are not
    the first (no notice)."""
    head = struct.pack("<I5B3x", 88, edge, 0x1F, auto_hide, on_top, 1)
    ints = struct.pack("<17i", 400, 39, 38, 200, 100, *float_rect, 60, 62, 1024, 768, 45, 44, 512, 384)
    return head + ints + struct.pack("<B3xi", 2, lang)


def fields(rec):
    """The fields of an 88-byte record by name."""
    size, edge, flags, auto_hide, on_top, slide = struct.unpack_from("<I5B", rec, 0)
    (slide_time, hinc, vinc, vdock, hdock, fl, ft, fr, fb, minw, minh, maxw, maxh, minv, minh_dock, maxv,
     maxh_dock) = struct.unpack_from("<17i", rec, 12)
    task, = struct.unpack_from("<B", rec, 80)
    lang, = struct.unpack_from("<i", rec, 84)
    return dict(size=size, edge=edge, flags=flags, auto_hide=auto_hide, on_top=on_top, slide=slide,
                slide_time=slide_time, hinc=hinc, vinc=vinc, vdock=vdock, hdock=hdock, float=(fl, ft, fr, fb),
                min=(minw, minh), max=(maxw, maxh), min_dock=(minv, minh_dock), max_dock=(maxv, maxh_dock),
                task=task, lang=lang)


def children(cls=MAIN_CLASS):
    """Child windows of the main window: (class, (l, t, r, b), visible, text)."""
    out = []
    for k, v in winquery("children", cls, "-"):
        if k != "child":
            continue
        c, rect, visible, text = v.split("|", 3)
        out.append((c, tuple(int(n) for n in rect.split(",")), visible == "1", text))
    return out


def child_rect(cls):
    return next(r for c, r, _, _ in children() if c == cls)


def edit_field():
    """(rect, text) of the open in-place edit field, or None."""
    return next(((r, t) for c, r, v, t in children() if c == "Edit" and v), None)


def grid_pitch(x, y0, y1):
    """The distance between the list's grid lines in the column at screen x
    from y0 down to y1, measured on a screenshot."""
    # One file per process: scenarios run side by side.
    path = os.path.join(ARTIFACTS, f"row-pitch-{os.getpid()}.png")
    os.makedirs(ARTIFACTS, exist_ok=True)
    try:
        run(["import", "-window", "root", "-crop", f"1x{y1 - y0}+{x}+{y0}", path])
        txt = run(["convert", path, "txt:-"]).stdout.splitlines()[1:]
    finally:
        if os.path.exists(path):
            os.remove(path)
    lines = [int(l.split(":")[0].split(",")[1]) for l in txt if "#FFFFFF" not in l.upper()]
    gaps = [b - a for a, b in zip(lines, lines[1:]) if b - a > 4]
    if not gaps:
        raise AssertionError("no grid lines found in the list")
    return min(gaps)


KEEP = object()  # start with the settings that the last run left


class VontaCase(E2ETestCase):
    """Starts Vonta.exe with a known list and settings, and works its list."""

    def start_vonta(self, info=None, settings=record(), env=None, wait=True, folder=None, title=TITLE_ZH):
        """settings: a record to store first, None for a first run (no key),
        or KEEP. folder: the folder of an earlier run, to start there again."""
        if settings is not KEEP:
            reg_delete(SETTINGS_KEY)
            if settings is not None:
                reg_add_binary(SETTINGS_KEY, settings)
        prog = self.program(build_path("src", "app", "Vonta.exe"), folder=folder,
                            extra_files=[build_path("src", "app", "Vonta.html")])
        if info is not None:
            with open(prog.path("info.txt"), "wb") as f:
                f.write(info)
        self.vonta = prog.start(dict(CHINESE_ENV, **(env or {})))
        if wait:
            self.main = wait_window(title)
            self.wait_painted()
        return prog

    def wait_painted(self):
        wait_until(lambda: any(c == "SysListView32" for c, _, _, _ in children()), what="the list view")
        time.sleep(0.3)

    def info_bytes(self, prog=None):
        with open((prog or self.vonta).path("info.txt"), "rb") as f:
            return f.read()

    def file_or_none(self, prog=None):
        """info.txt's bytes, or None: a save through Windows' ReplaceFile
        leaves the name empty for a moment between its two renames."""
        try:
            return self.info_bytes(prog)
        except FileNotFoundError:
            return None

    def saved_after(self, action, prog=None, what="info.txt after Ctrl+S"):
        """What info.txt holds once the save that the action starts has put
        its new file in the old one's place."""
        path = (prog or self.vonta).path("info.txt")
        before = file_identity(path)
        action()
        wait_until(lambda: file_identity(path) not in (before, None), what=what)
        return self.info_bytes(prog)

    def save(self, prog=None):
        """Ctrl+S, and what info.txt then holds."""
        return self.saved_after(lambda: self.main.key("ctrl+s"), prog)

    # The list's rows lie below its header; their height is measured once.
    def rows(self):
        if not hasattr(self, "_rows"):
            lv = child_rect("SysListView32")
            header = child_rect("SysHeader32")
            pitch = grid_pitch((lv[0] + lv[2]) // 2, header[3], lv[3] - 2)
            self._rows = (lv[0] + 30, header[3], pitch)
        return self._rows

    def row_point(self, i):
        x, top, pitch = self.rows()
        return x, top + i * pitch + pitch // 2

    def click_row(self, i, button=1):
        # Two clicks on one place within the double-click time (500 ms) are a
        # double-click to the list: a separate click waits that out first.
        point = self.row_point(i)
        last = getattr(self, "_last_click", None)
        if last and last[0] == point:
            time.sleep(max(0.0, last[1] + 0.6 - time.monotonic()))
        click_at(*point, button=button)
        self._last_click = (point, time.monotonic())
        time.sleep(0.2)

    def select(self, i):
        """Selects entry i alone: a click on the first row gives the list the
        focus, then the keyboard moves the selection."""
        self.click_row(0)
        self.main.key("Home")
        for _ in range(i):
            self.main.key("Down")
        time.sleep(0.1)

    def copy_selected(self):
        """The selected entry's bytes as another program reads the clipboard
        after Ctrl+C."""
        # Whatever was copied last must not pass for this copy.
        winquery("clearclipboard")
        self.main.key("ctrl+c")
        got = wait_until(lambda: (lambda t: None if t is None else [t])(clipboard()[0]),
                         what="clipboard after Ctrl+C")
        return got[0]

    def entries(self, n):
        """The entries as the list shows them, each copied in turn, for a list
        of n entries: one more Down must stay on the last, or what it reaches
        is added and the list shows as longer."""
        out = []
        self.select(0)
        for i in range(n + 1):
            if i:
                self.main.key("Down")
            out.append(self.copy_selected())
        if n and out[-1] == out[-2]:
            out.pop()
        return out

    def open_window_menu(self):
        """A click on the menu button at the client's top-left corner."""
        client = dict(winquery("window", MAIN_CLASS, "-"))["client"].split(",")
        click_at(int(client[0]) + 6, int(client[1]) + 6)
        return wait_until(lambda: dict(winquery("menus")).get("menu"), what="the window menu")

    def quit_from_menu(self, by_click=False):
        rect = tuple(int(v) for v in self.open_window_menu().split(","))
        if by_click:
            # The last item, "退出", is the bottom row of the menu.
            click_at((rect[0] + rect[2]) // 2, rect[3] - 10)
        else:
            self.main.key("Up")
            self.main.key("Return")
        return self.vonta.wait(timeout=15)
