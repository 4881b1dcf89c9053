// The text field on the EDIT control: its change events, the insertion point after a write, and
// the selection that the focus brings.
#include "win32_test.h"

#include <doctest.h>

#include <string>
#include <vector>

using win32_test::Selection;
using win32_test::selection_of;
using win32_test::window_of;

namespace {

struct FieldWindow {
    platform::Form form{{100, 100, 300, 200}, "Form"};
    platform::TextField field{form, {10, 10, 100, 30}, "Field"};
    platform::Button button{form, {10, 60, 75, 25}, "Button", "Knopf"};
    // The text the field held at each change event, seen from inside the event.
    std::vector<std::string> changes;

    FieldWindow()
    {
        form.set_tab_order({&field, &button});
        field.on_change([this] { changes.push_back(field.text()); });
    }
};

} // namespace

TEST_CASE("a write runs the change event before it returns, once, and none for the same text")
{
    FieldWindow window;
    window.field.set_text("?");
    CHECK(window.changes == std::vector<std::string>{"?"});
    CHECK(selection_of(window.field) == Selection{0, 0});
    window.field.set_text("?");
    CHECK(window.changes.size() == 1);
    window.field.set_text("??");
    CHECK(window.changes == std::vector<std::string>{"?", "??"});
    CHECK(selection_of(window.field) == Selection{0, 0});
}

TEST_CASE("a write from inside the change event runs the event again, nested")
{
    FieldWindow window;
    window.field.on_change([&] {
        window.changes.push_back(window.field.text());
        if (window.field.text() == "4")
            window.field.set_text("??");
    });
    window.field.set_text("4");
    CHECK(window.changes == std::vector<std::string>{"4", "??"});
    CHECK(window.field.text() == "??");
}

TEST_CASE("typed keys go in front of a written text, one event each, keypad digits too")
{
    FieldWindow window;
    REQUIRE(win32_test::shown_and_active(window.form));
    window.field.set_focus();
    // A write while the field has the focus leaves the insertion point in front of the text.
    window.field.set_text("?");
    REQUIRE(GetFocus() == window_of(window.field));
    win32_test::press('7');
    win32_test::press(VK_NUMLOCK);
    win32_test::press(VK_NUMPAD3);
    CHECK(window.field.text() == "73?");
    CHECK(window.changes == std::vector<std::string>{"?", "7?", "73?"});
    win32_test::press(VK_DELETE);
    CHECK(window.field.text() == "73");
    CHECK(window.changes.size() == 4);
}

TEST_CASE("the focus from the program or Tab selects the whole text, a click does not")
{
    FieldWindow window;
    REQUIRE(win32_test::shown_and_active(window.form));
    window.field.set_text("??");
    window.button.set_focus();
    window.field.set_focus();
    CHECK(selection_of(window.field) == Selection{0, 2});

    window.button.set_focus();
    win32_test::press(VK_TAB); // from the button, the last in tab order, round to the field
    REQUIRE(GetFocus() == window_of(window.field));
    CHECK(selection_of(window.field) == Selection{0, 2});

    window.button.set_focus();
    win32_test::click(window_of(window.field));
    REQUIRE(GetFocus() == window_of(window.field));
    const Selection clicked = selection_of(window.field);
    CHECK(clicked.start == clicked.end);
}

TEST_CASE("the read-only field keeps the window colour, the own background its colours")
{
    FieldWindow window;
    platform::TextField count{window.form, {10, 100, 40, 24}, "Count"};
    count.set_read_only(true);
    window.field.paint_own_background({255, 255, 0}, {0, 0, 0});
    const HWND form = window_of(window.form);
    const HDC dc = GetDC(window_of(count));
    const auto brush_for = [&](UINT message, const platform::TextField& field) {
        return reinterpret_cast<HBRUSH>(
            SendMessageW(form, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_of(field))));
    };
    CHECK(brush_for(WM_CTLCOLORSTATIC, count) == GetSysColorBrush(COLOR_WINDOW));
    CHECK(GetBkColor(dc) == GetSysColor(COLOR_WINDOW));
    brush_for(WM_CTLCOLOREDIT, window.field);
    CHECK(GetBkColor(dc) == RGB(255, 255, 0));
    CHECK(GetTextColor(dc) == RGB(0, 0, 0));
    ReleaseDC(window_of(count), dc);
}
