#pragma once

#include <memory>

namespace platform {

class Form;

// The application object: named by the program file's name (core::application_title), with the
// program's icon and one taskbar button, catching whatever an event delivery raises so that a
// failure shows the error box instead of ending the program.
class Application {
public:
    struct Native;

    Application(int& argc, char** argv);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // Shows the main window in the show state that the program was started with, then takes and
    // dispatches events until the main window is closed or the desktop session ends, which the
    // program agrees to without asking. Returns the exit code.
    int run(Form& main_window);

    Native& native() const { return *native_; }

private:
    std::unique_ptr<Native> native_;
};

} // namespace platform
