#include "platform/application.h"

#include "platform/web/error_box.h"
#include "platform/web/native.h"
#include "platform/window.h"

#include <emscripten.h>

namespace platform {

struct Application::Native { };

Application::Application(int&, char**)
    : native_(std::make_unique<Native>())
{
}

Application::~Application() = default;

// The page lives on after main: the runtime stays with the windows in main's frame, whose
// destructors never run, and the page's events are delivered until the tab is closed. An error
// box from the windows' making comes before the main window, as on the desktop.
int Application::run(Form& main_window)
{
    web::when_no_error_box([&main_window] { main_window.show_in_front(); });
    emscripten_exit_with_live_runtime();
}

} // namespace platform
