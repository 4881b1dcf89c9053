#!/usr/bin/python3
"""Closing the exercise window ends the program with exit code 0, also where the program has one
processor to itself: ROUNDS times the window is closed by the compositor's request, as a
desktop's close box sends it, and each time the program must end within TIMEOUT seconds.

    tst_closing.py BUILD_DIR

Runs on the display that tests/harness/on_weston.sh provides. On one processor the program's
threads take turns in an order that a busy machine gives them now and then: Qt 6.4's Wayland
client (Debian 12), taken down as the program ended, stopped its event threads so that one waited
for the other for ever, in about one close out of four, and the program lived on without a window.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
import toplevels  # noqa: E402
from waiting import Failure, check, wait_for  # noqa: E402

ROUNDS = 30
TIMEOUT = 20


def close_once(build, round, processor):
    """One round, with a watcher of its own: a program that ends at once leaves its window undestroyed."""
    watcher = toplevels.Watcher(os.environ["WAYLAND_DISPLAY"], f"watched-{round}")
    environment = dict(os.environ, WAYLAND_DISPLAY=f"watched-{round}", QT_QPA_PLATFORM="wayland")
    program = subprocess.Popen([os.path.join(build, "mirabund")], cwd=build, env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               preexec_fn=lambda: os.sched_setaffinity(0, {processor}))
    try:
        # The window has set its extent once it has been drawn, and so Qt has it in full.
        window = wait_for("exercise window", lambda: next(
            (t for t in watcher.shown() if t.title == "Mirabund" and t.geometry),
            None), TIMEOUT)
        window.close()
        try:
            code = program.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {TIMEOUT} s after its window was closed")
        check(code == 0, f"exit code {code} after the window was closed")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def main():
    build = sys.argv[1]
    processor = min(os.sched_getaffinity(0))
    for round in range(1, ROUNDS + 1):
        try:
            close_once(build, round, processor)
        except Failure as failure:
            sys.exit(f"FAIL: round {round} of {ROUNDS}: {failure}")
    print(f"passed: the program ended each of {ROUNDS} times that its window was closed, on one processor")


if __name__ == "__main__":
    main()
