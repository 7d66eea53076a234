"""Measures start-up to the visible window and peak resident memory of Vonta
under Wine, against two programs of ours started the same way in the same run:
the empty window program, and an empty window with the program's platform
set-up (OLE, common controls 6, a tray icon and a virtual list view).

    startup.py BUILD_DIR [--rounds N] [--entries N] [--parts] [--warm-shell]

--parts also starts the platform probe with one part at a time, so each part's
own cost shows. --warm-shell keeps a hidden window of ours open for the whole
run, so Wine's desktop and shell process stays up between the starts, as the
shell does on Windows; without it every start brings the desktop up again.
Every round starts each program once; the figures are medians."""

import argparse
import os
import shutil
import signal
import statistics
import struct
import subprocess
import tempfile
import time

POLL_S = 0.005
TIMEOUT_S = 60


def wine_processes(marker):
    """The processes of our Wine prefix whose command line holds `marker`."""
    prefix = os.environ.get("WINEPREFIX", "")
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                cmdline = f.read().decode(errors="replace")
            with open(f"/proc/{entry}/environ", "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if marker in cmdline and f"WINEPREFIX={prefix}".encode() in environ:
            found.append(int(entry))
    return found


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def visible(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return bool(out.strip())


def end_all(marker, proc):
    """Kills the processes of one start by their ids and waits until they are
    gone: a second Vonta ends at once while another still runs."""
    deadline = time.monotonic() + TIMEOUT_S
    while True:
        pids = wine_processes(marker)
        if not pids:
            break
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if time.monotonic() > deadline:
            raise RuntimeError(f"processes {pids} of {marker} do not end")
        time.sleep(0.05)
    proc.kill()
    proc.wait()


class Program:
    def __init__(self, label, exe, title, args=(), setup=None):
        self.label, self.exe, self.title, self.args, self.setup = label, exe, title, args, setup
        self.times, self.peaks = [], []

    def measure(self):
        folder = tempfile.mkdtemp(prefix="vonta-bench-")
        marker = os.path.basename(folder)
        target = os.path.join(folder, os.path.basename(self.exe))
        shutil.copy2(self.exe, target)
        if self.setup:
            self.setup(folder)
        if visible(self.title):
            raise RuntimeError(f"a window '{self.title}' is already on view")
        t0 = time.monotonic()
        proc = subprocess.Popen(["wine", target, *self.args], cwd=folder,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            while not visible(self.title):
                if time.monotonic() - t0 > TIMEOUT_S:
                    raise RuntimeError(f"{self.label}: no window after {TIMEOUT_S} s")
                time.sleep(POLL_S)
            self.times.append(time.monotonic() - t0)
            time.sleep(1.0)  # let it settle to its working set
            self.peaks.append(max((peak_kib(p) for p in wine_processes(marker)), default=0))
        finally:
            end_all(marker, proc)
            shutil.rmtree(folder, ignore_errors=True)

    def time_ms(self):
        return statistics.median(self.times) * 1000

    def peak_mb(self):
        return statistics.median(self.peaks) / 1024


def floating_record():
    """The settings record of a floating window at (200, 200) 300 x 300."""
    head = struct.pack("<I5B3x", 88, 5, 0x1F, 1, 0, 1)
    ints = struct.pack("<17i", 400, 39, 38, 200, 100, 200, 200, 500, 500, 60, 62, 1024, 768,
                       45, 44, 512, 384)
    return head + ints + struct.pack("<B3xi", 2, 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--entries", type=int, default=10000)
    parser.add_argument("--parts", action="store_true")
    parser.add_argument("--warm-shell", action="store_true")
    opts = parser.parse_args()

    vonta = os.path.join(opts.build, "src", "app", "Vonta.exe")
    empty = os.path.join(opts.build, "tests", "e2e", "programs", "e2e_probe.exe")
    probe = os.path.join(opts.build, "bench", "wine", "bench_startup_probe.exe")
    probe_title = "Vonta start-up probe"
    platform = ["ole", "comctl", "tray", f"list={opts.entries}"]

    def with_list(folder):
        with open(os.path.join(folder, "info.txt"), "wb") as f:
            f.write(b"".join(b"entry %06d someone@example.com\r\n" % i
                             for i in range(opts.entries)))

    # A stored record makes every run a later run (no first-run notice).
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\qelt2000\Vonta14", "/ve", "/t",
                    "REG_BINARY", "/d", floating_record().hex(), "/f"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    baseline = Program("empty window (e2e_probe)", empty, "Vonta e2e probe")
    second = Program("empty window + platform set-up", probe, probe_title, platform)
    app = Program(f"Vonta ({opts.entries:,} entries)", vonta, "Pellumo1.4", setup=with_list)
    programs = [baseline, second, app]
    if opts.parts:
        parts = [Program("probe: window", probe, probe_title)]
        parts += [Program(f"probe: window + {p}", probe, probe_title, [p]) for p in platform]
        programs += parts

    keeper = None
    if opts.warm_shell:
        keeper_dir = tempfile.mkdtemp(prefix="vonta-keeper-")
        keeper_exe = os.path.join(keeper_dir, "keeper.exe")
        shutil.copy2(probe, keeper_exe)
        keeper = subprocess.Popen(["wine", keeper_exe, "hidden"], cwd=keeper_dir,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        time.sleep(3)
    try:
        for r in range(opts.rounds):
            # Each round in another order, so no program always follows the same one.
            for program in programs[r % len(programs):] + programs[:r % len(programs)]:
                program.measure()
    finally:
        if keeper:
            end_all(os.path.basename(keeper_dir), keeper)
            shutil.rmtree(keeper_dir, ignore_errors=True)

    shell = "desktop kept up" if opts.warm_shell else "desktop started by each program"
    print(f"{opts.rounds} rounds, medians, {shell}")
    for p in programs:
        print(f"  {p.label:34} {p.time_ms():6.0f} ms  {p.peak_mb():5.1f} MB   "
              f"(times {', '.join(f'{t * 1000:.0f}' for t in sorted(p.times))})")
    for ref in (baseline, second):
        print(f"Vonta against {ref.label}: start-up ratio {app.time_ms() / ref.time_ms():.2f} "
              f"(goal <= 1.2), memory {app.peak_mb() - ref.peak_mb():+.1f} MB (goal <= +4 MB)")
    if opts.parts:
        window = parts[0]
        print("each part's own cost over the probe's bare window:")
        for p in parts[1:]:
            print(f"  {p.label:34} {p.time_ms() - window.time_ms():+6.0f} ms  "
                  f"{p.peak_mb() - window.peak_mb():+5.1f} MB")


if __name__ == "__main__":
    main()
