#pragma once

#include <functional>
#include <string>

namespace platform::web {

// The program's name, the error box's caption: from the program file's name, as on the desktop.
std::string application_title();

// Runs then once no error box shows: at once, or after the last OK.
void when_no_error_box(std::function<void()> then);

} // namespace platform::web
