"""Settings that cannot be used are mended, as a person meets them: a stored
value of the wrong type or size is reported once, and quitting stores a good
record, so the next start is silent; a record with contradicting dock sizes,
negative sizes, an unknown edge or a floating rectangle far off every monitor
gives a window of the frame's sizes on the screen, and is written back clean."""

import struct

from test_vonta_keeping_list import dialog_texts
from test_vonta_lifecycle import message_box
from vonta_app import KEEP, MAIN_CLASS, SETTINGS_KEY, TITLE_ZH, VontaCase, fields, record
from vonta_e2e import (reg_add_binary, reg_delete, reg_query_binary, run, wait_until, wait_window, window_info,
                       winquery)

INFO = b"alpha\r\nbravo\r\n"
SETTINGS_NOT_READ = "保存的设置无法读取，本次使用默认设置；退出时将保存正确的设置。"


def patched(rec, **ints):
    """The record with some of its 32-bit fields replaced, by offset."""
    out = bytearray(rec)
    for offset, value in ints.items():
        struct.pack_into("<i", out, int(offset[1:]), value)
    return bytes(out)


class KeepingTheSettingsScenario(VontaCase):
    def start_with(self, store, error=None):
        """Stores the settings value with `store`, starts, and checks the error
        box at start (or that none comes)."""
        reg_delete(SETTINGS_KEY)
        store()
        prog = self.start_vonta(info=INFO, settings=KEEP, wait=False)
        if error:
            box = wait_until(lambda: message_box("Vonta"), what="the error box at start")
            text = "\n".join(dialog_texts("Vonta"))
            self.assertIn(error, text)
            self.assertIn(SETTINGS_NOT_READ, text)
            box.focus()
            box.key("Return")
        self.main = wait_window(TITLE_ZH)
        self.wait_painted()
        self.assertIsNone(message_box("Vonta"), "a message at start")
        return prog

    def test_a_value_that_cannot_be_read_is_reported_once_and_replaced(self):
        invalid = "Invalid data type for the settings record of Software\\qelt2000\\Vonta14."
        longer = "The settings record of Software\\qelt2000\\Vonta14 is longer than its buffer."
        cases = [
            ("REG_SZ", lambda: run(["wine", "reg", "add", SETTINGS_KEY, "/ve", "/t", "REG_SZ", "/d", "x", "/f"]),
             invalid),
            ("200 bytes", lambda: reg_add_binary(SETTINGS_KEY, bytes(range(200))), longer),
            ("87 bytes", lambda: reg_add_binary(SETTINGS_KEY, record()[:87]), None),
            ("0 bytes", lambda: run(["wine", "reg", "add", SETTINGS_KEY, "/ve", "/t", "REG_BINARY", "/f"]), None),
        ]
        for what, store, error in cases:
            with self.subTest(what):
                try:
                    prog = self.start_with(store, error)
                    self.assertEqual(self.quit_from_menu(), 0)
                finally:
                    self.vonta.kill()
                rec = reg_query_binary(SETTINGS_KEY)
                self.assertIsNotNone(rec, "no binary record written")
                f = fields(rec)
                # What it ran with: floating at its designed place, the frame's limits.
                self.assertEqual((len(rec), f["size"], f["edge"], f["auto_hide"]), (88, 88, 5, 1))
                self.assertEqual(f["float"], (297, 126, 647, 424))
                self.assertEqual(f["min_dock"], (45, 44))
                self.assertEqual(self.info_bytes(prog), INFO)
        # The next start is silent and keeps the record.
        self.start_with(lambda: reg_add_binary(SETTINGS_KEY, rec))
        self.assertEqual(self.quit_from_menu(), 0)
        self.assertEqual(reg_query_binary(SETTINGS_KEY), rec)

    def test_unusable_sizes_and_places_are_mended_and_written_back_clean(self):
        docked = patched(record(edge=0), o24=-40, o28=-5, o64=0, o72=-1, o68=-10, o76=-20)
        lost = patched(record(edge=77, float_rect=(5000, 5000, 5300, 5400)), o48=60, o56=-1)
        cases = [
            # Docked at the left, auto-hidden: the bar keeps the frame's width.
            ("contradicting dock sizes", docked, lambda r: r[2] - r[0] == 45,
             dict(edge=0, vdock=45, hdock=44, min_dock=(45, 44), max_dock=(512, 384))),
            ("unknown edge, far-off floating window", lost, lambda r: r == (724, 368, 1024, 768),
             dict(edge=5, float=(724, 368, 1024, 768), min=(60, 62), max=(1024, 768))),
        ]
        for what, rec, placed, written in cases:
            with self.subTest(what):
                try:
                    self.start_with(lambda: reg_add_binary(SETTINGS_KEY, rec))
                    rect = wait_until(lambda: (lambda r: r if placed(r) else None)(window_info(MAIN_CLASS)["rect"]),
                                      what="the window placed", timeout=5)
                    self.assertTrue(placed(rect), rect)
                    # A hidden bar's menu is out of reach: closed as the close box does.
                    winquery("post", MAIN_CLASS, "-", 0x10, 0, 0)
                    self.assertEqual(self.vonta.wait(timeout=15), 0)
                finally:
                    self.vonta.kill()
                f = fields(reg_query_binary(SETTINGS_KEY))
                self.assertEqual({k: f[k] for k in written}, written)
