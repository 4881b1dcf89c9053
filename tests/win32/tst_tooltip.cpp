// The copyright line's tooltip, with the real pointer resting on the line: it comes after the
// pointer has rested 500 ms and goes again 2500 ms later.
#include "program_windows.h"

#include <doctest.h>

#include <commctrl.h>

namespace {

HWND tooltip_of(HWND form)
{
    struct Search {
        HWND form;
        HWND found = nullptr;
    } search{form};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) {
            auto& wanted = *reinterpret_cast<Search*>(data);
            wchar_t name[32] = L"";
            GetClassNameW(window, name, int(std::size(name)));
            if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 && GetWindow(window, GW_OWNER) == wanted.form) {
                wanted.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void rest_pointer_on(HWND window)
{
    RECT place;
    GetWindowRect(window, &place);
    SetCursorPos((place.left + place.right) / 2 - 1, (place.top + place.bottom) / 2);
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = 1;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &move, sizeof move);
}

} // namespace

TEST_CASE("the copyright line's tooltip comes after 500 ms of rest and goes 2500 ms later")
{
    win32_test::ProgramWindows windows;
    const HWND form = win32_test::window_of(windows.Form1);
    const HWND line = windows.control(L"Label3");
    REQUIRE(win32_test::shown_and_active(windows.Form1));
    // Without SS_NOTIFY a label lets the mouse through to the window, and the tooltip sees none.
    CHECK((GetWindowLongPtrW(line, GWL_STYLE) & SS_NOTIFY) != 0);
    const HWND tooltip = tooltip_of(form);
    REQUIRE(tooltip);
    CHECK(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0) == 500);
    CHECK(SendMessageW(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0) == 2500);
    wchar_t text[64] = L"";
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = form;
    tool.uId = reinterpret_cast<UINT_PTR>(line);
    tool.lpszText = text;
    REQUIRE(SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    CHECK((tool.uFlags & TTF_SUBCLASS) != 0);
    CHECK(std::wstring(text) == L"Lizenzbedingungen");

    const ULONGLONG rested = GetTickCount64();
    rest_pointer_on(line);
    REQUIRE(win32_test::pump_until([&] { return IsWindowVisible(tooltip) != FALSE; }));
    const ULONGLONG shown = GetTickCount64();
    // Timers come late under load, never early: only the lower bounds are sharp.
    CHECK(shown - rested >= 450);
    REQUIRE(win32_test::pump_until([&] { return !IsWindowVisible(tooltip); }, 6000));
    CHECK(GetTickCount64() - shown >= 2400);
}
