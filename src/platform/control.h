#pragma once

#include "platform/geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Form;

// A control in a window: made in its designed place inside the window's client area, named by
// its design name for tests and tools, owned by the object that holds it.
class Control {
public:
    // What the backend keeps of the control; each backend defines it.
    struct Native;

    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    void show();
    void hide();
    bool visible() const;
    // Hidden while it holds the keyboard focus, a control leaves the window with no focused
    // control instead of handing the focus on; the window's next activation or the next Tab
    // gives it to the first control in tab order.
    void set_focus();
    void set_font(const Font& font);

    // For screen readers. A control named by its caption (a button, a label) keeps that name.
    void set_accessible_name(std::string_view name);
    void set_accessible_description(std::string_view description);
    // Tells screen readers what just happened at the control, without changing what it shows;
    // the same message again is spoken again.
    void announce(std::string_view message);

    Native& native() const { return *native_; }

protected:
    explicit Control(std::unique_ptr<Native> native);

private:
    std::unique_ptr<Native> native_;
};

// Every handler that a control calls runs as a delivery of its own: a failure it raises shows
// the error box and skips the rest of that handler.
using Handler = std::function<void()>;

} // namespace platform
