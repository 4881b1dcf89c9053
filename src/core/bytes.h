#pragma once

#include <cstdint>

// Values as bitmap files store them: little-endian, pixels as blue, green, red bytes.
namespace core {

// The alpha of a pixel that covers what lies beneath it.
inline constexpr std::uint32_t opaque = 0xFF000000u;

inline std::uint32_t u16(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}

inline std::uint32_t u32(const std::uint8_t* p)
{
    return u16(p) | u16(p + 2) << 16;
}

// One 24-bit pixel (blue, green, red bytes) as an opaque 0xAARRGGBB pixel.
inline std::uint32_t bgr_pixel(const std::uint8_t* p)
{
    return opaque | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

} // namespace core
