#!/usr/bin/python3
"""Bitmap files that other programs from Debian write, in the variants that each writes, read by
the program's own reader: each file's pixels must be those that its writing program reports when
it reads the file back itself. Each row also checks that the file is the variant it names (bits a
pixel, compression, header), so that a writer which chose another variant leaves no hole unseen.

    tst_foreign_bitmaps.py BITMAP_PIXELS

BITMAP_PIXELS is the program that writes the reader's pixels as a PAM picture. The pictures are
made here, each with as many colours as its variant holds, so that no writer needs to reduce
them. Exits 77, which ctest shows as skipped, where a writer is not installed; in CI (CI=true),
where scripts/common.sh installs them all, that is a failure.

None of these writers offers top-down rows; ImageMagick and GraphicsMagick write RLE8 alone (a
request for RLE4 gives RLE8); a 32-bit file without an alpha mask is opaque, as Windows shows it,
where ffmpeg reports its fourth byte as alpha. ffmpeg widens a 5- or 6-bit field to 8 bits by
repeating its high bits, the reader to the nearest of 255 × value / maximum: those rows take the
field's value from ffmpeg's report and widen it as the reader does.
"""

import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from waiting import Failure, check  # noqa: E402

SKIP = 77
WIDTH, HEIGHT = 37, 21  # odd, so that every row of every depth ends in padding


def rgba_picture(colour):
    """The picture whose pixel at x, y has the colour colour(x, y), as red, green, blue, alpha."""
    return bytes(channel for y in range(HEIGHT) for x in range(WIDTH) for channel in colour(x, y))


def palette_picture(colours):
    """A picture of exactly colours opaque colours, each in more than one place."""
    def colour(x, y):
        index = (x * 5 + y * 11) % colours
        return (index * 97 % 256, index * 53 % 256, 255 - index * 31 % 256, 255)
    return rgba_picture(colour)


PICTURES = {
    "two colours": palette_picture(2),
    "16 colours": palette_picture(16),
    "256 colours": palette_picture(256),
    "full colour": rgba_picture(lambda x, y: (x * 7 % 256, y * 12 % 256, x * y % 256, 255)),
    "translucent": rgba_picture(lambda x, y: (x * 7 % 256, y * 12 % 256, 200, (x + y) * 11 % 256)),
}


def pam(rgba):
    return b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (WIDTH, HEIGHT) + rgba


def ppm(rgba):
    rgb = bytes(value for index, value in enumerate(rgba) if index % 4 != 3)
    return b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + rgb


def read_pam(data):
    """The pixels of a PAM picture as red, green, blue, alpha; a picture without alpha is opaque."""
    header, _, pixels = data.partition(b"ENDHDR\n")
    fields = dict(line.split(b" ", 1) for line in header.splitlines()[1:] if b" " in line)
    size = (int(fields[b"WIDTH"]), int(fields[b"HEIGHT"]))
    if int(fields[b"DEPTH"]) == 4:
        return size, pixels
    return size, b"".join(pixels[i:i + 3] + b"\xff" for i in range(0, len(pixels), 3))


def read_ppm(data):
    """The pixels of a binary PPM picture, opaque, as red, green, blue, alpha."""
    parts = data.split(maxsplit=4)
    check(parts[0] == b"P6" and parts[3] == b"255", f"not an 8-bit PPM picture: {data[:20]!r}")
    width, height = int(parts[1]), int(parts[2])
    rgb = parts[4]
    return (width, height), b"".join(rgb[i:i + 3] + b"\xff" for i in range(0, width * height * 3, 3))


def run(command, stdin=None):
    result = subprocess.run(command, input=stdin, capture_output=True)
    check(result.returncode == 0, f"{' '.join(command)} ended with {result.returncode}: "
               f"{result.stderr.decode(errors='replace').strip()}")
    return result.stdout


# Each writer: the program it needs, how it writes a picture given as PAM bytes (with the
# options of the variant) into a file, and the pixels it reads back from that file.
def magick(program):
    def write(source, options, target):
        """The last option is the format's prefix, such as BMP3:."""
        with tempfile.NamedTemporaryFile(suffix=".pam") as pam_file:
            pam_file.write(source)
            pam_file.flush()
            run([*program, pam_file.name, *options[:-1], options[-1] + target])

    def report(file):
        return (WIDTH, HEIGHT), run([*program, file, "-depth", "8", "rgba:-"])
    return write, report


