// The window's keyboard interface: Enter and Space press the focused button, Escape nothing,
// Tab follows the designed order, and a control hidden with the focus leaves none focused.
#include "win32_test.h"

#include <doctest.h>

using win32_test::press;
using win32_test::window_of;

namespace {

struct ButtonsWindow {
    platform::Form form{{100, 100, 300, 200}, "Form"};
    platform::Button second{form, {100, 10, 75, 25}, "Second", "Zwei"};
    platform::Button first{form, {10, 10, 75, 25}, "First", "Eins"};
    platform::TextField field{form, {10, 60, 60, 24}, "Field"};
    int first_clicks = 0;
    int second_clicks = 0;

    ButtonsWindow()
    {
        // Declared in another order than Tab takes them: the tab order is the one set here.
        form.set_tab_order({&first, &second, &field});
        first.on_click([this] { ++first_clicks; });
        second.on_click([this] { ++second_clicks; });
    }
};

} // namespace

TEST_CASE("Enter and Space press the focused button; Escape, and Enter elsewhere, press none")
{
    ButtonsWindow window;
    REQUIRE(win32_test::shown_and_active(window.form));
    window.first.set_focus();
    press(VK_RETURN);
    CHECK(window.first_clicks == 1);
    press(VK_SPACE);
    CHECK(window.first_clicks == 2);
    press(VK_ESCAPE);
    window.field.set_focus();
    press(VK_RETURN);
    press(VK_ESCAPE);
    CHECK(window.first_clicks == 2);
    CHECK(window.second_clicks == 0);
    CHECK(window.form.visible());
}

TEST_CASE("Tab follows the tab order, Shift+Tab goes back")
{
    ButtonsWindow window;
    REQUIRE(win32_test::shown_and_active(window.form));
    CHECK(GetFocus() == window_of(window.first)); // the first in tab order, at activation
    press(VK_TAB);
    CHECK(GetFocus() == window_of(window.second));
    press(VK_TAB);
    CHECK(GetFocus() == window_of(window.field));
    press(VK_TAB);
    CHECK(GetFocus() == window_of(window.first));
    INPUT shift{};
    shift.type = INPUT_KEYBOARD;
    shift.ki.wVk = VK_SHIFT;
    SendInput(1, &shift, sizeof shift);
    press(VK_TAB);
    shift.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &shift, sizeof shift);
    win32_test::settle();
    CHECK(GetFocus() == window_of(window.field));
}

TEST_CASE("a control hidden with the focus leaves none focused until Tab or the next activation")
{
    ButtonsWindow window;
    REQUIRE(win32_test::shown_and_active(window.form));
    window.second.set_focus();
    window.second.hide();
    CHECK(GetFocus() == window_of(window.form));
    press(VK_RETURN);
    CHECK(window.second_clicks == 0);
    press(VK_TAB);
    CHECK(GetFocus() == window_of(window.first));

    window.first.hide();
    platform::Form other{{500, 100, 200, 100}, "Other"};
    REQUIRE(win32_test::shown_and_active(other));
    REQUIRE(win32_test::shown_and_active(window.form));
    CHECK(GetFocus() == window_of(window.field));
}
