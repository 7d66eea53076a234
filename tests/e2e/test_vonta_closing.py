"""Quitting writes info.txt only when that changes its bytes: an unchanged list
in a folder where nothing may be written quits quietly and leaves the file as
it was; a file that is not in the written form (here its last line has no line
end) is written in that form at quitting, though the list was not changed."""

import os
import subprocess

from vonta_app import VontaCase, gbk
from vonta_e2e import find_windows

WRITTEN = b"".join(e + b"\r\n" for e in (b"support@example.com", gbk("北京市海淀区"), b""))


def chattr(flag, *paths):
    subprocess.run(["chattr", flag, *paths], check=True)


class ClosingWithoutWork(VontaCase):
    def test_an_unchanged_list_leaves_a_protected_file_alone(self):
        prog = self.start_vonta(info=WRITTEN)
        info = prog.path("info.txt")
        before = os.stat(info).st_mtime_ns
        # Neither the file nor its folder can be written now.
        chattr("+i", info, prog.folder)
        try:
            self.assertEqual(self.quit_from_menu(), 0)
        finally:
            chattr("-i", prog.folder, info)
        self.assertEqual(find_windows("Vonta"), [], "no question was asked")
        self.assertEqual(self.info_bytes(prog), WRITTEN)
        self.assertEqual(os.stat(info).st_mtime_ns, before)

    def test_a_file_not_in_the_written_form_is_written_at_quitting(self):
        for name, content in [("no final line end", WRITTEN + b"last"),
                              ("lone carriage return", b"a\rb\r\n")]:
            with self.subTest(name):
                prog = self.start_vonta(info=content)
                self.assertEqual(self.quit_from_menu(), 0)
                expected = content.replace(b"\r\n", b"\r").replace(b"\r", b"\r\n")
                if not expected.endswith(b"\r\n"):
                    expected += b"\r\n"
                self.assertEqual(self.info_bytes(prog), expected)
