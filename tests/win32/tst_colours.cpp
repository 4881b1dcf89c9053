// Under a high-contrast colour set every text of both windows takes the system's colours; only
// the answer field keeps its yellow with dark text, and the read-only count field is not greyed.
#include "program_windows.h"

#include <doctest.h>

namespace {

constexpr COLORREF yellow = RGB(255, 255, 0);
constexpr COLORREF dark = RGB(0, 0, 0);

// A high-contrast set of the system's colours, each of its own, while the test runs.
struct HighContrast {
    static constexpr int elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT};
    COLORREF before[std::size(elements)];

    HighContrast()
    {
        const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 96), RGB(0, 255, 255)};
        for (std::size_t index = 0; index < std::size(elements); ++index)
            before[index] = GetSysColor(elements[index]);
        SetSysColors(int(std::size(elements)), elements, colours);
    }
    ~HighContrast() { SetSysColors(int(std::size(elements)), elements, before); }
};

struct Painted {
    COLORREF text;
    COLORREF background;
    COLORREF brush;
};

// What the control's window gets from its parent for painting its text, as the control asks.
Painted painted(HWND control, UINT message)
{
    const HDC dc = GetDC(control);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(control), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    LOGBRUSH solid{};
    GetObjectW(brush, sizeof solid, &solid);
    const Painted colours{GetTextColor(dc), GetBkColor(dc), solid.lbColor};
    ReleaseDC(control, dc);
    return colours;
}

struct Expected {
    const wchar_t* control;
    UINT message;
    Painted colours;
};

} // namespace

TEST_CASE("under high contrast only the answer field keeps colours of its own")
{
    HighContrast scheme;
    win32_test::ProgramWindows windows;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF window_text = GetSysColor(COLOR_WINDOWTEXT);
    const Painted on_face{window_text, face, face};
    const Painted field{window_text, window, window};
    // A read-only field asks as a label does; it must not get the labels' button face.
    const Expected table[] = {
        {L"Edit1", WM_CTLCOLOREDIT, {dark, yellow, yellow}},
        {L"Edit2", WM_CTLCOLORSTATIC, field},
        {L"Memo1", WM_CTLCOLOREDIT, field},
        {L"Label1", WM_CTLCOLORSTATIC, on_face},
        {L"Label2", WM_CTLCOLORSTATIC, on_face},
        {L"Label3", WM_CTLCOLORSTATIC, on_face},
        {L"RGAuswahl", WM_CTLCOLORSTATIC, on_face},
    };
    for (const Expected& row : table) {
        CAPTURE(platform::win32::narrow(row.control));
        const Painted colours = painted(windows.control(row.control), row.message);
        CHECK(colours.text == row.colours.text);
        CHECK(colours.background == row.colours.background);
        CHECK(colours.brush == row.colours.brush);
    }
    for (HWND item : win32_test::radio_buttons(win32_test::window_of(windows.Form1)))
        CHECK(painted(item, WM_CTLCOLORSTATIC).brush == face);
    for (const wchar_t* button : {L"BtStart", L"BtStop", L"BtClose"})
        CHECK(painted(windows.control(button), WM_CTLCOLORBTN).brush == face);
}

// The pixels on the screen, inside the fields' frames and beside them.
TEST_CASE("under high contrast the fields show their backgrounds on the screen")
{
    HighContrast scheme;
    win32_test::ProgramWindows windows;
    REQUIRE(win32_test::shown_and_active(windows.Form1));
    SendMessageW(windows.control(L"BtStart"), BM_CLICK, 0, 0);
    const HDC screen = GetDC(nullptr);
    const auto inside = [&](const wchar_t* name) {
        RECT place;
        GetWindowRect(windows.control(name), &place);
        return GetPixel(screen, place.right - 4, place.bottom - 4);
    };
    // The fields that Start shows are painted once their messages have been handled.
    CHECK(win32_test::pump_until([&] { return inside(L"Edit1") == yellow; }));
    CHECK(inside(L"Edit2") == GetSysColor(COLOR_WINDOW));
    RECT edit2;
    GetWindowRect(windows.control(L"Edit2"), &edit2);
    CHECK(GetPixel(screen, edit2.right + 4, edit2.top) == GetSysColor(COLOR_BTNFACE));
    ReleaseDC(nullptr, screen);
}
