#include "platform/fonts.h"

namespace platform {

QFont design_font(const QStringList& families, int pixel_size, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

} // namespace platform
