#!/usr/bin/python3
"""Starts the installed Mirabund through the menu entry's launcher and uses it over the
accessibility bus: the exercise window opens (after the error box for the missing start picture
with own pictures), a wrong answer shows "??", a right one is counted, and the program ends
with exit code 0 when the window manager closes its window.

    exercise.py LAUNCHER installed|own

Runs in a D-Bus session of its own, on the X server and window manager in DISPLAY.
"""

import functools
import os
import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# The source tree's tests share their wait with this one.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "harness"))
import waiting  # noqa: E402
from waiting import Failure, check  # noqa: E402

TIMEOUT = 45
START_PICTURE = "bild_start_mirabund.bmp"


def deliver_events():
    """Hands the accessibility events that have come to their listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


wait_for = functools.partial(waiting.wait_for, timeout=TIMEOUT, meanwhile=deliver_events)


def start_accessibility():
    """Turns the screen reader on for the session, as Orca does, so that Qt offers its controls."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, TIMEOUT * 1000)


start_accessibility()
import pyatspi  # noqa: E402  (connects to the accessibility bus that has just started)


def showing(accessible):
    accessible.clearCache()
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def window(roles, title=None):
    for application in pyatspi.Registry.getDesktop(0):
        for candidate in application or []:
            try:
                if (candidate is not None and candidate.getRole() in roles
                        and (title is None or candidate.name == title) and showing(candidate)):
                    return candidate
            except GLib.Error:
                # A program that has just ended is listed until the registry sees its connection
                # go, and its windows answer no more: the run before this one.
                continue
    return None


def error_box():
    return window((pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG))


def descendants(root):
    for child in root:
        if child is not None:
            yield child
            yield from descendants(child)


def find(root, role, name=None):
    for accessible in descendants(root):
        if accessible.getRole() == role and (name is None or accessible.name == name):
            return accessible
    raise Failure(f"no {role.value_nick} {name!r} in {root.name!r}")


def press(control):
    actions = control.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    check("Press" in names, f"{control.name!r} has no action Press, only {names}")
    actions.doAction(names.index("Press"))


def text_of(control):
    control.clearCache()
    return control.queryText().getText(0, -1)


def answers(frame):
    """Answers until one was wrong and one right: a wrong one costs nothing, so every quantity
    may be tried in turn, and the first right one ends a question."""
    press(find(frame, pyatspi.ROLE_PUSH_BUTTON, "Start"))
    answer = find(frame, pyatspi.ROLE_TEXT, "Antwort")
    count = find(frame, pyatspi.ROLE_TEXT, "Richtige Antworten")
    wait_for("answer field", lambda: showing(answer) and text_of(answer) == "?")
    wrong = right = 0
    while not (wrong and right) and right < 5:
        for quantity in range(11):
            answer.queryEditableText().setTextContents(str(quantity))
            if text_of(count) == str(right + 1):
                right += 1
                break
            check(text_of(answer) == "??", f"the answer field reads {text_of(answer)!r} after a wrong answer")
            wrong += 1
        else:
            raise Failure("no quantity from 0 to 10 counted as right")
        wait_for("next question", lambda: text_of(answer) == "?")
    check(wrong and right, f"{right} right answers came without a wrong one")
    return wrong, right


def managed_window(title):
    """The id of the window titled exactly title among those that the window manager lists, or
    None: wmctrl -c would take the first title that merely holds it, case aside, and fail where
    the window manager does not list the window yet."""
    listed = subprocess.run(["wmctrl", "-l"], capture_output=True, text=True).stdout
    for line in listed.splitlines():
        fields = line.split(None, 3)
        if len(fields) == 4 and fields[3] == title:
            return fields[0]
    return None


def main():
    launcher, pictures = sys.argv[1:3]
    home = os.environ["HOME"]
    program = subprocess.Popen([launcher])
    try:
        if pictures == "own":
            box = wait_for("error box", error_box)
            message = " ".join(child.name for child in descendants(box) if child.getRole() == pyatspi.ROLE_LABEL)
            expected = os.path.join(home, "Mirabund", "bilder", START_PICTURE)
            check(expected in message, f"the error box says {message!r}, not naming {expected}")
            press(find(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        frame = wait_for("exercise window", lambda: window((pyatspi.ROLE_FRAME,), "Mirabund"))
        check(error_box() is None, "an error box is open beside the exercise window")
        wrong, right = answers(frame)
        managed = wait_for("exercise window in the window manager's list", lambda: managed_window("Mirabund"))
        subprocess.run(["wmctrl", "-i", "-c", managed], check=True)
        code = program.wait(TIMEOUT)
        check(code == 0, f"exit code {code} after the window was closed")
    except (Failure, subprocess.SubprocessError) as failure:
        print(f"FAIL with the {pictures} pictures: {failure}")
        return 1
    finally:
        if program.poll() is None:
            program.kill()
    print(f"with the {pictures} pictures: the window opened, {wrong} wrong and {right} right answers, exit code 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
