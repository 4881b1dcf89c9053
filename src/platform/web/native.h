#pragma once

#include "platform/control.h"
#include "platform/window.h"

#include <emscripten/val.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the browser backend keeps of the interface's objects: the DOM's elements. Each control
// and window carries its design name as its element's id, so that tests find it by that name.

struct platform::Form::Native {
    // The window's element, its title bar, the area that holds its controls, and the live
    // region through which its controls' announcements reach screen readers.
    emscripten::val window = emscripten::val::null();
    emscripten::val title = emscripten::val::null();
    emscripten::val client = emscripten::val::null();
    emscripten::val announcer = emscripten::val::null();
    // The control that the window gives the focus to when it is shown; the last to have it.
    emscripten::val focus = emscripten::val::null();
    bool main = false;
    std::vector<Handler> on_open;
};

struct platform::Control::Native {
    Native(emscripten::val made, Form::Native& window)
        : element(made)
        , form(window)
    {
    }

    emscripten::val element;
    Form::Native& form;
    // A text field's text as its change event last saw it: the browser's input event comes also
    // for an edit that leaves the text as it was.
    std::string text;
    std::vector<Handler> on_change;
    // Set between a press of the pointer and its release: focus that comes with it selects nothing.
    bool pressed = false;
    // A picture view's picture, at its own size, in a canvas of its own; null while there is none.
    emscripten::val picture = emscripten::val::null();
};

namespace platform::web {

using emscripten::val;

val document();
// A new element of the tag, appended to parent.
val make(const char* tag, val parent);
// A JavaScript string from UTF-8 text.
val text(std::string_view utf8);
// A JavaScript function that calls handler with its first argument, each call a delivery of its
// own; it lives as long as the page.
val callback(std::function<void(val argument)> handler);
// Calls handler with the event at each of the target's events of the type, a delivery of its own.
void listen(val target, const char* type, std::function<void(val event)> handler);
// Calls handler once, after delay_ms; returns the timer, for clear_timer.
val after(int delay_ms, std::function<void()> handler);
void clear_timer(val timer);

inline val element(const Control& control)
{
    return control.native().element;
}

} // namespace platform::web
