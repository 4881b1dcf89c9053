#pragma once

#include <QFont>

namespace platform {

// The windows are designed in "MS Sans Serif" and "Arial"; where those are missing, the
// metric-compatible Liberation Sans stands in.
enum Face { sans_serif, arial };

// A font as the design gives it: character height in pixels, as laid out for 96 pixels per inch.
QFont design_font(Face face, int pixel_size, bool bold = false);

} // namespace platform
