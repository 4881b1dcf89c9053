#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace core {

// A decoded picture: rows from top to bottom, each pixel 0xAARRGGBB in one uint32_t,
// the order of bytes that QImage::Format_RGB32 / Format_ARGB32 paints directly.
struct Bitmap {
    using Pixels = std::vector<std::uint32_t>;

    int width = 0;
    int height = 0;
    bool has_alpha = false;
    Pixels pixels;

    bool empty() const { return pixels.empty(); }
};

// Decodes the bytes of a Windows or OS/2 bitmap file: 1 to 64 bits a pixel, uncompressed,
// with bit fields, RLE4, RLE8, RLE24 or Huffman 1D. No bytes give an empty picture.
// Throws Failure with "Bitmap ist ungültig" or "Stream-Lesefehler". Pixel data shorter
// than the header announces still loads: the missing bytes read as zero (palette entry 0,
// or black). Indices past the end of a short palette are drawn opaque black.
Bitmap decode_bitmap(std::span<const std::uint8_t> file);

// Reads a bitmap file through InputFile (see core/file.h), which gives its failures to open or
// read. Only the headers and the pixel data the picture needs are read, however large the file.
// On Linux the absolute path in the message is taken from the folder the program started in once
// the working directory has been removed; anything but a regular file gives the reason "Is a
// directory" (EISDIR) for a directory and "No such device or address" (ENXIO) otherwise. Or
// throws a decoding failure. A file that changes while it is read gives a picture of its
// headers' size or a failure.
Bitmap read_bitmap_file(const std::string& path);

} // namespace core
