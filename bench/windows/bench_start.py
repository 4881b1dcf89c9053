#!/usr/bin/python3
"""Mirabund.exe's start under Wine against the yardstick's: wall time from just before the program
is started until the X server maps its window, told by the server's own MapNotify event
(map_watch, which waits for events and asks nothing meanwhile). The yardstick is a bare Win32
window with the same nine controls and manifest, and beside it the same window without controls.
The three start in turns whose order rotates; the medians of each turn's ratios are judged.
Then a long paste into the licence text (PASTE_PROBE.exe): the longest the program leaves a
question unanswered meanwhile, against a second. Also the program file's size.

    bench_start.py BUILD_DIR BARE_WINDOW.exe MAP_WATCH PASTE_PROBE.exe [TURNS]

Runs inside tests/harness/on_wine.sh. Wine's server is kept running throughout, so that none of
the programs pays for starting it.
"""

import os
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "wine"))
from wine_support import EXERCISE, Failure, Program, activate, key  # noqa: E402

LIMIT = 1.10
# The longest the program may leave a question unanswered while a long paste goes in, in seconds.
ANSWER_LIMIT = 1.0
# Megabytes pasted and their shape: in lines, as a text is copied, and as one line, which the
# licence text wraps.
PASTES = [(10, "lines"), (1, "line")]


class MapWatch:
    """The X server's map events as map_watch tells them, a line each: seconds, window, title."""

    def __init__(self, program):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.pending = b""
        if self.line(20) != "ready":
            raise Failure("map_watch did not start")

    def line(self, timeout):
        """The next line told, or None when none comes within timeout seconds."""
        deadline = time.monotonic() + timeout
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                return None
            told = os.read(self.process.stdout.fileno(), 4096)
            if not told:
                return None
            self.pending += told
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode()

    def mapped(self, title, timeout=20):
        """When the next window titled title was mapped, and which it is."""
        deadline = time.monotonic() + timeout
        while (line := self.line(deadline - time.monotonic())) is not None:
            seconds, window, told = (line.split(" ", 2) + [""])[:3]
            if told == title:
                return float(seconds), int(window)
        raise Failure(f"no window {title!r} mapped within {timeout} s")

    def close(self):
        self.process.stdin.close()
        self.process.wait(10)


def time_to_window(watch, command, folder, title):
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped, window = watch.mapped(title)
    activate(window)
    key("alt+F4")
    process.wait(20)
    return mapped - start


def summary(name, times):
    return (f"{name}: median {statistics.median(times) * 1000:.0f} ms "
            f"(min {min(times) * 1000:.0f}, max {max(times) * 1000:.0f})")


def pastes(watch, program, probe):
    """PASS or FAIL lines for the pastes into a running Mirabund.exe's licence text."""
    process = subprocess.Popen(["wine", program.exe], cwd=program.folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    window = watch.mapped(EXERCISE)[1]
    verdicts = []
    for megabytes, shape in PASTES:
        told = subprocess.run(["wine", probe, str(megabytes), shape], capture_output=True, text=True,
                              timeout=300).stdout.split()
        longest, whole = float(told[0]), told[1]
        verdict = "PASS" if longest <= ANSWER_LIMIT and whole != "incomplete" else "FAIL"
        verdicts.append(f"{verdict}  licence text, {megabytes} MB pasted as {shape}: longest unanswered "
                        f"{longest:.3f} s, all of it in after {whole} s, limit {ANSWER_LIMIT} s")
    activate(window)
    key("alt+F4")
    process.wait(20)
    return verdicts


def main():
    build, bare, map_watch, probe = sys.argv[1:5]
    turns = int(sys.argv[5]) if len(sys.argv) > 5 else 15
    program = Program(build)
    subprocess.run(["wineserver", "-p"], check=True)
    watch = MapWatch(map_watch)
    starts = {
        "Mirabund.exe": lambda: time_to_window(watch, ["wine", program.exe], program.folder, EXERCISE),
        "nine controls": lambda: time_to_window(watch, ["wine", bare], program.folder, "Bare"),
        "empty window": lambda: time_to_window(watch, ["wine", bare, "empty"], program.folder, "Bare"),
    }
    names = list(starts)
    for name in names:
        starts[name]()
    times = {name: [] for name in names}
    for turn in range(turns):
        for name in names[turn % 3:] + names[:turn % 3]:
            times[name].append(starts[name]())
    paste_verdicts = pastes(watch, program, probe)
    watch.close()
    print("; ".join(summary(name, times[name]) for name in names) + f"; {turns} turns")
    ratio = statistics.median(a / b for a, b in zip(times["Mirabund.exe"], times["nine controls"]))
    to_empty = statistics.median(a / b for a, b in zip(times["Mirabund.exe"], times["empty window"]))
    size = os.path.getsize(os.path.join(build, "Mirabund.exe"))
    verdict = "PASS" if ratio <= LIMIT else "FAIL"
    print(f"{verdict}  start under Wine, to the map event: {ratio:.3f} x the nine-control window's, "
          f"limit {LIMIT} x")
    print(f"INFO  start under Wine, to the map event: {to_empty:.3f} x the empty window's")
    print(f"INFO  Mirabund.exe: {size} bytes ({size / 1024 / 1024:.2f} MiB)")
    print("\n".join(paste_verdicts))
    subprocess.run(["wineserver", "-k"])
    sys.exit(verdict != "PASS" or any(line.startswith("FAIL") for line in paste_verdicts))


main()
