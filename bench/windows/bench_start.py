#!/usr/bin/python3
"""Mirabund.exe's start under Wine against a bare Win32 window's: wall time from starting the
program to its window being mapped on the X server, both observed alike, in pairs whose order
alternates; the median of the pairs' ratios against the limit. Also the program file's size.

    bench_start.py BUILD_DIR BARE_WINDOW.exe [RUNS]

Runs inside tests/harness/on_wine.sh. Wine's server is kept running throughout, so that neither
program pays for starting it.
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "wine"))
from wine_support import EXERCISE, Program, activate, key, wait_for, windows  # noqa: E402

LIMIT = 1.15


def time_to_window(command, folder, title):
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = wait_for(f"window {title!r}", lambda: windows(title), interval=0.002)
    seconds = time.monotonic() - start
    activate(shown[0])
    key("alt+F4")
    process.wait(20)
    return seconds


def main():
    build, bare = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    program = Program(build)
    subprocess.run(["wineserver", "-p"], check=True)
    mirabund = lambda: time_to_window(["wine", program.exe], program.folder, EXERCISE)  # noqa: E731
    yardstick = lambda: time_to_window(["wine", bare], program.folder, "Bare")  # noqa: E731
    mirabund(), yardstick()
    times, bare_times, ratios = [], [], []
    for run in range(runs):
        if run % 2:
            b, a = yardstick(), mirabund()
        else:
            a, b = mirabund(), yardstick()
        times.append(a)
        bare_times.append(b)
        ratios.append(a / b)
    ratio = statistics.median(ratios)
    print(f"Mirabund.exe to its window: median {statistics.median(times) * 1000:.0f} ms "
          f"(min {min(times) * 1000:.0f}, max {max(times) * 1000:.0f}); bare window: median "
          f"{statistics.median(bare_times) * 1000:.0f} ms (min {min(bare_times) * 1000:.0f}, "
          f"max {max(bare_times) * 1000:.0f}); {runs} pairs")
    size = os.path.getsize(os.path.join(build, "Mirabund.exe"))
    verdict = "PASS" if ratio <= LIMIT else "FAIL"
    print(f"{verdict}  start under Wine: {ratio:.3f} x the bare window's, limit {LIMIT} x")
    print(f"INFO  Mirabund.exe: {size} bytes ({size / 1024 / 1024:.2f} MiB)")
    subprocess.run(["wineserver", "-k"])
    sys.exit(verdict != "PASS")


main()
