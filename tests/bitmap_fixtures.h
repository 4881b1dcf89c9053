#pragma once

// Writes small Windows bitmap files for the reader's tests and the fuzzer's seed corpus.
// Plain C++ so that the corpus maker needs no Qt.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

struct BmpFile {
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

std::vector<std::uint8_t> write(const BmpFile& file);

// Stores pixel values (palette indices or whole pixels), `width` a row in file order, as
// rows of `bit_count` bits a value padded to four bytes.
std::vector<std::uint8_t> pack_rows(const std::vector<std::uint32_t>& values, int width,
                                    int bit_count);

// One pixel of 64 bits: blue, green, red and alpha as signed fixed-point numbers, 8192 = 1.0.
std::uint64_t wide_pixel(int blue, int green, int red, int alpha);

// Stores 64-bit pixels in file order; their rows need no padding.
std::vector<std::uint8_t> pack_wide(const std::vector<std::uint64_t>& values);

// Bits written as '0' and '1' (blanks between codes are skipped), from the high bit of each
// byte on; the last byte is filled with 0s.
std::vector<std::uint8_t> pack_bits(const std::string& bits);

// A palette of `count` distinct colours.
std::vector<std::uint32_t> palette(int count);

// One well-formed file for each format variant the reader knows, with a plain name.
struct Variant {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
std::vector<Variant> variants();

} // namespace fixtures
