#!/usr/bin/python3
"""The licence window: several clicks on the copyright line open one window; "Schließen" hides
it; text typed into it is there when it opens again; Alt+F4 on the exercise window ends the
program with code 0 while the licence window is open.

    tst_licence.py BUILD_DIR
"""

import subprocess

from wine_support import (EXERCISE, LABEL3, LICENCE, Program, activate, area, build_dir, check, click, client_rect,
                          key, run, settle, type_text, wait_for, window, windows)

BTCLOSE = (328, 248, 75, 25)
# The client size that the licence window's controls fill.
CONTROLS = (403, 273)
TYPED = "Hallo Welt"


def memo_text(licence):
    """The licence text, copied from its field as a user copies it (Ctrl+A, Ctrl+C)."""
    subprocess.run(["xsel", "--clear", "--clipboard"], check=False)
    activate(licence)
    key("ctrl+a", "ctrl+c")
    return wait_for("licence text in the clipboard", lambda: subprocess.run(
        ["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True).stdout, 10)


def fit_controls(licence):
    """Where Wine's frame leaves the licence window less room than its controls need (Wine 10's
    title bar is 7 pixels higher than Wine 8's), the window shows scroll bars, and the lower one
    covers "Schließen"; the window is then made as large as its controls, as a user drags its
    frame."""
    _, _, width, height = client_rect(licence)
    if width >= CONTROLS[0] and height >= CONTROLS[1]:
        return
    subprocess.run(["xdotool", "windowsize", str(licence), str(max(width, CONTROLS[0])),
                    str(max(height, CONTROLS[1]))], check=True)
    wait_for("licence window as large as its controls",
             lambda: all(a >= b for a, b in zip(client_rect(licence)[2:], CONTROLS)))
    settle("'Schließen'", lambda: area(licence, BTCLOSE).rows)


def main(args):
    program = Program(build_dir(args)).start()
    exercise = window(EXERCISE)
    for _ in range(3):
        click(exercise, LABEL3[0] + 12, LABEL3[1] + 6)
    licence = window(LICENCE)
    # Give a fourth window time to come where one would: the first has long been up.
    click(exercise, LABEL3[0] + 12, LABEL3[1] + 6)
    wait_for("licence window in front again", lambda: windows(LICENCE) and activate(licence) is None)
    check(len(windows(LICENCE)) == 1, f"{len(windows(LICENCE))} licence windows after four clicks")

    # The licence text has the focus when the window opens.
    type_text(TYPED)
    before = memo_text(licence)
    check(before.startswith(TYPED + "Lizenz") or before.startswith("Lizenz"),
          f"licence text begins {before[:40]!r}")
    check(TYPED in before, "typed text missing from the licence text")

    fit_controls(licence)
    click(licence, BTCLOSE[0] + 37, BTCLOSE[1] + 12)
    wait_for("licence window hidden after 'Schließen'", lambda: not windows(LICENCE))
    check(windows(EXERCISE) == [exercise], "the exercise window went with the licence window")
    click(exercise, LABEL3[0] + 12, LABEL3[1] + 6)
    licence = window(LICENCE)
    after = memo_text(licence)
    check(after == before, f"licence text changed on reopening: {after[:60]!r}")

    activate(exercise)
    key("alt+F4")
    code = program.exit_code()
    check(code == 0, f"exit code {code} after Alt+F4 with the licence window open")
    check(not windows(LICENCE), "licence window outlived the program")


run(main)
