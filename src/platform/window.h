#pragma once

#include "platform/control.h"
#include "platform/geometry.h"

#include <initializer_list>
#include <memory>
#include <string_view>

namespace platform {

// A window laid out in fixed places: its controls keep their places and sizes when it is
// resized, extra space stays empty, and scroll bars appear when it is smaller than its visible
// controls. Its background is the system's button-face colour. Made hidden; the application
// shows the main window, the program the others.
class Form {
public:
    // What the backend keeps of the window; each backend defines it.
    struct Native;

    // `designed` is the window's outer rectangle, frame and title bar included, laid out for 96
    // pixels per inch: its corner stays a place in the screen's pixels, its size scales with the
    // screen. A window with an owner stays in front of it, is minimised and restored with it, and
    // has no taskbar button of its own.
    Form(Rect designed, const char* name, Form* owner = nullptr);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    void set_title(std::string_view title);
    // The font of every control that sets none of its own.
    void set_font(const Font& font);
    // The order in which Tab moves the focus, the first control first.
    void set_tab_order(std::initializer_list<Control*> controls);

    // Shows the window, brings it to the front and activates it; an open one only comes forward.
    void show_in_front();
    // Closing the main window ends the program; any other window is hidden, and keeps what it holds.
    void close();
    bool visible() const;

    // Runs whenever the program opens the window, not when it comes back from the taskbar.
    void on_open(Handler handler);

    Native& native() const { return *native_; }

private:
    std::unique_ptr<Native> native_;
};

} // namespace platform
