#!/usr/bin/python3
"""Start-up without the pictures: exactly one error box, before the exercise window shows,
captioned from the program file's name, with the file's path and the system's reason; after
OK the exercise window opens with Start focused, so that Enter begins a run. A program file named "MIRA.BUND.EXE" gives the caption "Mira".
With the pictures in a folder whose path has umlauts, no box comes and the start picture shows.

    tst_error_box.py BUILD_DIR missing|umlauts

Wine's "msgbox" debug channel gives each message box's text as the program passed it.
"""

import os
import re
import subprocess

from wine_support import (EXERCISE, IMAGE1, Program, activate, area, build_dir, check, is_exercise_window, key,
                          run, settle, title_of, wait_for, window, windows)


def box_texts(program):
    """The texts of the message boxes shown so far, decoded from Wine's debug notation."""
    texts = re.findall(r'trace:msgbox:MSGBOX_OnInit L"(.*)"$', program.log_text(), re.M)
    escapes = {"\\": "\\", '"': '"', "n": "\n", "r": "\r", "t": "\t"}
    return [re.sub(r'\\(\\|"|n|r|t|[0-9a-fA-F]{4})',
                   lambda m: escapes.get(m.group(1)) or chr(int(m.group(1), 16)), text) for text in texts]


def windows_path(folder):
    return subprocess.run(["winepath", "-w", folder], capture_output=True, text=True, check=True).stdout.strip()


def start_without_pictures(build, name, caption):
    program = Program(build, os.path.join(os.environ["HOME"], "start-" + name), pictures=False)
    os.rename(program.exe, os.path.join(program.folder, name))
    program.exe = os.path.join(program.folder, name)
    program.start(debug="-all,+msgbox")
    box = window(caption)
    check(not is_exercise_window(box), "the exercise window showed before the error box")
    check(len(windows(caption)) == 1 and (caption == EXERCISE or not windows(EXERCISE)),
          "a second window beside the error box")
    texts = wait_for("the box's text in Wine's log", lambda: box_texts(program), 5)
    path = windows_path(program.folder) + "\\bilder\\bild_start_mirabund.bmp"
    text = texts[0]
    check(text.startswith(f"Datei {path} kann nicht geöffnet werden. ") and text.endswith(".")
          and len(text) > len(f"Datei {path} kann nicht geöffnet werden. ") + 1,
          f"error box text {text!r}, expected 'Datei {path} kann nicht geöffnet werden. <reason>.'")
    check(title_of(box) == caption, f"error box captioned {title_of(box)!r}")
    activate(box)
    key("Return")
    exercise = wait_for("exercise window after OK",
                        lambda: [w for w in windows(EXERCISE) if is_exercise_window(w)])[0]
    settle("exercise window", lambda: area(exercise, IMAGE1).rows)
    check(len(box_texts(program)) == 1, f"{len(box_texts(program))} error boxes")
    check(windows(EXERCISE) == [exercise], "another window titled 'Mirabund' beside the exercise window")
    start_by_enter(program, exercise, caption)
    return program, exercise


def error_boxes(caption):
    return [w for w in windows(caption) if not is_exercise_window(w)]


def start_by_enter(program, exercise, caption):
    """Enter on the exercise window presses Start, which has the focus after the start-up box: the
    run's first picture is missing too, so its box shows; after its OK the run goes on."""
    activate(exercise)
    key("Return")
    texts = wait_for("box of the run's first picture", lambda: box_texts(program)[1:], 10)
    check(re.search(r"\\fzb_\d\d_blau\.bmp kann nicht geöffnet werden\. ", texts[0]),
          f"Enter after the start-up box gave {texts[0]!r}, not the box of a question's picture")
    box = wait_for("second error box", lambda: error_boxes(caption))[0]
    activate(box)
    key("Return")
    wait_for("closing of the second box", lambda: not error_boxes(caption))


def umlauts(build):
    users = os.path.join(os.environ["WINEPREFIX"], "drive_c", "users")
    user = next(name for name in sorted(os.listdir(users)) if name != "Public")
    program = Program(build, os.path.join(users, user, "Schüler", "Mirabund")).start(debug="-all,+msgbox")
    exercise = window(EXERCISE)
    picture = settle("start picture", lambda: area(exercise, IMAGE1).rows)
    colours = {pixel for row in picture for pixel in row}
    check(len(colours) > 8, f"the picture area shows {len(colours)} colours, no start picture")
    check(not box_texts(program), f"error box: {box_texts(program)}")
    return program, exercise


def close(program, exercise):
    activate(exercise)
    key("alt+F4")
    code = program.exit_code()
    check(code == 0, f"exit code {code}")


def main(args):
    build = build_dir(args)
    if args[1] == "missing":
        close(*start_without_pictures(build, "Mirabund.exe", EXERCISE))
        close(*start_without_pictures(build, "MIRA.BUND.EXE", "Mira"))
    else:
        close(*umlauts(build))


run(main)