def pillow():
    from PIL import Image

    def write(source, mode, target):
        size, rgba = read_pam(source)
        picture = Image.frombytes("RGBA", size, rgba)
        picture = picture.convert(mode[0]) if mode[0] != "P" else picture.convert("RGB").quantize(256)
        picture.save(target, format="BMP")

    def report(file):
        with Image.open(file) as picture:
            return picture.size, picture.convert("RGBA").tobytes()
    return write, report


def netpbm():
    def write(source, options, target):
        with open(target, "wb") as file:
            file.write(run(["ppmtobmp", *options], ppm(read_pam(source)[1])))

    def report(file):
        return read_ppm(run(["bmptopnm", file]))
    return write, report


def ffmpeg():
    def write(source, options, target):
        with tempfile.NamedTemporaryFile(suffix=".pam") as pam_file:
            pam_file.write(source)
            pam_file.flush()
            run(["ffmpeg", "-v", "error", "-y", "-i", pam_file.name, "-c:v", "bmp", *options, target])

    def report(file):
        return (WIDTH, HEIGHT), run(["ffmpeg", "-v", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "rgba", "-"])
    return write, report


WRITERS = {
    "ImageMagick": ("/usr/bin/convert", lambda: magick(["/usr/bin/convert"])),
    "GraphicsMagick": ("/usr/bin/gm", lambda: magick(["/usr/bin/gm", "convert"])),
    "Pillow": ("/usr/lib/python3/dist-packages/PIL", pillow),
    "netpbm": ("/usr/bin/ppmtobmp", netpbm),
    "ffmpeg": ("/usr/bin/ffmpeg", ffmpeg),
}

# writer, picture, the writer's options, and the variant the file must be: header size, bits a
# pixel, compression (0 none, 1 RLE8, 3 bit fields), whether the header has an alpha mask; and
# for bit fields narrower than 8 bits, their widths in red, green, blue.
ROWS = [
    ("ImageMagick", "two colours", ["-type", "Palette", "BMP3:"], (40, 1, 0, False)),
    ("ImageMagick", "16 colours", ["-type", "Palette", "BMP3:"], (40, 4, 0, False)),
    ("ImageMagick", "256 colours", ["-type", "Palette", "-compress", "None", "BMP3:"], (40, 8, 0, False)),
    ("ImageMagick", "256 colours", ["-type", "Palette", "-compress", "RLE", "BMP3:"], (40, 8, 1, False)),
    ("ImageMagick", "16 colours", ["-type", "Palette", "-compress", "RLE", "BMP3:"], (40, 8, 1, False)),
    ("ImageMagick", "256 colours", ["-type", "Palette", "BMP2:"], (12, 8, None, False)),
    ("ImageMagick", "full colour", ["-type", "TrueColor", "BMP3:"], (40, 24, 0, False)),
    ("ImageMagick", "full colour", ["-type", "TrueColor", "BMP:"], (124, 24, 0, False)),
    ("ImageMagick", "translucent", ["-type", "TrueColorAlpha", "BMP:"], (124, 32, 3, True)),
    ("GraphicsMagick", "two colours", ["+matte", "-type", "Palette", "BMP3:"], (40, 1, 0, False)),
    ("GraphicsMagick", "16 colours", ["+matte", "-type", "Palette", "BMP3:"], (40, 4, 0, False)),
    ("GraphicsMagick", "256 colours", ["+matte", "-type", "Palette", "-compress", "None", "BMP3:"], (40, 8, 0, False)),
    ("GraphicsMagick", "256 colours", ["+matte", "-type", "Palette", "-compress", "RLE", "BMP3:"], (40, 8, 1, False)),
    ("GraphicsMagick", "full colour", ["-type", "TrueColor", "BMP3:"], (40, 24, 0, False)),
    ("GraphicsMagick", "translucent", ["-type", "TrueColorMatte", "BMP:"], (108, 32, 3, True)),
    ("Pillow", "two colours", ["1"], (40, 1, 0, False)),
    ("Pillow", "256 colours", ["P"], (40, 8, 0, False)),
    ("Pillow", "256 colours", ["L"], (40, 8, 0, False)),
    ("Pillow", "full colour", ["RGB"], (40, 24, 0, False)),
    ("Pillow", "translucent", ["RGBA"], (40, 32, 0, False)),
    ("netpbm", "two colours", ["-bpp", "1"], (40, 1, 0, False)),
    ("netpbm", "16 colours", ["-bpp", "4"], (40, 4, 0, False)),
    ("netpbm", "256 colours", ["-bpp", "8"], (40, 8, 0, False)),
    ("netpbm", "full colour", ["-bpp", "24"], (40, 24, 0, False)),
    ("netpbm", "16 colours", ["-os2", "-bpp", "4"], (12, 4, None, False)),
    ("netpbm", "full colour", ["-os2", "-bpp", "24"], (12, 24, None, False)),
    ("ffmpeg", "two colours", ["-pix_fmt", "monob"], (40, 1, 0, False)),
    ("ffmpeg", "256 colours", ["-pix_fmt", "pal8"], (40, 8, 0, False)),
    ("ffmpeg", "full colour", ["-pix_fmt", "rgb4_byte"], (40, 8, 0, False)),
    ("ffmpeg", "full colour", ["-pix_fmt", "rgb555le"], (40, 16, 0, False), (5, 5, 5)),
    ("ffmpeg", "full colour", ["-pix_fmt", "rgb565le"], (40, 16, 3, False), (5, 6, 5)),
    ("ffmpeg", "full colour", ["-pix_fmt", "bgr24"], (40, 24, 0, False)),
    ("ffmpeg", "translucent", ["-pix_fmt", "bgra"], (40, 32, 0, False)),
]


