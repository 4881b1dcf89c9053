#!/usr/bin/python3
"""Listens to Orca, the screen reader, while Mirabund is used. Orca needs no sound for this: it
writes what it speaks into its debug file as "SPEECH OUTPUT".

    tst_orca.py x11|wayland BUILD_DIR

On X11, with real key presses: first the error box that a missing bilder/ brings, then Start, two
wrong answers in a row, and right answers up to the first reward. Each verdict, the pause and the
error must be spoken exactly once, and each typed digit echoed. On Wayland, where no key can be
pressed from outside, the program is used through the accessibility bus: Start, two wrong
answers and a right one, each verdict spoken exactly once.

Runs inside a D-Bus session of its own, in the session that harness/on_x11.sh or on_weston.sh
provides. Exits 77, which ctest shows as skipped, where Orca is not installed; in CI (CI=true)
that is a failure.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from waiting import Failure, check, wait_for  # noqa: E402

SKIP = 77
# Bounds a wait that ends as soon as what is awaited is spoken; a busy machine needs the room.
TIMEOUT = 30
# How long a verdict spoken a second time would take at most to follow the first.
SETTLE = 1.0
WRONG = "Leider falsch, versuch es noch einmal"
# What the program tells a screen reader of its own accord, as against the controls' names.
TOLD = re.compile(r"Leider falsch|Richtig!|Pause:|Geschafft:")
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{")


class XServer:
    """The X display that Orca reads its keyboard map from when it starts: the session's own
    on X11; on Wayland one of its own, as Xwayland gives it in a desktop session."""

    def __init__(self, session):
        self.server = None
        self.session = session

    def __enter__(self):
        if self.session == "x11":
            return os.environ["DISPLAY"]
        reader, writer = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-nolisten", "tcp"], pass_fds=(writer,),
                                       stderr=subprocess.DEVNULL)
        os.close(writer)
        with os.fdopen(reader) as number:
            return ":" + number.readline().strip()

    def __exit__(self, *_):
        if self.server:
            self.server.terminate()
            self.server.wait()


# Orca ends at once where it finds another process named orca of the same user anywhere on the
# machine: the user's own screen reader, or the Orca row of a test run beside this one. In a
# process namespace of its own it sees only itself; it ends with its namespace, and so does all it
# started. Where no namespace can be made, Orca runs as it is.
OWN_PROCESSES = ["unshare", "--user", "--map-current-user", "--pid", "--fork", "--mount-proc",
                 "--kill-child=SIGTERM"]


def own_processes():
    """The command that runs a command in a process namespace of its own, or none."""
    made = subprocess.run([*OWN_PROCESSES, "true"], capture_output=True).returncode == 0
    return OWN_PROCESSES if made else []


class Orca:
    """Orca with a home of its own, so that it starts with its defaults and no setup dialog.
    Its debug file is a terminal: Python writes a file that is a terminal line by line, and so
    each spoken line can be awaited as Orca speaks it."""

    def __init__(self, home, display):
        self.spoken = []
        self.lock = threading.Lock()
        terminal, self.debug_file = os.openpty()
        tty.setraw(self.debug_file)
        environment = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"))
        self.log = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([*own_processes(), "orca", "--debug-file", os.ttyname(self.debug_file)],
                                        env=environment, stdout=self.log, stderr=subprocess.STDOUT)
        threading.Thread(target=self.listen, args=(terminal,), daemon=True).start()

    def listen(self, terminal):
        rest = b""
        while True:
            try:
                chunk = os.read(terminal, 65536)
            except OSError:
                return
            if not chunk:
                return
            *lines, rest = (rest + chunk).split(b"\n")
            for line in lines:
                found = SPOKEN.search(line.decode("utf-8", "replace"))
                if found:
                    with self.lock:
                        self.spoken.append(found.group(1).strip())

    def wait_for(self, what, condition, start=0):
        """Waits for a line spoken from index start on that meets condition; gives its index."""
        def heard():
            # Orca ends at once where another Orca of the same user runs.
            check(self.process.poll() is None, f"Orca ended with {self.process.returncode}")
            lines = self.lines()
            return next(([index] for index in range(start, len(lines)) if condition(lines[index])), None)
        return wait_for(f"{what} spoken by Orca", heard, TIMEOUT)[0]

    def lines(self):
        with self.lock:
            return list(self.spoken)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def press(key):
    subprocess.run(["xdotool", "key", key], check=True)


def mapped_window(title):
    """The id of the mapped window titled title; xdotool's own wait ends early, without a window,
    on the error that a window vanishing meanwhile brings."""
    return wait_for(f"window {title!r}", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], capture_output=True, text=True).stdout.split(),
        TIMEOUT)[0]


def start_program(build, folder):
    return subprocess.Popen([os.path.join(build, "mirabund")], cwd=folder,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop_program(program):
    program.terminate()
    program.wait(TIMEOUT)


def error_box(orca, build):
    """Without bilder/ the error box opens first; its text and its OK are spoken."""
    with tempfile.TemporaryDirectory() as empty:
        program = start_program(build, empty)
        try:
            text = orca.wait_for("the error box's text", lambda line: "kann nicht geöffnet werden" in line)
            orca.wait_for("the error box's OK", lambda line: line.startswith("OK"), text)
            press("Return")
        finally:
            stop_program(program)


def exercise(orca, build):
    """Start, two wrong answers, right answers up to the first reward; gives what was told and
    the digits typed, in order, as heard."""
    program = start_program(build, build)
    try:
        window = mapped_window("Mirabund")
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True, timeout=TIMEOUT)
        heard = orca.wait_for("the Start button", lambda line: line.startswith("Start"))
        press("Return")
        heard = orca.wait_for("the answer field", lambda line: line.startswith("Antwort"), heard)
        expected, typed = [], []

        def answer(digit):
            nonlocal heard
            press(digit)
            typed.append(digit)
            heard = orca.wait_for(f"a verdict on {digit}", lambda line: TOLD.search(line), heard + 1)
            return orca.lines()[heard]

        # The program starts with 3 as the largest quantity: 9 is never right.
        for _ in range(2):
            expected.append(WRONG)
            check(WRONG in answer("9"), f"9 was not judged wrong: {orca.lines()[heard]!r}")
        for right in range(1, 11):
            for digit in "0123456789":
                verdict = answer(digit)
                if WRONG in verdict:
                    expected.append(WRONG)
                    continue
                expected.append(f"Richtig! Richtige: {right}")
                break
            else:
                raise Failure(f"no digit was judged right for the {right}. answer")
        # The reward: the verdict and the pause in one, after the focus has moved to "Weiter".
        pause = "Richtig! Richtige: 10. Pause, mit Weiter geht es weiter"
        check(pause in orca.lines()[heard], f"the 10th right answer was told as {orca.lines()[heard]!r}")
        since_ninth = orca.lines()[orca.wait_for("the 9th", lambda line: "Richtige: 9" in line): heard]
        check(any(line.startswith("Weiter") for line in since_ninth),
              f"the pause was not told after the Weiter button: {since_ninth}")
        time.sleep(SETTLE)
    finally:
        stop_program(program)
    return expected, typed


def check_told(orca, expected):
    """What Orca told is expected, each once and in order."""
    told = [line for line in orca.lines() if TOLD.search(line)]
    check(len(told) == len(expected) and all(e in t for e, t in zip(expected, told)),
          f"Orca told {told},\nexpected {expected}")


def x11(orca, build):
    error_box(orca, build)
    expected, typed = exercise(orca, build)
    check_told(orca, expected)
    spoken = orca.lines()
    errors = [line for line in spoken if "kann nicht geöffnet werden" in line]
    check(len(errors) == 1, f"the error was spoken {len(errors)} times")
    echoes = [line.rstrip(".") for line in spoken if line.rstrip(".").isdigit()]
    check(echoes == typed, f"the typed digits {typed} were echoed as {echoes}")


def wayland(orca, build):
    import pyatspi  # connects to the accessibility bus, which Orca has started

    def descendant(root, role, name):
        for child in root:
            if child is not None and child.getRole() == role and child.name == name:
                return child
            found = child is not None and descendant(child, role, name)
            if found:
                return found
        return None

    def text_of(field):
        return field.queryText().getText(0, -1)

    environment = dict(os.environ, QT_QPA_PLATFORM="wayland")
    program = subprocess.Popen([os.path.join(build, "mirabund")], cwd=build, env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        frame = wait_for("exercise window", lambda: descendant(pyatspi.Registry.getDesktop(0),
                                                                  pyatspi.ROLE_FRAME, "Mirabund"), TIMEOUT)
        descendant(frame, pyatspi.ROLE_PUSH_BUTTON, "Start").queryAction().doAction(0)
        answer = descendant(frame, pyatspi.ROLE_TEXT, "Antwort")
        count = descendant(frame, pyatspi.ROLE_TEXT, "Richtige Antworten")
        wait_for("question", lambda: text_of(answer) == "?", TIMEOUT)
        heard, expected = -1, []
        # A tool sets the whole text, as typing over the selected "?" does; 9 is never right.
        for digit in "99" + "0123456789":
            answer.queryEditableText().setTextContents(digit)
            heard = orca.wait_for(f"a verdict on {digit}", lambda line: TOLD.search(line), heard + 1)
            if text_of(count) == "1":
                expected.append("Richtig! Richtige: 1")
                break
            expected.append(WRONG)
        check(len(expected) >= 3 and expected[-1] != WRONG, f"answers judged as {expected}")
        time.sleep(SETTLE)
    finally:
        stop_program(program)
    check_told(orca, expected)


def main():
    session, build = sys.argv[1], os.path.abspath(sys.argv[2])
    if not shutil.which("orca"):
        if os.environ.get("CI") == "true":
            print("FAIL: Orca is not installed, and CI installs it (Debian: orca)", file=sys.stderr)
            return 1
        print("SKIP: Orca is not installed (Debian: orca)", file=sys.stderr)
        return SKIP
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as home, XServer(session) as display:
        orca = Orca(home, display)
        try:
            orca.wait_for("its greeting", lambda line: True)
            {"x11": x11, "wayland": wayland}[session](orca, build)
        except Failure as failure:
            orca.log.seek(0)
            print(f"FAIL ({session}): {failure}\nOrca spoke:\n  " + "\n  ".join(orca.lines())
                  + f"\nOrca printed:\n{orca.log.read()}", file=sys.stderr)
            return 1
        finally:
            orca.stop()
    print("Orca spoke:\n  " + "\n  ".join(orca.lines()))
    print(f"passed on {session} in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
