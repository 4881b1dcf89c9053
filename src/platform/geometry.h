#pragma once

#include <cstdint>

// The program's own small types for what the windows hand to the platform layer: places in
// pixels as laid out for 96 pixels per inch, colours, fonts. Texts are UTF-8 std::strings.
namespace platform {

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// The windows are designed in "MS Sans Serif" and "Arial"; where those are missing, each
// backend takes the nearest face the system has.
enum class Face { sans_serif, arial };

// A font as the design gives it: character height in pixels, as laid out for 96 pixels per inch.
struct Font {
    Face face = Face::sans_serif;
    int pixel_size = 11;
    bool bold = false;
};

} // namespace platform
