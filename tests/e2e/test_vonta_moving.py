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
every scenario runs once with each value."""

import struct
import time
import unittest

from vonta_e2e import (E2ETestCase, build_path, click_at, drag, reg_add_binary, reg_delete,
                       reg_query_binary, run, screenshot, wait_until, wait_window, window_info,
                       xdotool)

KEY = r"HKCU\Software\qelt2000\Vonta14"
DESKTOP = r"HKCU\Control Panel\Desktop"
SCREEN_W, SCREEN_H = 1024, 768
CAPTION_BITS = 0x00C80000  # WS_CAPTION | WS_SYSMENU: present only while floating

# Offsets of the 88-byte settings record.
EDGE, AUTOHIDE = 4, 6
HORZ_SIZE_INC, VERT_DOCK, HORZ_DOCK, FLOAT_RECT = 16, 24, 28, 32
LEFT, TOP, FLOAT = 0, 1, 5


def first_run_record():
    """What the program stores after a first run on a 1024 x 768 screen with
    frame width 8 and height 24: floating at (200, 200)-(500, 500), bars 200
    wide and 100 high, steps 39 and 38, Chinese texts."""
    rec = bytearray(88)
    struct.pack_into("<I5B", rec, 0, 88, FLOAT, 0x1F, 1, 0, 1)
    struct.pack_into("<17i", rec, 12, 400, 39, 38, 200, 100, 200, 200, 500, 500, 60, 62,
                     SCREEN_W, SCREEN_H, 45, 44, SCREEN_W // 2, SCREEN_H // 2)
    rec[80] = 2  # abtFloatDependent
    return rec


def record_with(edge=FLOAT, horz_size_inc=39):
    rec = first_run_record()
    rec[EDGE] = edge
    struct.pack_into("<i", rec, HORZ_SIZE_INC, horz_size_inc)
    return bytes(rec)


def move_to(x, y):
    """Moves the pointer and waits until it is there. xdotool's own wait
    stalls for about 15 s when the pointer is already at the target."""
    loc = dict(kv.split(":") for kv in xdotool("getmouselocation").split() if ":" in kv)
    if (int(loc["x"]), int(loc["y"])) != (x, y):
        xdotool("mousemove", "--sync", x, y)
    time.sleep(0.05)


def i32(rec, offset):
    return struct.unpack_from("<i", rec, offset)[0]


def float_rect(rec):
    return struct.unpack_from("<4i", rec, FLOAT_RECT)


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
        # Read by the program when it starts, so set before each start.
        run(["wine", "reg", "add", DESKTOP, "/v", "DragFullWindows", "/d", value, "/f"])

    # ---- the program -------------------------------------------------------

    def start(self, record, placed):
        """Starts Vonta with a known record (so no first-run notice) and waits
        until its window stands at `placed`."""
        reg_delete(KEY)
        reg_add_binary(KEY, record)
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
        the record the program wrote."""
        click_at(*self.client_point(6, 6))
        time.sleep(0.4)
        xdotool("key", "Up")
        xdotool("key", "Return")
        self.assertEqual(self.prog.wait(timeout=15), 0)
        rec = reg_query_binary(KEY)
        self.assertIsNotNone(rec)
        self.assertEqual(len(rec), 88)
        self.assertEqual(rec[AUTOHIDE], 1, "auto-hide is forced on at every start")
        return rec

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
        self.start(record_with(FLOAT), (200, 200, 500, 500))
        # The grip bar below the two image buttons is the window's own surface.
        self.press_and_move(*self.grip(6, 60), 3, 400)
        # While the button is held the window already proposes the left edge:
        # with full-window dragging its caption goes at once.
        style = self.info()["style"]
        if self.drag_full_windows == "1":
            self.assertEqual(style & CAPTION_BITS, 0)
        else:
            self.assertEqual(style & CAPTION_BITS, CAPTION_BITS)
        self.release()
        # Docked and slid out (the window is active): full height, 200 wide.
        self.wait_rect((0, 0, 200, SCREEN_H))
        self.assertEqual(self.info()["style"] & CAPTION_BITS, 0)

        rec = self.quit()
        self.assertEqual(rec[EDGE], LEFT)
        self.assertEqual(i32(rec, VERT_DOCK), 200)
        self.assertEqual(float_rect(rec), (200, 200, 500, 500))

    def test_floating_window_dragged_to_the_top_docks_there(self):
        self.start(record_with(FLOAT), (200, 200, 500, 500))
        drag(*self.grip(6, 60), SCREEN_W // 2, 3)
        self.wait_rect((0, 0, SCREEN_W, 100))

        rec = self.quit()
        self.assertEqual(rec[EDGE], TOP)
        self.assertEqual(i32(rec, HORZ_DOCK), 100)
        self.assertEqual(float_rect(rec), (200, 200, 500, 500))

    def test_docked_bar_dragged_off_with_ctrl_floats(self):
        self.start(record_with(LEFT), (2 - 200, 0, 2, SCREEN_H))
        self.touch_left_strip()
        # A left bar's grip runs along its top, right of the two images. The
        # cursor ends at the top edge, where a drag without Ctrl would dock.
        drag(*self.grip(100, 6), SCREEN_W // 2, 5, hold_keys=("ctrl",))
        # The old floating size, centred on the cursor, its top at the cursor.
        floated = (SCREEN_W // 2 - 150, 5, SCREEN_W // 2 + 150, 305)
        self.wait_rect(floated)
        self.assertEqual(self.info()["style"] & CAPTION_BITS, CAPTION_BITS)

        rec = self.quit()
        self.assertEqual(rec[EDGE], FLOAT)
        self.assertEqual(float_rect(rec), floated)
        self.assertEqual(i32(rec, VERT_DOCK), 200)

    def test_left_bar_sized_at_its_inner_side(self):
        # Width 200 dragged to 230: step 1 gives 230 exactly; the program's
        # own step 39 counts from the minimum 45 and snaps to 45 + 5 * 39.
        # Wine's size loop adds each mouse step to the rectangle that
        # WM_SIZING handed back, so steps shorter than half a size step snap
        # back every time: the 39 case moves in one stroke.
        for step, width, strokes in ((1, 230, 8), (39, 240, 1)):
            with self.subTest(step=step):
                self.start(record_with(LEFT, horz_size_inc=step), (2 - 200, 0, 2, SCREEN_H))
                self.touch_left_strip()
                client_right = self.info()["client"][2]
                # Only the frame beyond the client area sizes a left bar.
                drag(client_right + 1, 400, client_right + 31, 400, steps=strokes)
                self.wait_rect((0, 0, width, SCREEN_H))

                rec = self.quit()
                self.assertEqual(rec[EDGE], LEFT)
                self.assertEqual(i32(rec, VERT_DOCK), width)
                self.assertEqual(i32(rec, HORZ_SIZE_INC), step)

    def test_floating_window_moved_keeps_its_new_rectangle(self):
        self.start(record_with(FLOAT), (200, 200, 500, 500))
        x, y = self.grip(6, 60)
        drag(x, y, x + 150, y + 100)
        self.wait_rect((350, 300, 650, 600))

        rec = self.quit()
        self.assertEqual(rec[EDGE], FLOAT)
        self.assertEqual(float_rect(rec), (350, 300, 650, 600))


class MovingWithoutFullDragScenario(MovingScenario):
    """The same with Wine's default: no full-window dragging."""

    drag_full_windows = "0"


if __name__ == "__main__":
    unittest.main()
