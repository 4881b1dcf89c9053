#!/usr/bin/python3
"""The show state the program is started with: 3 (start /max) opens the window maximised with
its controls in place; 7, which a shortcut set to run minimised passes, shows no window until
the program is restored, and then the normal one at its place; 2 (start /min) opens normally.

    tst_show_states.py BUILD_DIR LAUNCHER.exe
"""

import subprocess

from wine_support import (EXERCISE, IMAGE1, Program, activate, area, build_dir, check, client_rect, key, run,
                          settle, wait_for, window, window_states, windows)


def close(program, exercise):
    activate(exercise)
    key("alt+F4")
    code = program.exit_code()
    check(code == 0, f"exit code {code}")


def started(build, *launcher):
    program = Program(build).start(*launcher)
    how = " ".join(launcher) or "a plain start"
    exercise = wait_for(f"window {EXERCISE!r} shown after {how}", lambda: windows(EXERCISE))[0]
    return program, exercise, settle("picture area", lambda: area(exercise, IMAGE1).rows)


def main(args):
    build, launcher = build_dir(args), args[1]

    program, exercise, picture = started(build)
    place = client_rect(exercise)
    close(program, exercise)

    program, exercise, maximised_picture = started(build, "start", "/wait", "/max")
    wait_for("maximised window", lambda: "MAXIMIZED_HORZ" in window_states(exercise)
             and client_rect(exercise)[2] > place[2])
    check(settle("picture area", lambda: area(exercise, IMAGE1).rows) == picture,
          "the picture area of the maximised window is not where it is in the normal one")
    close(program, exercise)

    program, exercise, _ = started(build, "start", "/wait", "/min")
    check(client_rect(exercise) == place and "HIDDEN" not in window_states(exercise),
          f"started with show state 2: at {client_rect(exercise)}, {window_states(exercise)!r}")
    close(program, exercise)

    program = Program(build).start(launcher, "7")
    # The program's windows exist, titled, before it could show one.
    hidden = wait_for("the program's windows", lambda: subprocess.run(
        ["xdotool", "search", "--name", f"^{EXERCISE}$"], capture_output=True, text=True).stdout.split())
    settle("the program's windows", lambda: subprocess.run(
        ["xdotool", "search", "--name", f"^{EXERCISE}$"], capture_output=True, text=True).stdout)
    check(not windows(EXERCISE), "a window shows when started with show state 7")
    for candidate in hidden:
        subprocess.run(["xdotool", "windowactivate", candidate], capture_output=True)
    exercise = window(EXERCISE)
    # Openbox places a window that Wine maps minimised first by its own rule when it is restored
    # (a bare Win32 window lands in the same place): only the size is the program's.
    check(wait_for("normal window of its size", lambda: client_rect(exercise)[2:] == place[2:], 10),
          f"restored as {client_rect(exercise)}, expected the size of {place}")
    check("MAXIMIZED" not in window_states(exercise) and "HIDDEN" not in window_states(exercise),
          f"restored as {window_states(exercise)!r}")
    close(program, exercise)


run(main)
