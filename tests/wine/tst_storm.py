#!/usr/bin/python3
"""A seeded storm of keys, clicks and clipboard states (nothing, text, an image) over both
windows and any error box, made through the X server as a user makes them. Afterwards the
program must still run, judge a digit typed into the answer field, and end with code 0.

    tst_storm.py BUILD_DIR [--events N] [--seed S]

A failure prints the seed: the same seed and number of events replays the storm.
"""

import argparse
import os
import random
import struct
import subprocess
import time
import zlib

from wine_support import (BTSTART, BTSTOP, EDIT1, EDIT2, EXERCISE, IMAGE1, LABEL3, LICENCE, RGAUSWAHL, Failure,
                          Program, activate, answer_field_shown, area, check, click, client_rect,
                          is_exercise_window, key, quantity_shown, run, settle, wait_for, windows)

PLACES = {EXERCISE: [IMAGE1, EDIT1, BTSTART, BTSTOP, EDIT2, LABEL3 + (200, 13), RGAUSWAHL],
          LICENCE: [(8, 8, 393, 233), (328, 248, 75, 25)]}
KEYS = ([str(digit) for digit in range(10)] + ["a", "space", "Return", "Tab", "shift+Tab", "Escape", "BackSpace",
        "Delete", "Home", "End", "Left", "Right", "Up", "Down", "ctrl+a", "ctrl+z", "ctrl+c", "ctrl+x", "ctrl+v",
        "shift+Insert", "Menu"])


def png():
    rows = b"".join(b"\0" + b"\x80\x80\x80" * 8 for _ in range(8))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Clipboard:
    def __init__(self):
        self.owner = None

    def set(self, state):
        if self.owner:
            self.owner.kill()
            self.owner.wait()
            self.owner = None
        if state == "nothing":
            subprocess.run(["xsel", "--clear", "--clipboard"])
            return
        kind, content = ("image/png", png()) if state == "image" else ("UTF8_STRING", "7 Äpfel".encode())
        self.owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-target", kind, "-in"],
                                      stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.owner.stdin.write(content)
        self.owner.stdin.close()


def events(seed, count):
    chance = random.Random(seed)
    for _ in range(count):
        kind = chance.random()
        if kind < 0.55:
            yield ("key", chance.choice(KEYS))
        elif kind < 0.92:
            title = chance.choices([EXERCISE, LICENCE, "box"], weights=[6, 3, 1])[0]
            yield ("click", title, chance.randrange(8), chance.choices([1, 3], weights=[5, 1])[0],
                   chance.random(), chance.random())
        else:
            yield ("clipboard", chance.choice(["nothing", "text", "image"]))


def storm(program, seed, count, clipboard):
    for number, event in enumerate(events(seed, count)):
        check(program.running(), f"the program ended during the storm, at event {number}: {event}")
        if event[0] == "key":
            key(event[1])
        elif event[0] == "clipboard":
            clipboard.set(event[1])
        else:
            _, title, place, button, fx, fy = event
            targets = [w for w in windows(EXERCISE if title == "box" else title)
                       if title != "box" or not is_exercise_window(w)]
            if not targets:
                continue
            x, y, width, height = client_rect(targets[0])
            places = PLACES.get(title)
            if places and place < len(places):
                left, top, w, h = places[place]
                click(targets[0], left + int(fx * w), top + int(fy * h), button)
            else:
                click(targets[0], int(fx * width), int(fy * height), button)
        time.sleep(0.02)


def recover(program):
    """Closes error boxes and the licence window, and brings the exercise window back with a
    question on screen."""
    for _ in range(10):
        key("Escape")
        boxes = [w for w in windows(EXERCISE) if not is_exercise_window(w)]
        if not boxes:
            break
        activate(boxes[0])
        key("Return")
        time.sleep(0.3)
    exercise = wait_for("exercise window after the storm",
                        lambda: [w for w in windows(EXERCISE) if is_exercise_window(w)])[0]
    activate(exercise)
    if not answer_field_shown(exercise):
        click(exercise, BTSTART[0] + 37, BTSTART[1] + 12)
        wait_for("a question after Start", lambda: answer_field_shown(exercise))
    return exercise


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--events", type=int, default=300)
    parser.add_argument("--seed", type=int, default=int.from_bytes(os.urandom(4), "big"))
    args = parser.parse_args(argv)
    print(f"seed {args.seed}, {args.events} events")
    program = Program(args.build).start()
    exercise = wait_for("exercise window", lambda: windows(EXERCISE))[0]
    click(exercise, LABEL3[0] + 12, LABEL3[1] + 6)
    wait_for("licence window", lambda: windows(LICENCE))
    clipboard = Clipboard()
    try:
        storm(program, args.seed, args.events, clipboard)
        exercise = recover(program)
        # Clicked into the field, the digit goes where the click put the insertion point: at
        # the start, in front of the placeholder, it is the answer.
        click(exercise, EDIT1[0] + 2, EDIT1[1] + 20)
        key("Home", "shift+End", "BackSpace")
        quantity = quantity_shown(exercise)
        count = settle("count field", lambda: area(exercise, EDIT2).rows)
        key(*(["1", "0"] if quantity == 10 else [str(quantity)]))
        wait_for("a new count after the right digit", lambda: area(exercise, EDIT2).rows != count)
        activate(exercise)
        key("alt+F4")
        code = program.exit_code()
        check(code == 0, f"exit code {code}")
    except Failure as failure:
        raise Failure(f"{failure} (seed {args.seed}, {args.events} events)")
    finally:
        clipboard.set("nothing")


run(main)
