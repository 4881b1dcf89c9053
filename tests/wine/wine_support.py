"""What the black-box tests under Wine share: starting Mirabund.exe in a folder of its own,
finding its windows by their titles, real input through the X server (xdotool), and reading
what the screen shows (the X server's pixels, read with Xlib).

The tests run inside tests/harness/on_wine.sh, which gives each its X server, window manager and
Wine prefix. A helper that checks something returns its verdict or raises Failure; run() turns
that into exit code 1, a missing tool into 77 (skipped).
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from waiting import Failure, check, wait_for  # noqa: E402,F401

EXERCISE, LICENCE = "Mirabund", "Lizenzbedingungen"
# The windows' designed outer rectangles at 96 dpi, frame and title bar included: x, y, width, height.
DESIGNED = {EXERCISE: (783, 247, 464, 503), LICENCE: (192, 107, 417, 303)}

# The exercise window's controls as laid out for 96 dpi: left, top, width, height in the client area.
IMAGE1 = (32, 48, 400, 225)
EDIT1 = (192, 304, 49, 40)
BTSTART = (64, 304, 75, 25)
BTSTOP = (280, 304, 75, 25)
EDIT2 = (64, 384, 33, 24)
LABEL3 = (88, 448)
RGAUSWAHL = (384, 288, 65, 153)
YELLOW = (255, 255, 0)

# Where the client area begins inside the X window: (0, 0) under the window manager's frames;
# a test run with Wine's own frames sets Wine's frame here.
client_offset = (0, 0)


def run(main):
    """Runs the test's main(args): exit code 0, 1 on a Failure, 77 where a tool is missing."""
    for tool in ("xdotool", "xwininfo", "xprop"):
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed")
            sys.exit(77)
    try:
        main(sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
    print("PASS")


def settle(what, look, timeout=20):
    """What look() gives once it gives the same twice in a row, 0.1 s apart."""
    last = [look()]

    def same():
        time.sleep(0.1)
        now = look()
        steady, last[0] = now == last[0], now
        return steady
    wait_for(f"steady {what}", same, timeout)
    return last[0]


def command(*words, check_code=True):
    return subprocess.run(words, capture_output=True, text=True, check=check_code).stdout


# ---- Windows by title ----

def windows(title):
    """The mapped X windows titled exactly title, oldest first."""
    found = command("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$", check_code=False)
    return [int(window) for window in found.split()]


def window(title, timeout=20):
    return wait_for(f"window {title!r}", lambda: windows(title), timeout)[0]


def title_of(window_id):
    return command("xdotool", "getwindowname", str(window_id)).rstrip("\n")


def client_rect(window_id):
    """(x, y, width, height) of the X window on the screen: under a window manager's frame, the
    Windows client area; where Wine draws the frame itself, the whole window."""
    info = command("xwininfo", "-id", str(window_id))
    field = {name: int(value) for name, value in re.findall(r"^\s*([A-Za-z -]+):\s+(-?\d+)\s*$", info, re.M)}
    return (field["Absolute upper-left X"], field["Absolute upper-left Y"], field["Width"], field["Height"])


_wine_frame = None


def wine_frame():
    """Wine's frame of a resizable window with a title bar at the prefix's dpi: left, top, right,
    bottom. Wine's versions draw it differently (at 96 dpi its top is 23 pixels in Wine 8 and 30
    in Wine 10), so the rows ask Wine for it (wine_frame.exe, which ctest names in WINE_FRAME_EXE)
    rather than assume one; it is still a frame: equal borders at the sides and the bottom, and a
    top that holds them and a title bar."""
    global _wine_frame
    if _wine_frame is None:
        exe = os.environ.get("WINE_FRAME_EXE", "")
        check(os.path.exists(exe), f"no wine_frame.exe at WINE_FRAME_EXE={exe!r}")
        _wine_frame = tuple(int(n) for n in command("wine", exe).split())
        check(len(_wine_frame) == 4, f"wine_frame.exe printed {_wine_frame}")
        left, top, right, bottom = _wine_frame
        check(0 < left == right == bottom < top, f"Wine's frame {_wine_frame} is no frame with a title bar")
    return _wine_frame


def designed_outer(title, scale=1.0):
    x, y, width, height = DESIGNED[title]
    return x, y, round(width * scale), round(height * scale)


def designed_client(title, scale=1.0):
    """Where the client area of the window placed as designed lies: inside Wine's frame."""
    x, y, width, height = designed_outer(title, scale)
    left, top, right, bottom = wine_frame()
    return x + left, y + top, width - left - right, height - top - bottom


def is_exercise_window(window_id):
    """Of the windows titled "Mirabund", the exercise window, not an error box: it has the
    designed exercise window's client size."""
    return client_rect(window_id)[2:] == designed_client(EXERCISE)[2:]


def frame_extents(window_id):
    """The window manager's frame around the window: left, right, top, bottom."""
    found = re.findall(r"\d+", command("xprop", "-id", str(window_id), "_NET_FRAME_EXTENTS", check_code=False))
    return tuple(int(n) for n in found[-4:]) if len(found) >= 4 else (0, 0, 0, 0)


def outer_rect(window_id):
    x, y, width, height = client_rect(window_id)
    left, right, top, bottom = frame_extents(window_id)
    return (x - left, y - top, width + left + right, height + top + bottom)


def window_states(window_id):
    return command("xprop", "-id", str(window_id), "_NET_WM_STATE", check_code=False)


def active_window():
    return int(command("xdotool", "getactivewindow", check_code=False).strip() or 0)


def activate(window_id):
    subprocess.run(["xdotool", "windowactivate", "--sync", str(window_id)], capture_output=True)
    wait_for("window in front", lambda: active_window() == window_id, 10)


# ---- Input ----

def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def click(window_id, x, y, button=1):
    """A click at (x, y) in the window's client area."""
    x, y = x + client_offset[0], y + client_offset[1]
    subprocess.run(["xdotool", "mousemove", "--window", str(window_id), str(x), str(y), "click", str(button)],
                   check=True)


# ---- Pixels ----

class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


_xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XDefaultRootWindow.restype = ctypes.c_ulong
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XGetImage.restype = ctypes.POINTER(_XImage)
_xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_xlib.XFree.argtypes = [ctypes.c_void_p]
_display = None


class Picture:
    """Pixels read from the screen, (red, green, blue) by position inside the rectangle read."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def at(self, x, y):
        return self.rows[y][x]

    def count(self, predicate):
        return sum(1 for row in self.rows for pixel in row if predicate(pixel))


def screen(x, y, width, height):
    """The screen's pixels in the rectangle, cut to the screen (24-bit TrueColor, as Xvfb runs)."""
    global _display
    if _display is None:
        _display = _xlib.XOpenDisplay(None)
        check(_display, "cannot open the X display")
    x0, y0 = max(x, 0), max(y, 0)
    width, height = max(min(width - (x0 - x), 4000), 1), max(min(height - (y0 - y), 4000), 1)
    image = _xlib.XGetImage(_display, _xlib.XDefaultRootWindow(_display), x0, y0, width, height,
                            0xFFFFFFFF, 2)  # ZPixmap
    check(image, "the X server gives no pixels there")
    shot = image.contents
    data = ctypes.string_at(shot.data, shot.bytes_per_line * shot.height)
    step, line = shot.bits_per_pixel // 8, shot.bytes_per_line
    rows = [[(data[row * line + col * step + 2], data[row * line + col * step + 1], data[row * line + col * step])
             for col in range(shot.width)] for row in range(shot.height)]
    picture = Picture(shot.width, shot.height, rows)
    _xlib.XFree(shot.data)
    _xlib.XFree(image)
    return picture


def area(window_id, rect, scale=1.0):
    """The pixels of a control's rectangle (designed at 96 dpi) in the window's client area."""
    x, y, _, _ = client_rect(window_id)
    left, top, width, height = (round(n * scale) for n in rect)
    return screen(x + client_offset[0] + left, y + client_offset[1] + top, width, height)


def is_blue(pixel):
    red, green, blue = pixel
    return blue > 150 and blue > red + 60 and blue > green + 60


def is_dark(pixel):
    return max(pixel) < 100


def blue_regions(picture, smallest=30):
    """The number of 4-connected blue regions: the things a quantity picture shows."""
    seen = set()
    regions = 0
    for y in range(picture.height):
        for x in range(picture.width):
            if (x, y) in seen or not is_blue(picture.at(x, y)):
                continue
            size, todo = 0, [(x, y)]
            seen.add((x, y))
            while todo:
                px, py = todo.pop()
                size += 1
                for nx, ny in ((px - 1, py), (px + 1, py), (px, py - 1), (px, py + 1)):
                    if (0 <= nx < picture.width and 0 <= ny < picture.height and (nx, ny) not in seen
                            and is_blue(picture.at(nx, ny))):
                        seen.add((nx, ny))
                        todo.append((nx, ny))
            regions += size >= smallest
    return regions


# ---- The program ----

class Program:
    """Mirabund.exe copied with its pictures into a folder of its own and started there."""

    def __init__(self, build, folder=None, pictures=True):
        self.folder = folder or os.path.join(os.environ["HOME"], "Mirabund")
        os.makedirs(self.folder, exist_ok=True)
        self.exe = os.path.join(self.folder, "Mirabund.exe")
        shutil.copy(os.path.join(build, "Mirabund.exe"), self.exe)
        if pictures:
            shutil.copytree(os.path.join(build, "bilder"), os.path.join(self.folder, "bilder"), dirs_exist_ok=True)
        self.process = None
        self.log = os.path.join(self.folder, "wine.log")

    def start(self, *launcher, debug="-all"):
        """Starts the program through wine, after launcher's words (start /max, a launcher exe)
        where given, which get the program's Windows path; Wine's debug channels in debug go to
        wine.log in the folder."""
        env = dict(os.environ, WINEDEBUG=debug)
        exe = command("winepath", "-w", self.exe).strip() if launcher else self.exe
        with open(self.log, "w") as log:
            self.process = subprocess.Popen(["wine", *launcher, exe], cwd=self.folder, env=env,
                                            stdout=log, stderr=log)
        return self

    def exit_code(self, timeout=20):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program has not ended {timeout} s after it was told to")

    def running(self):
        return self.process.poll() is None

    def log_text(self):
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return log.read()


def build_dir(args):
    check(args and os.path.exists(os.path.join(args[0], "Mirabund.exe")), "usage: TEST BUILD_DIR (with Mirabund.exe)")
    return args[0]


# ---- The exercise window, read from the screen ----

def answer_field_shown(window_id, scale=1.0):
    """The answer field is up: its yellow fills most of its rectangle."""
    picture = area(window_id, EDIT1, scale)
    return picture.count(lambda pixel: pixel == YELLOW) > picture.width * picture.height // 2


def field_ink(window_id, scale=1.0):
    """The dark pixels of the answer field's text ("?", "??", a digit); the caret, which Wine
    draws inverted (blue on yellow), is left out."""
    picture = area(window_id, EDIT1, scale)
    return frozenset((x, y) for y in range(picture.height) for x in range(picture.width)
                     if is_dark(picture.at(x, y)))


def ink_width(ink):
    return max(x for x, _ in ink) - min(x for x, _ in ink) + 1 if ink else 0


def quantity_shown(window_id, scale=1.0):
    """The number of blue things in the picture area, once the picture stands still."""
    return settle("picture", lambda: blue_regions(area(window_id, IMAGE1, scale)))
