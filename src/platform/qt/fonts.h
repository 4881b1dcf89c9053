#pragma once

#include "platform/geometry.h"

#include <QFont>

namespace platform::qt {

// The design's font; where "MS Sans Serif" or "Arial" is missing, the metric-compatible
// Liberation Sans stands in.
QFont design_font(const Font& font);

} // namespace platform::qt
