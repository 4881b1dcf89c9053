#!/usr/bin/python3
"""Drives Mirabund end to end over the accessibility bus, only as an assistive tool can: it finds
the exercise window, presses Start, types answers through the answer field's editable text until
the count field reads 1, hears each verdict once, opens the licence terms from the copyright line's
action and closes them with "Schließen".

    tst_atspi.py x11|wayland BUILD_DIR APP_ID DESKTOP_ENTRY

Runs inside a D-Bus session of its own (dbus-run-session, or on_compositor.sh's own), on the
display that the session's harness provides. On Wayland a watcher between program and compositor also checks the app id,
that the exercise window has a frame, the compositor's or Qt's, that the error box comes first when bilder/ is missing, that the licence window is a child of
the exercise window, and that closing the exercise window ends the program with exit code 0.
Exits 77, which ctest shows as skipped, where the accessibility bus or its registry cannot start.
"""

import functools
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
import waiting  # noqa: E402
from waiting import Failure, check  # noqa: E402

SKIP = 77
# Bounds a wait that ends as soon as its condition holds; a busy machine needs the room.
TIMEOUT = 45
DESIGNED_SIZE = (464, 503)  # the exercise window's outer size, frame included, where it is known
SERVER_SIDE = 2  # the compositor's answer with xdg-decoration when it draws the frame


def skip(reason):
    print(f"SKIP: {reason}", file=sys.stderr)
    sys.exit(SKIP)


