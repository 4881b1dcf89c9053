#include "platform/web/fonts.h"

namespace platform::web {

std::string css_font(const Font& font)
{
    const char* faces = font.face == Face::arial
        ? "Arial, 'Liberation Sans', Helvetica, sans-serif"
        : "'MS Sans Serif', 'Microsoft Sans Serif', Tahoma, 'Liberation Sans', "
          "Arial, sans-serif";
    return std::string(font.bold ? "bold " : "") + std::to_string(font.pixel_size) + "px " + faces;
}

} // namespace platform::web
