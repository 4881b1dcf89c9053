// At every resolution each control's font has the character height that the design gives it,
// scaled: where "MS Sans Serif" has no size near it (at 192 dpi), a scalable face stands in. Run
// at 192 dpi by ctest.
#include "program_windows.h"

#include <doctest.h>

#include <cstdlib>
#include <string>

namespace {

int character_height(HWND control)
{
    const HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return int(metrics.tmHeight - metrics.tmInternalLeading);
}

} // namespace

TEST_CASE("every control's font comes within two pixels of its scaled design height")
{
    win32_test::ProgramWindows program;
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const struct {
        const wchar_t* control;
        int designed;
    } fonts[] = {{L"Edit1", 27},  {L"BtStart", 13}, {L"BtStop", 13},    {L"Edit2", 13}, {L"Label1", 11},
                 {L"Label2", 19}, {L"Label3", 11},  {L"RGAuswahl", 11}, {L"Memo1", 11}, {L"BtClose", 11}};
    for (const auto& font : fonts) {
        const std::string name = platform::win32::narrow(font.control);
        CAPTURE(name);
        CAPTURE(dpi);
        const HWND control = program.control(font.control);
        REQUIRE(control);
        CHECK(std::abs(character_height(control) - MulDiv(font.designed, dpi, 96)) <= 2);
    }
}
