// A window smaller than its controls shows scroll bars, and loses them again once its client
// area without the bars holds the controls.
#include "win32_test.h"

#include <doctest.h>

using win32_test::window_of;

namespace {

bool has_bars(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) == (WS_HSCROLL | WS_VSCROLL);
}

bool has_no_bar(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) == 0;
}

// Resizes the window so that its client area without scroll bars is width x height.
void resize_client(HWND window, int width, int height)
{
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

TEST_CASE("scroll bars show while the window is smaller than its controls, and go when it holds them")
{
    platform::Form form{{100, 100, 417, 303}, "Form"};
    platform::Button button{form, {328, 248, 75, 25}, "Button", "Schließen"};
    const HWND window = window_of(form);
    form.show_in_front();
    resize_client(window, 403, 273);
    win32_test::settle();
    CHECK(has_no_bar(window));
    resize_client(window, 300, 200);
    win32_test::settle();
    CHECK(has_bars(window));
    // Exactly as large as the controls: the bars took room, but without them all fits.
    resize_client(window, 403, 273);
    win32_test::settle();
    CHECK(has_no_bar(window));
    resize_client(window, 403, 272);
    win32_test::settle();
    CHECK(has_bars(window));
}
