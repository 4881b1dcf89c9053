#!/usr/bin/python3
"""On a Wayland output with a whole scale factor, the exercise window's buffer is its designed
size times the factor, at the factor's buffer scale, and its picture area shows the start
picture with each of the picture's pixels a sharp block of factor × factor.

    tst_scaled.py BUILD_DIR FACTOR

Runs on the display that tests/harness/on_weston.sh provides, started with --scale=FACTOR. Qt draws no frame
here, so the buffer holds the client area alone, which has the outer size before a frame is known.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
import toplevels  # noqa: E402
from waiting import Failure, wait_for  # noqa: E402

TIMEOUT = 20
DESIGNED_SIZE = (464, 503)
PICTURE_AREA = (32, 48, 400, 225)  # left, top, width, height in the client area at 96 dpi


def start_picture(build, factor):
    """The start picture enlarged by pixel repetition: rows of blue, green, red, alpha."""
    left, top, width, height = PICTURE_AREA
    data = subprocess.run(["convert", os.path.join(build, "bilder", "bild_start_mirabund.bmp"),
                           "-scale", f"{width * factor}x{height * factor}!", "bgra:-"],
                          check=True, capture_output=True).stdout
    row = width * factor * 4
    return [data[y * row:(y + 1) * row] for y in range(height * factor)]


def colours(pixels):
    """The pixels' blue, green and red bytes; the fourth byte is unused in an opaque buffer."""
    return pixels[0::4] + pixels[1::4] + pixels[2::4]


def main():
    build, factor = sys.argv[1], int(sys.argv[2])
    watcher = toplevels.Watcher(os.environ["WAYLAND_DISPLAY"], "watched")
    environment = dict(os.environ, WAYLAND_DISPLAY="watched", QT_QPA_PLATFORM="wayland",
                       QT_WAYLAND_DISABLE_WINDOWDECORATION="1")
    program = subprocess.Popen([os.path.join(build, "mirabund")], cwd=build, env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    expected_size = (DESIGNED_SIZE[0] * factor, DESIGNED_SIZE[1] * factor)
    try:
        window = wait_for("exercise window", lambda: next((t for t in watcher.shown() if t.title == "Mirabund"), None),
                          TIMEOUT)

        def drawn_as_designed():
            buffer = window.shown()
            return buffer and (buffer.width, buffer.height) == expected_size and buffer.scale == factor and buffer
        buffer = wait_for(lambda: f"buffer of {expected_size} at scale {factor}", drawn_as_designed, TIMEOUT)
        left, top, width, height = (length * factor for length in PICTURE_AREA)
        expected = start_picture(build, factor)
        time.sleep(0.5)  # the start picture may come a frame after the first one
        for y in range(height):
            shown = buffer.row(top + y)[left * 4:(left + width) * 4]
            if colours(shown) != colours(expected[y]):
                raise Failure(f"row {y} of the picture area is not the start picture enlarged {factor} times")
    finally:
        program.terminate()
        program.wait(TIMEOUT)
    print(f"passed: buffer {expected_size} at scale {factor}, the picture filling its area")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        sys.exit(f"FAIL: {failure}")
