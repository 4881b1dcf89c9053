#!/usr/bin/python3
"""Both windows' places and outer sizes, their titles, and Start's focus: Enter starts a run.

    tst_window.py BUILD_DIR wm|wine [DPI]

"wm": Openbox draws the frames, and Wine puts the Windows client area where the window's own
frame would leave it, so the X window is the designed outer rectangle less Wine's frame of a
resizable window, as Wine reports it. "wine": Wine draws the frames itself (on_wine.sh
--wine-frames), so the X window is the outer rectangle, whatever frame Wine draws in it. At DPI
(Wine's LogPixels, on_wine.sh --dpi) the windows grow by DPI / 96 and keep their places.
"""

import wine_support
from wine_support import (EXERCISE, LICENCE, LABEL3, Program, activate, answer_field_shown, build_dir, check, click,
                          client_rect, designed_client, designed_outer, key, run, title_of, wait_for, wine_frame,
                          window, windows)


def expected(title, frames, scale):
    return designed_outer(title, scale) if frames == "wine" else designed_client(title, scale)


def check_place(title, frames, dpi):
    shown = client_rect(window(title))
    want = expected(title, frames, dpi / 96)
    # At a scale whose products are not whole, a rounding either way is right.
    tolerance = 0 if dpi == 96 else 1
    check(all(abs(a - b) <= tolerance for a, b in zip(shown, want)),
          f"window {title!r} at {shown}, expected {want} (x, y, width, height; frames drawn by {frames})")


def main(args):
    build = build_dir(args)
    frames = args[1]
    dpi = int(args[2]) if len(args) > 2 else 96
    scale = dpi / 96
    # Where Wine draws the frame, the X window's corner is the frame's, not the client area's.
    if frames == "wine":
        wine_support.client_offset = wine_frame()[:2]
    program = Program(build).start()
    exercise = window(EXERCISE)
    check(windows(EXERCISE) == [exercise], "more than one window titled 'Mirabund'")
    check(title_of(exercise) == EXERCISE, f"title {title_of(exercise)!r}")
    check_place(EXERCISE, frames, dpi)

    click(exercise, round((LABEL3[0] + 12) * scale), round((LABEL3[1] + 6) * scale))
    check_place(LICENCE, frames, dpi)
    check(title_of(window(LICENCE)) == LICENCE, "licence window's title")

    # The focus is Start's from the start: the window manager gives the window the keyboard,
    # and Enter then presses Start.
    activate(exercise)
    key("Return")
    wait_for("answer field after Enter on Start", lambda: answer_field_shown(exercise, scale))

    key("alt+F4")
    code = program.exit_code()
    check(code == 0, f"exit code {code}")


run(main)
