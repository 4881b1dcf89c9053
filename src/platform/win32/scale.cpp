#include "platform/win32/scale.h"

#include <map>
#include <tuple>

namespace platform::win32 {

int screen_dpi()
{
    static const int dpi = [] {
        ScreenDc screen;
        const int pixels_per_inch = GetDeviceCaps(screen.get(), LOGPIXELSY);
        return pixels_per_inch > 0 ? pixels_per_inch : 96;
    }();
    return dpi;
}

int scaled(int designed)
{
    return MulDiv(designed, screen_dpi(), 96);
}

RECT scaled(const Rect& designed)
{
    return {scaled(designed.left), scaled(designed.top), scaled(designed.left + designed.width),
            scaled(designed.top + designed.height)};
}

namespace {

Font create_font(const platform::Font& font)
{
    LOGFONTW description{};
    // A negative height is the character height, without the room above the letters.
    description.lfHeight = -scaled(font.pixel_size);
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    if (font.face == Face::arial) {
        description.lfCharSet = ANSI_CHARSET;
        description.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        lstrcpynW(description.lfFaceName, L"Arial", LF_FACESIZE);
    } else {
        description.lfCharSet = DEFAULT_CHARSET;
        description.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        lstrcpynW(description.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
    }
    return Font(CreateFontIndirectW(&description));
}

} // namespace

HFONT font_for(const platform::Font& font)
{
    static std::map<std::tuple<Face, int, bool>, Font> made;
    const auto key = std::tuple(font.face, font.pixel_size, font.bold);
    auto found = made.find(key);
    if (found == made.end())
        found = made.emplace(key, create_font(font)).first;
    return found->second.get();
}

SIZE text_extent(HFONT font, std::wstring_view text)
{
    ScreenDc screen;
    Selected selected(screen.get(), font);
    RECT extent{0, 0, 0, 0};
    DrawTextW(screen.get(), text.data(), int(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {extent.right - extent.left, extent.bottom - extent.top};
}

} // namespace platform::win32
