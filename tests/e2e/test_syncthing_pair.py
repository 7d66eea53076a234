"""Proves the Syncthing pair on plain files, without Vonta: a list written in
one folder reaches the other in about a second, a list put in place by a
rename (as editors and sync engines save) travels back, a deleted one is
deleted on the other side; nothing but the list travels, and the pair leaves
no conflict copy."""

import os
import tempfile
import unittest

from syncthing_pair import SyncthingPair, conflict_copies, read, stray_files, wait_for_bytes


class SyncthingPairScenario(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pair = SyncthingPair().start()

    @classmethod
    def tearDownClass(cls):
        cls.pair.stop()

    def test_a_list_written_renamed_and_deleted_on_one_side_reaches_the_other(self):
        a, b = tempfile.mkdtemp(prefix="vonta-sync-a-"), tempfile.mkdtemp(prefix="vonta-sync-b-")
        with open(os.path.join(a, "info.txt"), "wb") as f:
            f.write(b"one\r\n")
        with open(os.path.join(a, "Vonta.exe"), "wb") as f:
            f.write(b"MZ")
        folder = self.pair.share(a, b)
        self.assertEqual(read(os.path.join(b, "info.txt")), b"one\r\n")
        self.assertFalse(os.path.exists(os.path.join(b, "Vonta.exe")), "only the list travels")

        timings = []
        with open(os.path.join(a, "info.txt"), "wb") as f:
            f.write(b"one\r\ntwo\r\n")
        timings.append(wait_for_bytes(os.path.join(b, "info.txt"), b"one\r\ntwo\r\n"))
        self.pair.wait_in_sync(folder)
        temp = os.path.join(b, "info.new")
        with open(temp, "wb") as f:
            f.write(b"three\r\n")
        os.replace(temp, os.path.join(b, "info.txt"))
        timings.append(wait_for_bytes(os.path.join(a, "info.txt"), b"three\r\n"))
        self.pair.wait_in_sync(folder)
        os.remove(os.path.join(a, "info.txt"))
        timings.append(wait_for_bytes(os.path.join(b, "info.txt"), None))
        self.pair.wait_in_sync(folder)
        print(f"\nsyncthing pair: started in {self.pair.start_seconds:.1f} s; a write, a rename and "
              f"a delete reached the other side in {', '.join(f'{t:.2f}' for t in timings)} s")
        self.assertLess(max(timings), 5)
        self.assertEqual(conflict_copies(a, b), [])
        self.assertEqual(stray_files(a, ["Vonta.exe"]), [])
        self.assertEqual(stray_files(b, []), [])
        self.pair.unshare(folder)


if __name__ == "__main__":
    unittest.main()
