#!/usr/bin/python3
"""An input storm: a seeded random sequence of keys, clicks, wheel turns, context menus and
clipboard states over both windows and any error box, made as a user makes them, through the
display server. Before it, every paste route goes into every text field in every clipboard
state. Afterwards, once the window is back as a child would bring it back (the storm may have
minimised it, shaded it or put another window in front), the program must still run, still
judge a digit typed into the answer field, and end with exit code 0 when its window is closed.

    tst_storm.py x11|wayland BUILD_DIR [--events N] [--seed S]

Runs inside a D-Bus session of its own (dbus-run-session), on X11 (on_x11.sh: xdotool, xclip,
xsel, wmctrl) or on Wayland (on_sway.sh: wtype for keys, a virtual pointer for the pointer,
wl-copy); the accessibility bus gives the controls' places and reads the count field afterwards.
A failure prints the seed and the events up to it: the same seed and number of events replays
them. Exits 77, shown as skipped, where the accessibility bus cannot start or the compositor
gives no virtual pointer.
"""

import argparse
import json
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
import tst_atspi as atspi  # noqa: E402  (starts the accessibility bus, or skips)
from tst_atspi import Failure, check, find, press, pyatspi, showing, text_of, wait_for  # noqa: E402

EXERCISE, LICENCE, BOX = "Mirabund", "Lizenzbedingungen", "mirabund"

# The controls that clicks aim at, each by how its name over the accessibility bus begins; their
# places come from there too, as the windows lay them out.
CONTROLS = {
    EXERCISE: {
        "Image1": ("Bild mit Dingen",), "Edit1": ("Antwort",), "BtStart": ("Start", "Weiter"),
        "BtStop": ("Stop",), "Edit2": ("Richtige Antworten",), "Label3": ("©",), "RGAuswahl": ("Auswahl",),
    },
    LICENCE: {"Memo1": ("Lizenzbedingungen",), "BtClose": ("Schließen",)},
    BOX: {},
}
TEXT_FIELDS = [(EXERCISE, "Edit1"), (EXERCISE, "Edit2"), (LICENCE, "Memo1")]

KEYS = ([str(digit) for digit in range(10)] + ["a", "q", "z", "space"]
        + ["Return", "Tab", "shift+Tab", "Escape", "BackSpace", "Delete", "Home", "End", "Left", "Right",
           "Up", "Down", "shift+Left", "shift+End"]
        + ["ctrl+a", "ctrl+z", "ctrl+y", "ctrl+shift+z", "ctrl+c", "ctrl+x", "ctrl+v", "shift+Insert",
           "ctrl+Insert", "shift+Delete"]
        + ["Menu", "shift+F10"])
CLIPBOARD_STATES = ["nothing copied", "plain text", "only an image", "very long text", "owner gone away"]
SELECTIONS = ["clipboard", "primary"]
PASTE_ROUTES = ["ctrl+v", "shift+Insert", "middle click", "context menu"]


