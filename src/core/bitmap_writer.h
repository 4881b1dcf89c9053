#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace core {

// The headers and pixel data of a bitmap file to write; the defaults make a Windows bitmap
// with a 40-byte information header. Every field is written as given, so that the tests can
// write damaged files as well.
struct BitmapFile {
    std::uint32_t header_size = 40; // 12 is the OS/2 1.x core header, 16 to 64 OS/2 2.x but 40, 52, 56
    std::int32_t width = 5;
    std::int32_t height = 3; // negative: rows stored top to bottom
    std::uint16_t planes = 1;
    std::uint16_t bit_count = 24;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0;
    // Red, green, blue and alpha masks: inside a Windows header of 52 bytes or more, else after it.
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB each
    std::uint32_t gap = 0; // bytes between the colour table and the pixel data
    std::optional<std::uint32_t> pixel_offset; // a bfOffBits other than the true one
    std::vector<std::uint8_t> pixels; // the pixel data as stored
};

// The whole file: file header, information header, masks, colour table and pixel data.
// The resolution written is 72 dots per inch.
std::vector<std::uint8_t> write_bitmap(const BitmapFile& file);

// Stores pixel values (palette indices or whole pixels, 0x00RRGGBB at 24 bits), `width` a row
// in file order, as rows of `bit_count` bits a value padded to four bytes.
std::vector<std::uint8_t> pack_rows(const std::vector<std::uint32_t>& values, int width, int bit_count);

} // namespace core
