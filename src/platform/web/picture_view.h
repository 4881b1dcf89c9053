#pragma once

#include "platform/control.h"

#include <string>

namespace platform::web {

// The picture view's canvas follows the device's pixels from the start.
void prepare_picture(Control::Native& view);
// Reads the bitmap file; only once it has been read whole does it replace the picture shown.
void load_picture(Control::Native& view, const std::string& path);

} // namespace platform::web