def png(width, height):
    """A small grey picture in PNG, for the clipboard that holds only an image."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"\x80\x80\x80" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Desktop:
    """What both display servers share: the files that the clipboard's owners serve."""

    def __init__(self, folder):
        self.files = {}
        for name, content in (("plain text", "7 Äpfel".encode()), ("only an image", png(16, 16)),
                              ("very long text", "Äpfel und Birnen, zehn Stück.\n".encode() * 4000)):
            path = os.path.join(folder, name.replace(" ", "_"))
            with open(path, "wb") as file:
                file.write(content)
            self.files[name] = path
        self.owners = []

    def set_clipboard(self, selection, state):
        if state == "nothing copied":
            self.clear(selection)
            return
        kind = "image/png" if state == "only an image" else "text/plain;charset=utf-8"
        with open(self.files.get(state, self.files["plain text"]), "rb") as content:
            owner = subprocess.Popen(self.owner_command(selection, kind), stdin=content,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.owners.append(owner)
        time.sleep(0.15)
        if state == "owner gone away":
            owner.kill()
            owner.wait()
            time.sleep(0.1)

    def stop_owners(self):
        for owner in self.owners:
            if owner.poll() is None:
                owner.kill()
                owner.wait()


class X11(Desktop):
    def window(self, title):
        """(x, y, width, height) of the client area of the mapped window titled exactly title."""
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                             capture_output=True, text=True).stdout.split()
        for window in ids:
            info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
            fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
            try:
                return tuple(int(fields[name]) for name in
                             ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
            except (KeyError, ValueError):
                continue
        return None

    def key(self, key):
        subprocess.run(["xdotool", "key", key], check=True)

    def click(self, x, y, button):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", str(button)], check=True)

    def visible(self, title):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                              capture_output=True, text=True).stdout.split()

    def close(self, title):
        """Asks the window manager to close the window, as its close box does."""
        window = self.focus(title)
        wait_for(f"window {title!r} in front", lambda: subprocess.run(
            ["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip() == window)
        subprocess.run(["xdotool", "key", "alt+F4"], check=True)

    def focus(self, title):
        """Brings the window back as a child does from the taskbar, whatever the storm did to it
        through the window manager: unshaded, restored from its icon, on the current desktop, in
        front and with the keyboard, which an open error box takes instead. Returns its id."""
        subprocess.run(["wmctrl", "-F", "-r", title, "-b", "remove,shaded"])
        subprocess.run(["wmctrl", "-F", "-a", title])
        window = wait_for(f"window {title!r} back", lambda: self.visible(title))[0]
        subprocess.run(["xdotool", "windowactivate", window])
        return window

    def owner_command(self, selection, kind):
        return ["xclip", "-quiet", "-selection", selection, "-target", kind.split(";")[0], "-in"]

    def clear(self, selection):
        subprocess.run(["xsel", "--clear", f"--{selection}"], check=True)


class Wayland(Desktop):
    def __init__(self, folder):
        super().__init__(folder)
        # Before the program starts, so that the seat has a pointer when it connects.
        from virtual_pointer import VirtualPointer
        self.pointer = VirtualPointer((1280, 1024))

    def nodes(self):
        tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree"], capture_output=True, text=True,
                                         check=True).stdout)
        stack = [tree]
        while stack:
            node = stack.pop()
            yield node
            stack.extend(node.get("nodes", []) + node.get("floating_nodes", []))

    def window(self, title):
        for node in self.nodes():
            if node.get("name") == title and node.get("visible") and node.get("pid"):
                outer, inner = node["rect"], node["window_rect"]
                return outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"], inner["height"]
        return None

    def key(self, key):
        *modifiers, name = key.split("+")
        command = ["wtype"]
        for modifier in modifiers:
            command += ["-M", modifier]
        command += ["-k", name]
        for modifier in reversed(modifiers):
            command += ["-m", modifier]
        subprocess.run(command, check=True)

    def click(self, x, y, button):
        self.pointer.move(x, y)
        self.pointer.click(button)

    def close(self, title):
        """Asks the program to close the window, as a close box does."""
        subprocess.run(["swaymsg", "-q", f'[title="^{title}$"]', "kill"], check=True)

    def focus(self, title):
        """Gives the window the keyboard: Qt's own activation is only a wish on Wayland."""
        subprocess.run(["swaymsg", "-q", f'[title="^{title}$"]', "focus"])

    def owner_command(self, selection, kind):
        return ["wl-copy", "--foreground", "--type", kind] + (["--primary"] if selection == "primary" else [])

    def clear(self, selection):
        subprocess.run(["wl-copy", "--clear"] + (["--primary"] if selection == "primary" else []), check=True)


def storm_events(seed, count):
    """The storm's events, the same for the same seed: keys, clicks and clipboard states."""
    chance = random.Random(seed)
    events = []
    for _ in range(count):
        kind = chance.random()
        if kind < 0.5:
            events.append(("key", chance.choice(KEYS)))
        elif kind < 0.9:
            title = chance.choices([EXERCISE, LICENCE, BOX], weights=[5, 4, 1])[0]
            places = list(CONTROLS[title]) + ["anywhere"] * 2
            button = chance.choices([1, 2, 3, 4, 5], weights=[8, 3, 3, 1, 1])[0]
            events.append(("click", title, chance.choice(places), button, chance.random(), chance.random()))
        else:
            events.append(("clipboard", chance.choice(SELECTIONS), chance.choice(CLIPBOARD_STATES)))
    return events


def describe(event):
    if event[0] == "click":
        _, title, place, button, _, _ = event
        return f"button {button} on {place} in {title!r}"
    return " ".join(event)


class Storm:
    def __init__(self, desktop, program):
        self.desktop = desktop
        self.program = program
        self.done = []
        self.windows = {}
        self.places = {}

    def window(self, title):
        """The window's client area, or None where it is not open, as seen at most a second ago:
        looking costs xdotool a quarter of a second, and nothing in the storm moves a window."""
        seen, area = self.windows.get(title, (0, None))
        if time.monotonic() - seen > 1:
            area = self.desktop.window(title)
            self.windows[title] = (time.monotonic(), area)
        return area

    def place(self, title, control):
        """The control's (x, y, width, height) in its window's client area, from the accessibility
        bus; None while it does not show. Each is read once: the windows' layout does not change,
        and asking the program costs time. A missing one is looked for at most once a second."""
        places, seen = self.places.setdefault(title, ({}, 0))
        if control in places or time.monotonic() - seen < 1:
            return places.get(control)
        self.places[title] = (places, time.monotonic())
        frame = atspi.window(title)
        for accessible in atspi.descendants(frame) if frame else ():
            for name, beginnings in CONTROLS[title].items():
                if name not in places and accessible.name.startswith(beginnings) and showing(accessible):
                    # Qt 6.4 moves the extents' size along with their corner; position and size
                    # apart are right.
                    component = accessible.queryComponent()
                    places[name] = (*component.getPosition(pyatspi.WINDOW_COORDS), *component.getSize())
        return places.get(control)

    def point(self, title, place, fx=0.5, fy=0.5):
        """A point in the control, or anywhere in the window's client area where the place is
        none of its controls or does not show; None where the window is not open."""
        area = self.window(title)
        if not area:
            return None
        control = self.place(title, place) if place in CONTROLS[title] else None
        x, y, width, height = control or (0, 0, area[2], area[3])
        return area[0] + x + int(fx * (width - 1)), area[1] + y + int(fy * (height - 1))

    def run(self, event):
        self.done.append(event)
        if event[0] == "key":
            self.desktop.key(event[1])
        elif event[0] == "click":
            _, title, place, button, fx, fy = event
            point = self.point(title, place, fx, fy)
            if point:
                self.desktop.click(*point, button)
        else:
            self.desktop.set_clipboard(event[1], event[2])
        time.sleep(0.03)
        self.check_running()

    def check_running(self):
        code = self.program.process.poll()
        if code is not None:
            cause = f"signal {signal.Signals(-code).name}" if code < 0 else f"exit code {code}"
            raise Failure(f"the program ended with {cause} after event {len(self.done)}: "
                          f"{describe(self.done[-1])}")


def open_licence(storm):
    if not storm.window(LICENCE):
        storm.desktop.click(*storm.point(EXERCISE, "Label3", 0.1), 1)
        storm.windows[LICENCE] = (time.monotonic(), wait_for("licence window", lambda: storm.desktop.window(LICENCE)))


def sweep(storm):
    """Every paste route into every text field, in every clipboard and selection state."""
    frame = wait_for("exercise window", lambda: atspi.window(EXERCISE))
    press(find(frame, pyatspi.ROLE_PUSH_BUTTON, "Start"))
    for title, field in TEXT_FIELDS:
        for state in CLIPBOARD_STATES:
            for route in PASTE_ROUTES:
                if title == LICENCE:
                    open_licence(storm)
                dismiss_boxes(storm)
                # A click puts the field's window in front and the insertion point in the field.
                storm.run(("click", title, field, 1, 0.0, 0.5))
                if route == "middle click":
                    storm.run(("clipboard", "primary", state))
                    storm.run(("click", title, field, 2, 0.0, 0.5))
                elif route == "context menu":
                    # The menu enables "Paste" for the text copied when it opens; the clipboard
                    # changes while it is open, and "p" chooses the entry.
                    storm.run(("clipboard", "clipboard", "plain text"))
                    storm.run(("key", "Menu"))
                    storm.run(("clipboard", "clipboard", state))
                    storm.run(("key", "p"))
                    storm.run(("key", "Escape"))
                else:
                    storm.run(("clipboard", "clipboard", state))
                    storm.run(("key", route))


def dismiss_boxes(storm, fresh=False):
    """Presses OK in every error box; fresh looks anew instead of trusting the last second."""
    for _ in range(20):
        if fresh:
            storm.windows.pop(BOX, None)
        box = storm.window(BOX) and atspi.window(BOX, (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG))
        if not box:
            return
        storm.windows.pop(BOX, None)
        press(find(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        wait_for("error box to close", lambda: not showing(box))
        storm.check_running()
    raise Failure("error boxes keep coming")


def counted(count, before):
    """Whether the count field moves from before within 2 s: a slow program, sanitized say, takes
    its time to judge."""
    try:
        return wait_for("judgement", lambda: text_of(count) != before, timeout=2)
    except Failure:
        return False


def judges_a_digit(storm):
    """Back to the question, then digits typed in front of the placeholder until the count rises."""
    # Whatever the storm did to the window through the desktop is undone first, as a child would.
    storm.desktop.focus(EXERCISE)
    storm.windows.clear()
    for key in ("Escape", "Escape"):
        storm.run(("key", key))
    dismiss_boxes(storm, fresh=True)
    frame = wait_for("exercise window", lambda: atspi.window(EXERCISE))
    for caption in ("Start", "Weiter"):
        button = next((control for control in atspi.descendants(frame)
                       if control.getRole() == pyatspi.ROLE_PUSH_BUTTON and control.name == caption
                       and showing(control)), None)
        if button:
            press(button)
            dismiss_boxes(storm, fresh=True)
    count = find(frame, pyatspi.ROLE_TEXT, "Richtige Antworten")
    answer = find(frame, pyatspi.ROLE_TEXT, "Antwort")
    wait_for("answer field", lambda: showing(answer))
    before = text_of(count)
    for answer_keys in [[str(digit)] for digit in range(10)] + [["1", "0"]]:
        dismiss_boxes(storm, fresh=True)
        storm.desktop.focus(EXERCISE)
        # A click puts the window in front and the insertion point in the field.
        storm.run(("click", EXERCISE, "Edit1", 1, 0.5, 0.5))
        for key in ["Home"] + answer_keys:
            storm.run(("key", key))
        if counted(count, before):
            # The next picture may be one of the damaged ones: its box comes after the count.
            time.sleep(1)
            dismiss_boxes(storm, fresh=True)
            return
    typed = text_of(answer)[:20]
    licence = atspi.window(LICENCE)
    memo = text_of(find(licence, pyatspi.ROLE_TEXT, "Lizenzbedingungen"))[:40] if licence else None
    # Where the typed keys went astray, the answer field is tried as an assistive tool fills it,
    # so that a program that no longer judges still fails; what was seen is printed.
    print(f"NOTE: no typed digit was counted; the answer field reads {typed!r}, the licence text "
          f"begins {memo!r}; trying the answer field's text interface", file=sys.stderr)
    for quantity in range(11):
        dismiss_boxes(storm, fresh=True)
        try:
            answer.queryEditableText().setTextContents(str(quantity))
        except GLib.Error as error:
            # The program replies once the answer's handler returns; an error box that the next,
            # damaged, picture opened holds the reply back until the box is closed.
            print(f"NOTE: no reply to setting {quantity}: {error.message}", file=sys.stderr)
        if counted(count, before):
            time.sleep(1)
            dismiss_boxes(storm, fresh=True)
            return
    raise Failure(f"no answer was counted, typed or set; the count stays {before!r}, "
                  f"the field reads {text_of(answer)[:20]!r}")


def program_folder(build, folder):
    """The pictures, two of them damaged and one missing, so that the storm meets error boxes."""
    bilder = os.path.join(folder, "bilder")
    shutil.copytree(os.path.join(build, "bilder"), bilder)
    for name in ("fzb_02_blau.bmp", "fzb_05_blau.bmp"):
        with open(os.path.join(bilder, name), "wb") as damaged:
            damaged.write(b"no bitmap")
    os.remove(os.path.join(bilder, "fzb_07_blau.bmp"))


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("session", choices=["x11", "wayland"])
    arguments.add_argument("build")
    arguments.add_argument("--events", type=int, default=300)
    arguments.add_argument("--seed", type=int, default=None)
    options = arguments.parse_args()
    options.build = os.path.abspath(options.build)
    seed = options.seed if options.seed is not None else random.SystemRandom().randrange(1 << 32)
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("QT_QPA_PLATFORM", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")}
    environment["QT_QPA_PLATFORM"] = "xcb" if options.session == "x11" else "wayland"
    print(f"storm on {options.session}: seed {seed}, {options.events} events", flush=True)
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as folder:
        program_folder(options.build, folder)
        try:
            desktop = (X11 if options.session == "x11" else Wayland)(folder)
        except OSError as error:
            print(f"SKIP: no pointer to drive: {error}", file=sys.stderr)
            return atspi.SKIP
        program = atspi.Program(options.build, folder, environment)
        storm = Storm(desktop, program)
        events = storm_events(seed, options.events)
        phase = "sweep"
        try:
            wait_for("exercise window", lambda: desktop.window(EXERCISE))
            sweep(storm)
            swept = time.monotonic()
            storm.done = []
            phase = "storm"
            for event in events:
                storm.run(event)
            stormed = time.monotonic()
            phase = "check"
            judges_a_digit(storm)
            desktop.close(EXERCISE)
            code = program.wait_for_exit()
            check(code == 0, f"exit code {code} after the exercise window was closed")
        except (Failure, subprocess.SubprocessError) as failure:
            print(f"FAIL ({options.session}, {phase}): {failure}", file=sys.stderr)
            if phase == "storm":
                print(f"replay: bash scripts/storm {options.session} --seed {seed} --events {len(storm.done)}",
                      file=sys.stderr)
            print("events:", file=sys.stderr)
            for number, event in enumerate(storm.done, 1):
                print(f"  {number:4} {describe(event)}", file=sys.stderr)
            return 1
        finally:
            program.stop()
            desktop.stop_owners()
    print(f"passed on {options.session}: seed {seed}, {options.events} events; the paste sweep took "
          f"{swept - started:.0f} s, the storm {stormed - swept:.0f} s, the check {time.monotonic() - stormed:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
