#pragma once

#include "platform/geometry.h"

#include <functional>
#include <string>
#include <vector>

// Between the platform layer's shared code in this folder and the backend beside it; the windows
// never see it. Behaviour that does not depend on the toolkit is written once here, and each
// backend provides only what its toolkit does differently.
namespace platform::backend {

// Provided by each backend.

// The toolkit's own error box with the given text, the stop icon and one OK, captioned with the
// application's title; returns once OK has closed it.
void show_native_error_box(const std::string& text);

// Runs `box` while the error box shows, with what the backend does around it: every window of
// the program disabled meanwhile, and afterwards the window that was active active again, with
// the focus on its control.
void around_error_box(const std::function<void()>& box);

// Written once, for every backend.

// The places of a radio group's `count` items in one column, inside `inner`, the area that the
// group's frame and caption leave, as its toolkit draws them: each item 5 pixels (laid out for 96
// pixels per inch, turned into the backend's pixels by `scaled`) from the area's left edge and
// reaching its right one, the area's height shared evenly and what is left of it split above and
// below.
std::vector<Rect> radio_item_places(Rect inner, int (*scaled)(int), int count);

} // namespace platform::backend
