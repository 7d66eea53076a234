"""Moving and sizing the real main window under Wine, as a person does it
with the mouse: drag the floating window by its grip bar to the left and the
top edge, drag a docked bar off with Ctrl held, size a left bar at its inner
side, move a floating window. Each end state is read twice: from the real
window (winquery) and, after quitting through the window menu, from the
settings record the program wrote.

Every start forces auto-hide on, so a docked bar is an auto-hide bar: it
starts hidden with two columns at the screen edge. A person touches that
strip first, the bar slides out, and then he grabs it; the scenarios do the
same. The record therefore always says auto-hide on after a run.

Wine's move loop moves the window at every mouse step whatever
DragFullWindows says (it draws no outline), and it takes only the position
of the rectangle that WM_MOVING hands back: the bar takes its docked shape
when the button is released. The setting still decides whether the caption
follows the proposed edge during the drag and whether placements slide, so
every scenario runs once with each value. Both Wine loops go on from the
rectangle as the handler left it, not from the one at the press; the native
moving-path tests walk the loops as Windows runs them."""

import struct
import time
import unittest

from vonta_e2e import (E2ETestCase, build_path, click_at, drag, reg_add_binary, reg_delete,
                       reg_query_binary, run, screenshot, wait_until, wait_window, window_info,
                       winquery, xdotool)

KEY = r"HKCU\Software\qelt2000\Vonta14"
TEMPORARY_DESKTOP = r"HKCU\Software\Wine\Temporary System Parameters\Control Panel\Desktop"
DESKTOP = r"HKCU\Control Panel\Desktop"
SCREEN_W, SCREEN_H = 1024, 768
CAPTION_BITS = 0x00C80000  # WS_CAPTION | WS_SYSMENU: present only while floating

LEFT, TOP, FLOAT = 0, 1, 5

# The 88-byte settings record: field, struct format, offset (padding left out).
FIELDS = [
    ("size", "<I", 0), ("edge", "B", 4), ("flags", "B", 5), ("auto_hide", "B", 6),
    ("always_on_top", "B", 7), ("slide_effect", "B", 8), ("slide_time", "<i", 12),
    ("horz_size_inc", "<i", 16), ("vert_size_inc", "<i", 20), ("vert_dock", "<i", 24),
    ("horz_dock", "<i", 28), ("float_rect", "<4i", 32), ("min_width", "<i", 48),
    ("min_height", "<i", 52), ("max_width", "<i", 56), ("max_height", "<i", 60),
    ("min_vert_dock", "<i", 64), ("min_horz_dock", "<i", 68), ("max_vert_dock", "<i", 72),
    ("max_horz_dock", "<i", 76), ("task_entry", "B", 80), ("language", "<i", 84),
]

