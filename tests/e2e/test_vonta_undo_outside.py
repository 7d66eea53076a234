"""The list as one document, as a person meets it: Ctrl+Z takes back a delete
of a million entries within a second and a Ctrl+L over unsaved work, undoing
back to the saved list lets the close write nothing, and info.txt written by
another program shows in the list without a key."""

import os
import sys
import time

from test_vonta_keeping_list import dialog_texts
from test_vonta_lifecycle import message_box
from vonta_app import VontaCase, record
from vonta_e2e import screenshot, wait_until, winquery


def file_of(*entries):
    return b"".join(e + b"\r\n" for e in entries)


A, B, C = b"alpha", b"bravo", b"charlie"


def list_rows():
    """The list view's row count, selected count, first visible and focused row."""
    info = dict(winquery("listrows", "TfrmMain", "-"))
    return {k: int(v) for k, v in info.items() if k in ("count", "selected", "top", "focused")}


class UndoAndOutsideScenario(VontaCase):
    def wait_rows(self, count, timeout=5.0, what="the list's rows"):
        return wait_until(lambda: (lambda r: r if r["count"] == count else None)(list_rows()),
                          timeout=timeout, interval=0.05, what=what)

    def test_delete_of_a_million_entries_then_ctrl_z(self):
        n = 1_000_000
        info = b"".join(b"entry %07d of the big list.............\r\n" % i for i in range(n))
        prog = self.start_vonta(info=info, settings=record())
        self.wait_rows(n, timeout=30, what="a million rows")
        self.click_row(0)
        # Shift+Ctrl+End selects everything from the first row; Ctrl+Delete removes it.
        self.main.key("shift+ctrl+End")
        wait_until(lambda: list_rows()["selected"] == n, timeout=30, what="every row selected")
        self.main.key("ctrl+Delete")
        self.wait_rows(0, timeout=30, what="the list emptied")
        start = time.monotonic()
        self.main.key("ctrl+z")
        rows = self.wait_rows(n, timeout=10, what="the list whole again")
        took = time.monotonic() - start
        print(f"Ctrl+Z of deleting {n} entries: the whole list back in {took:.2f} s", file=sys.stderr)
        screenshot("undo-million")
        # The key's way through X and Wine and the poll are part of the figure.
        self.assertLess(took, 1.0, f"Ctrl+Z took {took:.2f} s")
        self.assertEqual(rows["focused"], 0)
        self.assertEqual(self.copy_selected(), b"entry 0000000 of the big list.............")
        # Back as loaded: closing writes nothing.
        before = os.stat(prog.path("info.txt"))
        self.assertEqual(self.quit_from_menu(), 0)
        after = os.stat(prog.path("info.txt"))
        self.assertEqual((before.st_ino, before.st_mtime_ns), (after.st_ino, after.st_mtime_ns))

    def test_ctrl_l_over_an_unsaved_edit_then_ctrl_z(self):
        prog = self.start_vonta(info=file_of(A, B, C))
        self.select(1)
        self.main.key("F2")
        time.sleep(0.3)
        self.main.type("typed")
        self.main.key("Return")
        time.sleep(0.3)
        self.assertEqual(self.copy_selected(), b"typed")
        self.main.key("ctrl+l")
        time.sleep(0.3)
        self.assertEqual(self.entries(3), [A, B, C])
        self.main.key("ctrl+z")
        time.sleep(0.3)
        self.assertEqual(self.entries(3), [A, b"typed", C])
        self.assertEqual(self.info_bytes(), file_of(A, B, C))
        self.main.key("ctrl+y")
        time.sleep(0.3)
        self.assertEqual(self.entries(3), [A, B, C])
        self.main.key("ctrl+shift+z")  # nothing more to redo
        self.main.key("ctrl+z")
        time.sleep(0.3)
        self.assertEqual(self.quit_from_menu(), 0)
        # The undone reload left the edit, and the close saved it.
        self.assertEqual(self.info_bytes(prog), file_of(A, b"typed", C))

    def test_undo_back_to_the_saved_list_closes_without_writing(self):
        prog = self.start_vonta(info=file_of(A, B, C))
        self.select(0)
        self.main.key("ctrl+Delete")
        self.wait_rows(2)
        self.main.key("ctrl+Insert")
        time.sleep(0.3)
        self.main.key("Return")
        self.wait_rows(3)
        self.select(2)
        self.main.key("ctrl+z")
        self.wait_rows(2)
        self.main.key("ctrl+z")
        rows = self.wait_rows(3)
        # The entry that came back is selected and focused.
        self.assertEqual((rows["selected"], rows["focused"]), (1, 0))
        self.assertEqual(self.copy_selected(), A)
        os.utime(prog.path("info.txt"), ns=(1_000_000_000, 1_000_000_000))
        before = os.stat(prog.path("info.txt"))
        self.assertEqual(self.quit_from_menu(), 0)
        after = os.stat(prog.path("info.txt"))
        self.assertEqual((before.st_ino, before.st_mtime_ns), (after.st_ino, after.st_mtime_ns))

    def test_an_outside_write_shows_without_a_key(self):
        entries = [b"entry %02d" % i for i in range(40)]
        prog = self.start_vonta(info=file_of(*entries))
        self.select(5)
        # Another program puts two entries at the top and changes entry 5's neighbour.
        changed = [b"new one", b"new two"] + entries[:6] + [b"changed 06"] + entries[7:]
        tmp = prog.path("info.tmp")
        with open(tmp, "wb") as f:
            f.write(file_of(*changed))
        start = time.monotonic()
        os.replace(tmp, prog.path("info.txt"))  # as editors and sync engines write
        rows = self.wait_rows(42, timeout=3, what="the outside change in the list")
        took = time.monotonic() - start
        print(f"an outside write shown in the list after {took:.2f} s", file=sys.stderr)
        screenshot("outside-write")
        self.assertLess(took, 1.5, f"the change showed after {took:.2f} s")
        # The selection and the focus stayed on the same entry, now two rows lower.
        self.assertEqual((rows["selected"], rows["focused"]), (1, 7))
        self.assertEqual(self.copy_selected(), b"entry 05")
        # Nothing unsaved: closing leaves the other program's file alone.
        self.assertEqual(self.quit_from_menu(), 0)
        self.assertEqual(self.info_bytes(prog), file_of(*changed))

    def answer(self, key, *contains):
        box = wait_until(lambda: message_box("Vonta"), what="a message box")
        text = "\n".join(dialog_texts("Vonta"))
        for part in contains:
            self.assertIn(part, text)
        box.focus()
        box.key(key)
        wait_until(lambda: message_box("Vonta") is None, what="the message box to close")

    def test_a_file_a_save_would_damage_is_not_written_unasked(self):
        utf16 = "alpha\r\nbravo\r\n".encode("utf-16")
        lf = b"alpha\nbravo\n" * 30  # one line of 360 bytes: cut at 255
        for name, info in (("UTF-16", utf16), ("LF line ends", lf)):
            with self.subTest(name):
                prog = self.start_vonta(info=info)
                # The first Ctrl+S asks; no keeps every byte.
                self.click_row(0)
                self.main.key("ctrl+s")
                self.answer("n", "替换 info.txt 吗？")
                self.assertEqual(self.info_bytes(prog), info)
                # Closing with no change asks as well; no quits and keeps the file.
                self.open_window_menu()
                self.main.key("Up")
                self.main.key("Return")
                self.answer("n", "退出前替换 info.txt 吗？")
                self.assertEqual(self.vonta.wait(timeout=15), 0)
                self.assertEqual(self.info_bytes(prog), info)
