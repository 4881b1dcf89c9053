#pragma once

#include "platform/control.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// A single-line text field, without a length limit or an input filter, with one change event
// for every change of its text, typed, pasted or written by the program.
class TextField : public Control {
public:
    TextField(Form& form, Rect place, const char* name);

    std::string text() const;
    // Writing the text the field already holds changes nothing, the selection included; another
    // text puts the insertion point at the start, nothing selected, and runs the change event
    // before it returns. Focus from the keyboard or the program selects the whole text; a click
    // does not.
    void set_text(std::string_view text);
    void on_change(Handler handler);

    // Read-only, the field keeps the ordinary text-field background: it is not greyed.
    void set_read_only(bool read_only);
    // A background of the field's own, with a text, cursor and selection colour that stays
    // readable on it whatever the desktop's scheme; a selection shows inverted.
    void paint_own_background(Colour background, Colour text);
};

// A push button; Enter and the space bar press it while it has the focus, and it is never a
// window's default or cancel button.
class Button : public Control {
public:
    Button(Form& form, Rect place, const char* name, std::string_view caption);

    void set_caption(std::string_view caption);
    void on_click(Handler handler);
};

// A text label. Placed by its corner alone, it takes the width and height of its text on one
// line, whenever its caption changes.
class Label : public Control {
public:
    Label(Form& form, Rect place, const char* name, std::string_view caption = {});
    Label(Form& form, Point place, const char* name, std::string_view caption = {});

    void set_caption(std::string_view caption);
    void on_click(Handler handler);
    // Shown once the pointer has rested on the label for wake_up_ms, hidden again after duration_ms.
    void set_tooltip(std::string_view text, int wake_up_ms, int duration_ms);
};

// A framed group of radio buttons in one column, the first selected when it is made and one of
// them always selected; the items share the height below the caption evenly.
class RadioGroup : public Control {
public:
    RadioGroup(Form& form, Rect place, const char* name, std::string_view caption,
               std::initializer_list<std::string_view> items);

    // The selected item's position, counted from 0.
    int item_index() const;
    // Selects the item at `index`; an index outside the items changes nothing, so that one item
    // stays selected.
    void set_item_index(int index);
};

// A multi-line text field, word-wrapped, without scroll bars, editable; Enter makes a line
// break and Tab moves the focus on. Every paste and drop is taken safely: what holds nothing
// to insert inserts nothing.
class TextArea : public Control {
public:
    TextArea(Form& form, Rect place, const char* name, std::string_view text);

    std::string text() const;
};

// A picture area that shows a bitmap file at its own size, centred, rounded toward zero; a
// larger picture is cut at the edges, around a smaller one the window's background shows.
class PictureView : public Control {
public:
    PictureView(Form& form, Rect place, const char* name);

    // Replaces the picture with the file's only when the whole file has been read; otherwise the
    // old picture stays and the core's Failure reaches the caller. An empty file blanks the area.
    void load(const std::string& path);
};

} // namespace platform