def variant(file):
    """The file's header size, bits a pixel, compression (None in a 12-byte header) and whether
    its header has an alpha mask."""
    with open(file, "rb") as bitmap:
        data = bitmap.read(14 + 124)
    header_size = struct.unpack_from("<I", data, 14)[0]
    if header_size == 12:
        return header_size, struct.unpack_from("<H", data, 24)[0], None, False
    bits, compression = struct.unpack_from("<HI", data, 28)
    alpha_mask = header_size >= 56 and compression == 3 and struct.unpack_from("<I", data, 66)[0] != 0
    return header_size, bits, compression, alpha_mask


def first_difference(ours, theirs):
    for index in range(0, len(theirs), 4):
        if ours[index:index + 4] != theirs[index:index + 4]:
            pixel = index // 4
            return f"pixel {pixel % WIDTH},{pixel // WIDTH}: ours {ours[index:index + 4].hex()}, " \
                   f"theirs {theirs[index:index + 4].hex()} (RGBA)"
    return "the sizes differ"


def widened_to_nearest(rgba, widths):
    """The pixels with each colour channel, widened from a field of its width by repeating bits,
    widened to the nearest instead."""
    maxima = [(1 << width) - 1 for width in widths]
    return bytes(value if index % 4 == 3 else
                 (255 * (value >> (8 - widths[index % 4])) + maxima[index % 4] // 2) // maxima[index % 4]
                 for index, value in enumerate(rgba))


def check_row(reader, folder, writer, picture, options, expected_variant, widths=None):
    write, report = WRITERS[writer][1]()
    file = os.path.join(folder, f"{writer} {picture} {' '.join(options)}.bmp".replace("/", "_").replace(":", ""))
    write(pam(PICTURES[picture]), options, file)
    found = variant(file)
    check(found == expected_variant, f"the file is the variant {found}, expected {expected_variant}")
    size, theirs = report(file)
    check(size == (WIDTH, HEIGHT), f"{writer} reports a size of {size}")
    if not found[3]:
        # Without an alpha mask every pixel is opaque, whatever a writer keeps in a fourth byte.
        theirs = b"".join(theirs[i:i + 3] + b"\xff" for i in range(0, len(theirs), 4))
    if widths:
        theirs = widened_to_nearest(theirs, widths)
    ours_size, ours = read_pam(run([reader, file]))
    check(ours_size == (WIDTH, HEIGHT), f"the reader gives a size of {ours_size}")
    check(ours == theirs, f"the reader departs from {writer}: {first_difference(ours, theirs)}")


def main():
    reader = sys.argv[1]
    missing = sorted(writer for writer, (path, _) in WRITERS.items() if not os.path.exists(path))
    if missing:
        message = f"not installed: {', '.join(missing)} (scripts/common.sh installs them)"
        if os.environ.get("CI") == "true":
            print(f"FAIL: {message}", file=sys.stderr)
            return 1
        print(f"SKIP: {message}", file=sys.stderr)
        return SKIP
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for row in ROWS:
            writer, picture, options = row[:3]
            name = f"{writer}, {picture}, {' '.join(options)}"
            try:
                check_row(reader, folder, *row)
                print(f"PASS: {name}")
            except Failure as failure:
                print(f"FAIL: {name}: {failure}", file=sys.stderr)
                failed += 1
    print(f"{len(ROWS) - failed} of {len(ROWS)} files read as their writers report them")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
