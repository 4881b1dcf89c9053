#pragma once

// The window icon's picture, src/app/mainicon.xpm, in the colours of 16-colour Windows: the
// program's icon resource and the setup's picture are drawn from it.
#include <array>
#include <cstdint>
#include <vector>

namespace icon_picture {

inline constexpr int size = 32;

// 0xRRGGBB, in the order of the 16-colour palette.
inline constexpr std::array<std::uint32_t, 16> palette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
    0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff,
};

std::vector<int> indexed_picture();

} // namespace icon_picture
