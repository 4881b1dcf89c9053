// The real error box: its caption, the main window disabled while it shows, and afterwards the
// window that was active active again with the focus on its control; a box before the main
// window shows leaves its focus as it was.
#include "win32_test.h"

#include "platform/error_box.h"
#include "platform/win32/text.h"

#include <doctest.h>

#include <stdexcept>
#include <string>

using win32_test::window_of;

namespace {

struct TwoWindows {
    platform::Form main{{100, 100, 300, 200}, "Main"};
    platform::Button button{main, {10, 10, 75, 25}, "Button", "Knopf"};
    platform::TextField field{main, {10, 60, 60, 24}, "Field"};
    platform::Form second{{500, 100, 200, 150}, "Second", &main};
    platform::Button close{second, {10, 10, 75, 25}, "Close", "Zu"};

    TwoWindows() { main.set_tab_order({&button, &field}); }

    bool both_enabled() const { return IsWindowEnabled(window_of(main)) && IsWindowEnabled(window_of(second)); }
};

void fail_in_a_delivery(const char* message)
{
    platform::guarded([message] { throw std::runtime_error(message); });
}

struct RealBox {
    HWND box = nullptr;
    std::wstring caption;
    bool owner_disabled = false;
};
RealBox* seen = nullptr;

BOOL CALLBACK find_box(HWND window, LPARAM)
{
    wchar_t window_class[16];
    GetClassNameW(window, window_class, 16);
    if (lstrcmpW(window_class, L"#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    seen->box = window;
    wchar_t caption[64];
    seen->caption.assign(caption, std::size_t(GetWindowTextW(window, caption, 64)));
    return FALSE;
}

// Runs inside the box's own message loop: finds the box, notes what it shows and closes it.
void CALLBACK close_the_box(HWND, UINT, UINT_PTR timer, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), find_box, 0);
    if (!seen->box)
        return;
    KillTimer(nullptr, timer);
    seen->owner_disabled = !IsWindowEnabled(platform::win32::main_window()->window());
    PostMessageW(seen->box, WM_COMMAND, IDOK, 0);
}

} // namespace

TEST_CASE("the real box, captioned with the program's title, gives the focus back after OK")
{
    TwoWindows windows;
    REQUIRE(win32_test::shown_and_active(windows.main));
    windows.field.set_focus();
    RealBox box;
    seen = &box;
    SetTimer(nullptr, 0, 50, close_the_box);
    fail_in_a_delivery("Bitmap ist ungültig");
    seen = nullptr;
    REQUIRE(box.box);
    CHECK(platform::win32::narrow(box.caption) == "tst_error_box");
    CHECK(box.owner_disabled);
    CHECK(windows.both_enabled());
    CHECK(GetActiveWindow() == window_of(windows.main));
    CHECK(GetFocus() == window_of(windows.field));
}

TEST_CASE("a box before the main window shows leaves the focus where the window set it")
{
    TwoWindows windows;
    windows.button.set_focus();
    RealBox box;
    seen = &box;
    SetTimer(nullptr, 0, 50, close_the_box);
    fail_in_a_delivery("Datei fehlt");
    seen = nullptr;
    REQUIRE(box.box);
    REQUIRE(win32_test::shown_and_active(windows.main));
    CHECK(GetFocus() == window_of(windows.button));
}
