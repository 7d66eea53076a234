"""Measures start-up to the visible window and peak resident memory of a
Windows program under Wine, against a baseline program, in the same run."""

import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

ROUNDS = 5


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def windows_pid(exe_name):
    out = subprocess.run(["pgrep", "-f", exe_name], stdout=subprocess.PIPE, text=True).stdout.split()
    return int(out[-1]) if out else None


def measure(exe, title, folder_setup):
    folder = tempfile.mkdtemp(prefix="vonta-bench-")
    target = os.path.join(folder, os.path.basename(exe))
    shutil.copy2(exe, target)
    folder_setup(folder)
    t0 = time.monotonic()
    proc = subprocess.Popen(["wine", target], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", title],
                   stdout=subprocess.DEVNULL, timeout=60)
    elapsed = time.monotonic() - t0
    time.sleep(1.0)  # let it settle to its working set
    pid = windows_pid(os.path.basename(exe))
    peak = peak_kib(pid) if pid else 0
    proc.kill()
    proc.wait()
    shutil.rmtree(folder, ignore_errors=True)
    return elapsed, peak


def floating_record():
    """The settings record of a floating window at (200, 200) 300 x 300."""
    head = struct.pack("<I5B3x", 88, 5, 0x1F, 1, 0, 1)
    ints = struct.pack("<17i", 400, 39, 38, 200, 100, 200, 200, 500, 500, 60, 62, 1024, 768,
                       45, 44, 512, 384)
    return head + ints + struct.pack("<B3xi", 2, 0)


def main():
    build = sys.argv[1]
    vonta = os.path.join(build, "src", "app", "Vonta.exe")
    baseline = os.path.join(build, "tests", "e2e", "programs", "e2e_probe.exe")

    def with_list(folder):
        with open(os.path.join(folder, "info.txt"), "wb") as f:
            f.write(b"".join(b"entry %06d someone@example.com\r\n" % i for i in range(10000)))

    # A stored record makes every run a later run (no first-run notice).
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\qelt2000\Vonta14", "/ve", "/t",
                    "REG_BINARY", "/d", floating_record().hex(), "/f"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    base_t, base_m, app_t, app_m = [], [], [], []
    for _ in range(ROUNDS):
        t, m = measure(baseline, "Vonta e2e probe", lambda f: None)
        base_t.append(t)
        base_m.append(m)
        t, m = measure(vonta, "Pellumo1.4", with_list)
        app_t.append(t)
        app_m.append(m)
    bt, at = statistics.median(base_t), statistics.median(app_t)
    bm, am = max(base_m), max(app_m)
    print(f"start-up to visible window: baseline {bt * 1000:.0f} ms, Vonta (10,000 entries) "
          f"{at * 1000:.0f} ms, ratio {at / bt:.2f} (goal <= 1.2)")
    print(f"peak memory: baseline {bm / 1024:.1f} MB, Vonta {am / 1024:.1f} MB, "
          f"difference {(am - bm) / 1024:.1f} MB (goal <= 4 MB)")


if __name__ == "__main__":
    main()
