#pragma once

#include "platform/geometry.h"
#include "platform/window.h"

#include <functional>
#include <string>
#include <vector>

// How the tests of every backend reach the controls: as a user does, with real input into the
// window that has the focus, and by reading back what the window shows. A control is named by its
// design name within its window. Each backend has one implementation (driver_<backend>.cpp); this
// interface names no toolkit, so that a driver may as well sit outside the program, as a browser's
// automation does. A control or window that cannot be found or reached throws, which stops the
// test.
namespace driver {

// The test program's exit code, given back by main: in the browser, where a main that waits under
// Asyncify has already returned to the page, it ends the program with the code for its runner.
int finish(int code);

// Lets the program take and handle its events until done holds or the time has passed; whether it
// holds.
bool wait_until(const std::function<bool()>& done, int milliseconds = 5000);

// Shows the window in front and waits until it is the active one; whether it became so.
[[nodiscard]] bool open(platform::Form& form);
bool active(const platform::Form& form);
// Whether the window takes the user's input: not while the error box shows.
bool takes_input(const platform::Form& form);
std::string title(const platform::Form& form);

// select_to_end is Shift+End.
enum class Key { tab, back_tab, enter, keypad_enter, space, escape, home, end, select_to_end, delete_forward };

// Input into the window that has the focus, handled before these return.
void press(Key key);
// Types text on the main keyboard, or its digits on the keypad.
void type(const std::string& text);
void type_on_keypad(const std::string& digits);
// Puts the text on the clipboard, then pastes it with Ctrl+V.
void paste(const std::string& text);

// A left click on the control, in its middle or at a point inside it.
void click(const platform::Form& form, const char* name);
void click(const platform::Form& form, const char* name, platform::Point at);
// A left click on an item of a radio group, counted from 0.
void click_item(const platform::Form& form, const char* name, int index);

bool exists(const platform::Form& form, const char* name);
// A field's text, a button's or a label's caption, a group's caption.
std::string text(const platform::Form& form, const char* name);
bool visible(const platform::Form& form, const char* name);
// The names of the window's visible controls, sorted.
std::vector<std::string> visible_controls(const platform::Form& form);
// The control of the window that has the keyboard focus; empty when none of its controls has it.
std::string focused(const platform::Form& form);

// In a text field, in characters from the start: where the selection starts and ends; with
// nothing selected, both are the insertion point.
struct Selection {
    int start = 0;
    int end = 0;
    bool operator==(const Selection&) const = default;
};
Selection selection(const platform::Form& form, const char* name);

struct Item {
    std::string caption;
    bool checked = false;
    bool operator==(const Item&) const = default;
};
std::vector<Item> items(const platform::Form& form, const char* name);

// The colours a text field is painted in.
struct Colours {
    platform::Colour background;
    platform::Colour text;
};
Colours colours(const platform::Form& form, const char* name);
// The character height of the control's font, in pixels as laid out for 96 pixels per inch.
int font_pixel_size(const platform::Form& form, const char* name);
// The control's place in the window's client area, as laid out for 96 pixels per inch.
platform::Rect place(const platform::Form& form, const char* name);

// Makes the window's client area this large (without scroll bars), as for 96 pixels per inch.
void resize_client(platform::Form& form, int width, int height);
struct ScrollBars {
    bool horizontal = false;
    bool vertical = false;
    bool operator==(const ScrollBars&) const = default;
};
ScrollBars scroll_bars(const platform::Form& form);

} // namespace driver