# What the program stores after a first run on a 1024 x 768 screen with frame
# width 8 and height 24: floating at (200, 200)-(500, 500), bars 200 wide and
# 100 high, steps 39 and 38, Chinese texts, auto-hide on.
FIRST_RUN = dict(
    size=88, edge=FLOAT, flags=0x1F, auto_hide=1, always_on_top=0, slide_effect=1,
    slide_time=400, horz_size_inc=39, vert_size_inc=38, vert_dock=200, horz_dock=100,
    float_rect=(200, 200, 500, 500), min_width=60, min_height=62, max_width=SCREEN_W,
    max_height=SCREEN_H, min_vert_dock=45, min_horz_dock=44, max_vert_dock=SCREEN_W // 2,
    max_horz_dock=SCREEN_H // 2, task_entry=2, language=0)


def encode(fields):
    rec = bytearray(88)
    for name, fmt, offset in FIELDS:
        value = fields[name]
        struct.pack_into(fmt, rec, offset, *(value if isinstance(value, tuple) else (value,)))
    return bytes(rec)


def decode(rec):
    out = {}
    for name, fmt, offset in FIELDS:
        value = struct.unpack_from(fmt, rec, offset)
        out[name] = value if len(value) > 1 else value[0]
    return out


def settings(**changes):
    return {**FIRST_RUN, **changes}


def move_to(x, y):
    """Moves the pointer and waits until it is there. xdotool's own wait
    stalls for about 15 s when the pointer is already at the target."""
    loc = dict(kv.split(":") for kv in xdotool("getmouselocation").split() if ":" in kv)
    if (int(loc["x"]), int(loc["y"])) != (x, y):
        xdotool("mousemove", "--sync", x, y)
    time.sleep(0.05)


class MovingScenario(E2ETestCase):
    drag_full_windows = "1"

    def setUp(self):
        super().setUp()
        self.saved_record = reg_query_binary(KEY)
        self.saved_full = self.desktop_value("DragFullWindows")
        self.set_full_drag(self.drag_full_windows)

    def tearDown(self):
        super().tearDown()
        reg_delete(KEY)
        if self.saved_record is not None:
            reg_add_binary(KEY, self.saved_record)
        self.set_full_drag(self.saved_full or "0")

    @staticmethod
    def desktop_value(name):
        res = run(["wine", "reg", "query", DESKTOP, "/v", name], check=False)
        for line in res.stdout.splitlines():
            parts = line.split()
            if parts[:2] == [name, "REG_SZ"]:
                return parts[2] if len(parts) > 2 else ""
        return None

    @staticmethod
    def set_full_drag(value):
        # Read by the program when it starts, so set before each start. A
        # SystemParametersInfo call without SPIF_UPDATEINIFILE (the Win32
        # tests make some) leaves a value in Wine's volatile key that
        # shadows the stored one while the wineserver runs: drop it.
        run(["wine", "reg", "delete", TEMPORARY_DESKTOP, "/v", "DragFullWindows", "/f"], check=False)
        run(["wine", "reg", "add", DESKTOP, "/v", "DragFullWindows", "/d", value, "/f"])

    # ---- the program -------------------------------------------------------

    def start(self, fields, placed):
        """Starts Vonta with a known record (so no first-run notice) and waits
        until its window stands at `placed`."""
        reg_delete(KEY)
        reg_add_binary(KEY, encode(fields))
        self.prog = self.program(build_path("src", "app", "Vonta.exe")).start()
        wait_window("Pellumo1.4")
        self.wait_rect(placed)

    def info(self):
        return window_info("TfrmMain")

    def rect(self):
        return self.info()["rect"]

    def wait_rect(self, expected, timeout=5.0):
        try:
            wait_until(lambda: self.rect() == expected, timeout=timeout,
                       what=f"window rectangle {expected}")
        except AssertionError:
            screenshot(self.id())
            self.assertEqual(self.rect(), expected)

    def help_button(self):
        """Where imgHelp stands in the client area: (13, 0) while the grip bar
        runs along the top (left and right bars), (0, 13) down the left side."""
        c = self.info()["client"]
        statics = [v.split("|") for k, v in winquery("children", "TfrmMain", "-")
                   if k == "child" and v.startswith("Static|")]
        left, top = (int(n) for n in statics[1][1].split(",")[:2])
        return left - c[0], top - c[1]

    def client_point(self, x, y):
        c = self.info()["client"]
        return c[0] + x, c[1] + y

    def grip(self, x, y):
        """Brings the pointer to client (x, y) across the window's left frame,
        as a hand does, and returns that point. The frame sees the mouse
        (WM_NCMOUSEMOVE), which marks an auto-hide bar-to-be as shown: a
        pointer that jumped straight into the client area would let the
        window dock at its hidden place."""
        sx, sy = self.client_point(x, y)
        left = self.rect()[0]
        for px in (left - 6, left + 1):
            move_to(max(px, 0), sy)
        # The drag itself makes the last step.
        return sx, sy

    def touch_left_strip(self):
        """The hidden left bar shows two columns: the mouse on them slides it out."""
        self.assertEqual(self.rect(), (2 - 200, 0, 2, SCREEN_H))
        move_to(1, 300)
        move_to(0, 310)
        self.wait_rect((0, 0, 200, SCREEN_H))

    def quit(self):
        """Exit from the window menu (imgMenu, then the last item); returns
        the fields of the record the program wrote."""
        click_at(*self.client_point(6, 6))
        time.sleep(0.4)
        xdotool("key", "Up")
        xdotool("key", "Return")
        self.assertEqual(self.prog.wait(timeout=15), 0)
        rec = reg_query_binary(KEY)
        self.assertIsNotNone(rec)
        self.assertEqual(len(rec), 88)
        return decode(rec)

    def press_and_move(self, x0, y0, x1, y1, steps=8):
        move_to(x0, y0)
        xdotool("mousedown", 1)
        time.sleep(0.15)
        for i in range(1, steps + 1):
            xdotool("mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(0.06)
        time.sleep(0.3)

    def release(self):
        xdotool("mouseup", 1)

    # ---- scenarios ---------------------------------------------------------

    def test_floating_window_dragged_by_its_grip_docks_at_the_left_edge(self):
        self.start(FIRST_RUN, (200, 200, 500, 500))
        # The grip bar below the two image buttons is the window's own surface.
        self.press_and_move(*self.grip(6, 60), 3, 400)
        if self.drag_full_windows == "1":
            expected = (0, (13, 0))
        else:
            expected = (CAPTION_BITS, (0, 13))
        try:
            # While the button is held the window already proposes the left
            # edge: with full-window dragging its caption goes at once, and
            # the client area that grows with it is laid out for a left bar.
            # A loaded machine may deliver the last moves late: look again.
            seen = []

            def proposal_shown():
                seen.append((self.info()["style"] & CAPTION_BITS, self.help_button()))
                return seen[-1] == expected

            wait_until(proposal_shown, timeout=3.0, interval=0.2, what="the proposed edge's layout")
        except AssertionError:
            self.fail(f"while held: {seen[-1]} instead of {expected}")
        finally:
            self.release()
        # Docked, full height and 200 wide, and out: the pointer crossed the
        # frame on its way, and an active window does not hide.
        self.wait_rect((0, 0, 200, SCREEN_H))
        self.assertEqual(self.info()["style"] & CAPTION_BITS, 0)
        self.assertEqual(self.help_button(), (13, 0))

        # The floating rectangle stays for the next time it floats.
        self.assertEqual(self.quit(), settings(edge=LEFT))

    def test_dragged_to_the_top_docks_there(self):
        # From floating (grip down the left side) and from a left bar (grip
        # along the top); both dock sizes stay as they were.
        for edge, placed, grip in ((FLOAT, (200, 200, 500, 500), (6, 60)),
                                   (LEFT, (2 - 200, 0, 2, SCREEN_H), (100, 6))):
            with self.subTest(edge=edge):
                self.start(settings(edge=edge), placed)
                if edge == LEFT:
                    self.touch_left_strip()
                drag(*self.grip(*grip), SCREEN_W // 2, 3)
                self.wait_rect((0, 0, SCREEN_W, 100))
                self.assertEqual(self.help_button(), (0, 13))

                self.assertEqual(self.quit(), settings(edge=TOP))

    def test_docked_bar_dragged_off_with_ctrl_floats(self):
        # Stored without auto-hide: the start turns it on all the same.
        self.start(settings(edge=LEFT, auto_hide=0), (2 - 200, 0, 2, SCREEN_H))
        self.touch_left_strip()
        # A left bar's grip runs along its top, right of the two images. The
        # cursor ends at the top edge, where a drag without Ctrl would dock.
        drag(*self.grip(100, 6), SCREEN_W // 2, 5, hold_keys=("ctrl",))
        # The old floating size, centred on the cursor, its top at the cursor.
        floated = (SCREEN_W // 2 - 150, 5, SCREEN_W // 2 + 150, 305)
        self.wait_rect(floated)
        self.assertEqual(self.info()["style"] & CAPTION_BITS, CAPTION_BITS)

        self.assertEqual(self.quit(), settings(edge=FLOAT, float_rect=floated))

    def test_left_bar_sized_at_its_inner_side(self):
        # Width 200 dragged to 230: step 1 gives 230 exactly; the program's
        # own step 39 counts from the minimum 45 and snaps to 45 + 5 * 39.
        # Wine's size loop adds each mouse step to the rectangle that
        # WM_SIZING handed back, so steps shorter than half a size step snap
        # back every time: the 39 case moves in one stroke.
        for step, width, strokes in ((1, 230, 8), (39, 240, 1)):
            with self.subTest(step=step):
                self.start(settings(edge=LEFT, horz_size_inc=step), (2 - 200, 0, 2, SCREEN_H))
                self.touch_left_strip()
                client_right = self.info()["client"][2]
                # Only the frame beyond the client area sizes a left bar.
                drag(client_right + 1, 400, client_right + 31, 400, steps=strokes)
                self.wait_rect((0, 0, width, SCREEN_H))

                self.assertEqual(self.quit(),
                                 settings(edge=LEFT, horz_size_inc=step, vert_dock=width))

    def test_floating_window_moved_keeps_its_new_rectangle(self):
        self.start(FIRST_RUN, (200, 200, 500, 500))
        x, y = self.grip(6, 60)
        drag(x, y, x + 150, y + 100)
        self.wait_rect((350, 300, 650, 600))

        self.assertEqual(self.quit(), settings(float_rect=(350, 300, 650, 600)))


class MovingWithoutFullDragScenario(MovingScenario):
    """The same with Wine's default: no full-window dragging."""

    drag_full_windows = "0"


if __name__ == "__main__":
    unittest.main()
