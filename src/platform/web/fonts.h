#pragma once

#include "platform/geometry.h"

#include <string>

namespace platform::web {

// The design's font as a CSS font shorthand, with the nearest faces the browser may have.
std::string css_font(const Font& font);

} // namespace platform::web
