#pragma once

// Small bitmap files for the reader's tests and the fuzzer's seed corpus, written by the
// program's own writer. Plain C++ so that the corpus maker needs no Qt.

#include "core/bitmap_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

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
