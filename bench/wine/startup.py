"""Measures start-up to the visible window, peak resident memory and close to
exit of Vonta under Wine, against programs of ours started the same way in the
same run: the empty window program, and an empty window with the program's
platform set-up (OLE, common controls 6, a tray icon and a virtual list view);
and Vonta with a million entries against Vonta with none.

    startup.py BUILD_DIR [--rounds N] [--entries N] [--large N] [--parts]
                         [--cold-shell]

A hidden window of ours stays open for the whole run, so Wine's desktop and
shell process is up at every start, as the shell is on Windows. (Without it,
--cold-shell, the desktop process outlives each program by about a second, so
whether a start finds it up depends on how soon it follows the last one.)
Closing is a real close: a click on the window's close box; the time runs
from the click to the program's end. --parts also starts
the platform probe with one part at a time, so each part's own cost shows.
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


def close_by_click(title):
    """Closes the window as a user does, a click on its close box; the moment
    of the click."""
    geometry = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title,
                               "getwindowgeometry", "--shell"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout
    g = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    right, top = int(g["X"]) + int(g["WIDTH"]), int(g["Y"])
    subprocess.run(["xdotool", "mousemove", str(right - 13), str(top + 11)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TIMEOUT_S)
    time.sleep(0.3)
    sent = time.monotonic()
    subprocess.run(["xdotool", "click", "1"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=TIMEOUT_S)
    return sent


class Program:
    def __init__(self, label, exe, title, args=(), setup=None, close=False):
        self.label, self.exe, self.title, self.args, self.setup = label, exe, title, args, setup
        self.close = close
        self.times, self.peaks, self.closes = [], [], []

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
            if self.close:
                sent = close_by_click(self.title)
                proc.wait(timeout=TIMEOUT_S)
                self.closes.append(time.monotonic() - sent)
        finally:
            end_all(marker, proc)
            shutil.rmtree(folder, ignore_errors=True)

    def time_ms(self):
        return statistics.median(self.times) * 1000

    def peak_mb(self):
        return statistics.median(self.peaks) / 1024

    def close_ms(self):
        return statistics.median(self.closes) * 1000 if self.closes else float("nan")


def floating_record():
    """The settings record of a floating window at (200, 200) 300 x 300."""
    head = struct.pack("<I5B3x", 88, 5, 0x1F, 1, 0, 1)
    ints = struct.pack("<17i", 400, 39, 38, 200, 100, 200, 200, 500, 500, 60, 62, 1024, 768,
                       45, 44, 512, 384)
    return head + ints + struct.pack("<B3xi", 2, 0)


def entries_file(count):
    """Writes info.txt of `count` entries into a folder, already in the
    written form, so an unchanged list needs no writing at closing."""
    def setup(folder):
        with open(os.path.join(folder, "info.txt"), "wb") as f:
            f.write(b"".join(b"entry %06d someone@example.com\r\n" % i for i in range(count)))
    return setup


def verdict(ratio, goal):
    return f"{ratio:.2f} (goal <= {goal}) {'ok' if ratio <= goal else 'MISSED'}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=12)
    parser.add_argument("--entries", type=int, default=10000)
    parser.add_argument("--large", type=int, default=1000000)
    parser.add_argument("--parts", action="store_true")
    parser.add_argument("--cold-shell", action="store_true")
    opts = parser.parse_args()

    vonta = os.path.join(opts.build, "src", "app", "Vonta.exe")
    empty = os.path.join(opts.build, "tests", "e2e", "programs", "e2e_probe.exe")
    probe = os.path.join(opts.build, "bench", "wine", "bench_startup_probe.exe")
    probe_title = "Vonta start-up probe"
    platform = ["ole", "comctl", "tray", f"list={opts.entries}"]

    # A stored record makes every run a later run (no first-run notice).
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\qelt2000\Vonta14", "/ve", "/t",
                    "REG_BINARY", "/d", floating_record().hex(), "/f"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    baseline = Program("empty window (e2e_probe)", empty, "Vonta e2e probe", close=True)
    second = Program("empty window + platform set-up", probe, probe_title, platform)
    app = Program(f"Vonta ({opts.entries:,} entries)", vonta, "Pellumo1.4",
                  setup=entries_file(opts.entries))
    none = Program("Vonta (no entries)", vonta, "Pellumo1.4", setup=entries_file(0))
    large = Program(f"Vonta ({opts.large:,} entries)", vonta, "Pellumo1.4",
                    setup=entries_file(opts.large), close=True)
    programs = [baseline, second, app, none, large]
    if opts.parts:
        parts = [Program("probe: window", probe, probe_title)]
        parts += [Program(f"probe: window + {p}", probe, probe_title, [p]) for p in platform]
        programs += parts

    keeper = None
    if not opts.cold_shell:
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

    shell = ("Wine's desktop process up for the whole run" if not opts.cold_shell else
             "no keeper: Wine's desktop process up or not, as the last program left it")
    print(f"{opts.rounds} rounds, medians, {shell}")
    for p in programs:
        close = f"  close {p.close_ms():5.0f} ms" if p.closes else ""
        print(f"  {p.label:34} {p.time_ms():6.0f} ms  {p.peak_mb():5.1f} MB{close}   "
              f"(times {', '.join(f'{t * 1000:.0f}' for t in sorted(p.times))})")
    print(f"start-up, Vonta ({opts.entries:,}) / empty window: "
          f"{verdict(app.time_ms() / baseline.time_ms(), 1.25)}; memory "
          f"{app.peak_mb() - baseline.peak_mb():+.1f} MB (goal <= +3 MB) "
          f"{'ok' if app.peak_mb() - baseline.peak_mb() <= 3 else 'MISSED'}")
    print(f"start-up, Vonta ({opts.entries:,}) / empty window + platform set-up: "
          f"{app.time_ms() / second.time_ms():.2f}; memory "
          f"{app.peak_mb() - second.peak_mb():+.1f} MB (for the parts' share)")
    print(f"start-up, Vonta ({opts.large:,}) / Vonta (none): "
          f"{verdict(large.time_ms() / none.time_ms(), 1.3)}")
    print(f"close to exit, unchanged Vonta ({opts.large:,}) / empty window: "
          f"{verdict(large.close_ms() / baseline.close_ms(), 2)}")
    if opts.parts:
        window = parts[0]
        print("each part's own cost over the probe's bare window:")
        for p in parts[1:]:
            print(f"  {p.label:34} {p.time_ms() - window.time_ms():+6.0f} ms  "
                  f"{p.peak_mb() - window.peak_mb():+5.1f} MB")


if __name__ == "__main__":
    main()
