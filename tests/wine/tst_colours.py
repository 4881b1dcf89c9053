#!/usr/bin/python3
"""Under a high-contrast colour set (on_wine.sh --high-contrast: white on black), the answer
field stays yellow with dark text, while the window's background follows the set.

    tst_colours.py BUILD_DIR
"""

from wine_support import (EDIT1, EXERCISE, YELLOW, Program, activate, answer_field_shown, area, build_dir, check,
                          field_ink, key, run, screen, client_rect, settle, wait_for, window)


def main(args):
    program = Program(build_dir(args)).start()
    exercise = window(EXERCISE)
    x, y, _, _ = client_rect(exercise)
    background = screen(x + 8, y + 290, 1, 1).at(0, 0)
    check(max(background) < 40, f"the window's background is {background}, not the set's black")
    activate(exercise)
    key("Return")
    wait_for("the answer field", lambda: answer_field_shown(exercise))
    ink = settle("answer field", lambda: field_ink(exercise))
    check(len(ink) > 20, f"the '?' in the answer field has {len(ink)} dark pixels")
    field = area(exercise, EDIT1)
    # Inside the border, which the set may draw white.
    light = sum(1 for row in field.rows[3:-3] for pixel in row[3:-3] if min(pixel) > 200)
    check(light < 10, f"{light} white pixels in the answer field: the set's text colour on the yellow")
    check(field.count(lambda pixel: pixel == YELLOW) > field.width * field.height // 2, "answer field not yellow")
    key("alt+F4")
    code = program.exit_code()
    check(code == 0, f"exit code {code}")


run(main)
