#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The alpha of a pixel that covers what lies beneath it.
inline constexpr std::uint32_t opaque = 0xFF000000u;

// One 24-bit pixel (blue, green, red bytes) as an opaque 0xAARRGGBB pixel.
inline std::uint32_t bgr_pixel(const std::uint8_t* p)
{
    return opaque | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// Converts one row of 24-bit pixels (blue, green, red bytes) into opaque 0xAARRGGBB pixels.
using BgrRow = void (*)(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width);

struct BgrConverter {
    const char* name;
    BgrRow convert;
    bool runs_here; // whether this processor has the instructions it needs
};

// The portable conversion; the others must give exactly its pixels.
void bgr_row(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width);

// Every conversion this build contains, the portable one first.
std::span<const BgrConverter> bgr_converters();

// The fastest conversion this processor runs.
BgrRow bgr_row_here();

} // namespace platform