def deliver_events():
    """Hands the accessibility events that have come to their listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


wait_for = functools.partial(waiting.wait_for, timeout=TIMEOUT, meanwhile=deliver_events)


def start_accessibility():
    """Turns the screen reader on for the session, as Orca does when it starts, and waits for
    the registry; skips where either cannot start."""
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION)
        session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                          GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))),
                          None, Gio.DBusCallFlags.NONE, TIMEOUT * 1000)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, TIMEOUT * 1000)[0]
    except GLib.Error as error:
        skip(f"the accessibility bus does not start: {error.message}")
    try:
        bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.freedesktop.DBus.Peer", "Ping",
                      None, None, Gio.DBusCallFlags.NONE, TIMEOUT * 1000)
    except GLib.Error as error:
        skip(f"the AT-SPI registry does not start: {error.message}")


start_accessibility()
import pyatspi  # noqa: E402  (connects to the accessibility bus that has just started)


def showing(accessible):
    accessible.clearCache()
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def window(title, roles=(pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW)):
    """The showing window titled exactly title, of any application, in one of roles."""
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        for candidate in application or []:
            if (candidate is not None and candidate.name == title
                    and candidate.getRole() in roles and showing(candidate)):
                return candidate
    return None


def descendants(root):
    for child in root:
        if child is not None:
            yield child
            yield from descendants(child)


def find(root, role, name=None, starts_with=None):
    for accessible in descendants(root):
        if (accessible.getRole() == role and (name is None or accessible.name == name)
                and (starts_with is None or accessible.name.startswith(starts_with))):
            return accessible
    raise Failure(f"no {role.value_nick} {name or starts_with!r} in {root.name!r}")


def press(control, action="Press"):
    actions = control.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    check(action in names, f"{control.name!r} has no action {action!r}, only {names}")
    actions.doAction(names.index(action))


def text_of(control):
    return control.queryText().getText(0, -1)


class Program:
    """The program, started in folder with the accessibility bus on; what it prints on stderr
    goes to a file, for the check that it prints nothing."""

    def __init__(self, build, folder, environment):
        self.log = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([os.path.join(build, "mirabund")], cwd=folder, env=environment,
                                        stdout=subprocess.DEVNULL, stderr=self.log)

    def wait_for_exit(self):
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {TIMEOUT} s; it printed:\n{self.printed()}")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(TIMEOUT)

    def printed(self):
        self.log.seek(0)
        return self.log.read()

    def check_closed(self, run):
        """The program has ended with exit code 0 after its window closed in the run named run;
        what it printed tells why not."""
        try:
            code = self.wait_for_exit()
        except Failure as failure:
            raise Failure(f"closing the window {run}: {failure}")
        check(code == 0, f"exit code {code} after closing the window {run}; the program printed:\n{self.printed()}")

    def check_silent(self):
        printed = self.printed()
        check(not printed, f"the program printed:\n{printed}")


def announcements():
    """The notifications that appear from now on, as their texts, in order."""
    heard = []

    def listener(event):
        source = event.source
        source.clearCache()
        if event.detail1 and source.getRole() == pyatspi.ROLE_NOTIFICATION:
            heard.append(source.name)
    pyatspi.Registry.registerEventListener(listener, "object:state-changed:showing")
    return heard


def exercise(frame):
    """Start, answers until the count field reads 1, and the verdicts heard meanwhile."""
    heard = announcements()
    press(find(frame, pyatspi.ROLE_PUSH_BUTTON, "Start"))
    answer = find(frame, pyatspi.ROLE_TEXT, "Antwort")
    wait_for("answer field", lambda: showing(answer) and text_of(answer) == "?")
    count = find(frame, pyatspi.ROLE_TEXT, "Richtige Antworten")
    check(text_of(count) == "0", f"count field reads {text_of(count)!r} at the start")
    # Wrong answers cost nothing, so every quantity may be tried; a tool sets the whole text,
    # as typing over the selected "?" does.
    wrong = 0
    for quantity in range(11):
        answer.queryEditableText().setTextContents(str(quantity))
        if text_of(count) == "1":
            break
        wrong += 1
        check(text_of(answer) == "??", f"the answer field reads {text_of(answer)!r} after a wrong answer")
    check(text_of(count) == "1", "no quantity counted as right")
    check(text_of(answer) == "?", f"the answer field reads {text_of(answer)!r} at the next question")
    right = "Richtig! Richtige: 1"
    expected = ["Leider falsch, versuch es noch einmal"] * wrong + [right]
    wait_for(lambda: f"verdicts {expected}, heard {heard}", lambda: heard and heard[-1] == right)
    check(heard == expected, f"heard {heard} after {wrong} wrong answers, expected {expected}")


def licence_terms(frame, while_open=lambda: None):
    """Opens the licence window from the copyright line, reads it, runs while_open, closes it."""
    press(find(frame, pyatspi.ROLE_LINK, starts_with="© "))
    licence = wait_for("licence window", lambda: window("Lizenzbedingungen"))
    while_open()
    text = text_of(find(licence, pyatspi.ROLE_TEXT, "Lizenzbedingungen"))
    check(text.endswith("\n") and len(text.splitlines()) == 17,
          f"the licence terms have {len(text.splitlines())} lines, expected 17 ending in a line break")
    press(find(licence, pyatspi.ROLE_PUSH_BUTTON, "Schließen"))
    wait_for("closed licence window", lambda: not showing(licence))


def desktop_entry_key(entry, key):
    with open(entry, encoding="utf-8") as lines:
        return next(line.split("=", 1)[1].strip() for line in lines if line.startswith(key + "="))


def x11_window_class(title):
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                         capture_output=True, text=True).stdout.split()
    check(len(ids) == 1, f"{len(ids)} mapped windows titled {title!r}")
    line = subprocess.run(["xprop", "-id", ids[0], "WM_CLASS"], capture_output=True, text=True).stdout
    return [part.strip().strip('"') for part in line.split("=", 1)[1].split(",")]


def on_x11(build, app_id, entry, environment):
    program = Program(build, build, environment)
    try:
        frame = wait_for("exercise window", lambda: window("Mirabund"))
        startup_class = desktop_entry_key(entry, "StartupWMClass")
        window_class = x11_window_class("Mirabund")
        check(startup_class in window_class, f"WM_CLASS {window_class} does not match StartupWMClass={startup_class}")
        exercise(frame)
        licence_terms(frame)
    finally:
        program.stop()
    program.check_silent()


def on_wayland(build, app_id, entry, environment):
    import toplevels
    watcher = toplevels.Watcher(environment["WAYLAND_DISPLAY"], "watched")
    environment = dict(environment, WAYLAND_DISPLAY="watched")

    def only_toplevels(titles):
        shown = watcher.shown()
        return shown if [t.title for t in shown] == titles else None

    # Without bilder/ the error box comes first, alone; the exercise window follows its OK. Qt
    # draws no frame here, as under a desktop that frames windows itself: the window fitted to its
    # designed outer size would have to know the frame, so its client area keeps that size.
    with tempfile.TemporaryDirectory() as empty:
        program = Program(build, empty, dict(environment, QT_WAYLAND_DISABLE_WINDOWDECORATION="1"))
        try:
            box = wait_for("error box", lambda: [t for t in watcher.shown() if t.title])
            check(len(box) == 1 and box[0].title != "Mirabund", f"first windows {box}, expected the error box alone")
            alert = wait_for("error box over AT-SPI",
                             lambda: window(box[0].title, (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)))
            press(find(alert, pyatspi.ROLE_PUSH_BUTTON, "OK"))
            exercise_window = wait_for("exercise window", lambda: only_toplevels(["Mirabund"]))[0]
            wait_for("exercise window's extent", lambda: exercise_window.geometry)
            exercise_window.close()
            program.check_closed("that came after the error box")
            check(exercise_window.geometry == DESIGNED_SIZE,
                  f"the unframed exercise window was {exercise_window.geometry} at last, expected {DESIGNED_SIZE}")
        finally:
            program.stop()
        program.check_silent()

    program = Program(build, build, environment)
    try:
        frame = wait_for("exercise window", lambda: window("Mirabund"))
        exercise_window = wait_for("exercise window", lambda: only_toplevels(["Mirabund"]))[0]
        # Framed by the compositor where it offers that, by Qt elsewhere: Qt's frame lies around
        # the client area, which has the designed size before the frame is known.
        wait_for("frame of the exercise window",
                 lambda: exercise_window.decoration_mode == SERVER_SIDE
                 or (exercise_window.geometry and exercise_window.geometry[1] > DESIGNED_SIZE[1]))
        exercise(frame)

        def licence_is_a_child():
            exercise_window, licence = wait_for("two windows",
                                                lambda: only_toplevels(["Mirabund", "Lizenzbedingungen"]))
            check(licence.parent is exercise_window, f"the licence window's parent is {licence.parent}")
        licence_terms(frame, licence_is_a_child)
        for toplevel in watcher.toplevels:
            check(toplevel.app_id == app_id, f"{toplevel} sent app id {toplevel.app_id!r}, expected {app_id!r}")
        wait_for("exercise window alone", lambda: only_toplevels(["Mirabund"]))
        exercise_window.close()
        program.check_closed("with the pictures")
    finally:
        program.stop()
    program.check_silent()
    # With Qt's own frame, the window is no smaller than designed.
    width, height = exercise_window.geometry
    check(width >= DESIGNED_SIZE[0] and height >= DESIGNED_SIZE[1],
          f"the framed exercise window was {exercise_window.geometry} at last, smaller than {DESIGNED_SIZE}")


def main():
    session, build, app_id, entry = sys.argv[1:5]
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("QT_QPA_PLATFORM", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")}
    if session == "x11":
        environment["QT_QPA_PLATFORM"] = "xcb"
    started = time.monotonic()
    try:
        {"x11": on_x11, "wayland": on_wayland}[session](build, app_id, entry, environment)
    except Failure as failure:
        print(f"FAIL ({session}): {failure}", file=sys.stderr)
        return 1
    print(f"passed on {session} in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
