"""How a save puts info.txt in place, as a person meets it: after a run was
killed between the two renames of a save (no info.txt, the old list under the
backup name and the new one beside it, as tests/infolist/cut_save.sh finds
them), the next start brings the list back and says so, and the next save
leaves nothing behind; and an info.txt that is a symbolic link stays one, its
target taking the new list."""

import os
import tempfile
import time

from test_vonta_keeping_list import dialog_texts, file_of
from test_vonta_lifecycle import message_box
from vonta_app import CHINESE_ENV, SETTINGS_KEY, TITLE_ZH, VontaCase, gbk, record
from vonta_e2e import build_path, reg_add_binary, reg_delete, screenshot, wait_until, wait_window

OLD = [b"support@example.com", gbk("北京市海淀区")]
NEW = OLD + [b"13800138000"]
BROUGHT_BACK = "上次保存被中断，info.txt 不在原处。列表已从该次保存完整写好的副本恢复。"
# A process id no Wine process of this run has.
BACKUP = "~syncthing~info.txt.4242.999.tmp"
NEW_COPY = "~syncthing~info.txt.4242.0.tmp"


class SavingScenario(VontaCase):
    def folder_with(self, files):
        folder = tempfile.mkdtemp(prefix="vonta-e2e-")
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        prog = self.program(build_path("src", "app", "Vonta.exe"), folder=folder,
                            extra_files=[build_path("src", "app", "Vonta.html")])
        return folder, prog

    def start(self, prog):
        reg_delete(SETTINGS_KEY)
        reg_add_binary(SETTINGS_KEY, record())
        self.vonta = prog.start(CHINESE_ENV)

    def wait_listing(self, folder, names):
        """Waits until the folder holds just these files: a save leaves nothing."""
        wait_until(lambda: sorted(os.listdir(folder)) == sorted(names),
                   what=f"only {names} in the folder, not {sorted(os.listdir(folder))}")

    def test_a_save_cut_between_its_renames_is_brought_back(self):
        folder, prog = self.folder_with({BACKUP: file_of(OLD), NEW_COPY: file_of(NEW)})
        self.start(prog)
        box = wait_until(lambda: message_box("Information"), timeout=30, what="the notice")
        self.assertIn(BROUGHT_BACK, "\n".join(dialog_texts("Information")))
        screenshot("saving-brought-back")
        box.focus()
        box.key("Return")
        self.main = wait_window(TITLE_ZH, timeout=30)
        self.wait_painted()
        self.assertEqual(sorted(os.listdir(folder)), sorted(["info.txt", "Vonta.exe", "Vonta.html"]))
        self.assertEqual(self.info_bytes(prog), file_of(NEW))
        self.assertEqual(self.entries(len(NEW)), NEW)
        self.assertEqual(self.save(prog), file_of(NEW))
        # The save is through when its temporary file and the old one's backup are gone.
        self.wait_listing(folder, ["info.txt", "Vonta.exe", "Vonta.html"])

    def test_a_save_through_a_link_keeps_the_link(self):
        elsewhere = tempfile.mkdtemp(prefix="vonta-e2e-target-")
        target = os.path.join(elsewhere, "list.txt")
        with open(target, "wb") as f:
            f.write(file_of(OLD))
        folder, prog = self.folder_with({})
        os.symlink(target, os.path.join(folder, "info.txt"))
        try:
            self.start(prog)
            self.main = wait_window(TITLE_ZH, timeout=30)
            self.wait_painted()
            self.assertEqual(self.entries(len(OLD)), OLD)
            self.click_row(0)
            self.main.key("ctrl+Insert")
            time.sleep(0.3)
            self.main.key("Return")
            time.sleep(0.2)
            # info.txt, a link, has the identity of the file it leads to.
            self.assertEqual(self.save().count(b"\r\n"), len(OLD) + 1)
            # The new content is in place before the save removes the old.
            self.wait_listing(elsewhere, ["list.txt"])
            self.assertTrue(os.path.islink(os.path.join(folder, "info.txt")))
            with open(target, "rb") as f:
                self.assertEqual(f.read().count(b"\r\n"), len(OLD) + 1)
            self.assertEqual(sorted(os.listdir(folder)), sorted(["info.txt", "Vonta.exe", "Vonta.html"]))
        finally:
            for name in os.listdir(elsewhere):
                os.remove(os.path.join(elsewhere, name))
            os.rmdir(elsewhere)
