#pragma once

// Small bitmap files that the reader's tests build and change, plain C++.

#include "core/bitmap_writer.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bitmap_files {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit picture of 2 × 2 pixels; its stored rows run bottom to top.
inline core::BitmapFile two_by_two()
{
    core::BitmapFile f;
    f.width = 2;
    f.height = 2;
    f.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    return f;
}

// A 24-bit picture whose bytes change from pixel to pixel and within each, so that a byte
// taken from the wrong place shows.
inline core::BitmapFile mixed_24(int width, int height)
{
    core::BitmapFile f;
    f.width = width;
    f.height = height;
    std::vector<std::uint32_t> values(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::abs(height)));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint32_t>(i + 1) * 2654435761u;
    f.pixels = core::pack_rows(values, width, 24);
    return f;
}

inline Bytes with(core::BitmapFile f, auto change)
{
    change(f);
    return core::write_bitmap(f);
}

inline Bytes cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

inline Bytes poke32(Bytes bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

} // namespace bitmap_files
