#include "platform/win32/scale.h"

#include <cstdlib>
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

// Texts are measured in a context of the screen's kind made once, rather than in the screen's own:
// each GetDC of the screen costs Wine a few round trips to its server, and the windows' building
// measures often.
HDC measuring_dc()
{
    static const struct Measuring {
        ~Measuring() { DeleteDC(dc); }
        const HDC dc = CreateCompatibleDC(nullptr);
    } measuring;
    return measuring.dc;
}

Font make_font(const platform::Font& font, const wchar_t* face, BYTE character_set)
{
    LOGFONTW description{};
    // A negative height is the character height, without the room above the letters.
    description.lfHeight = -scaled(font.pixel_size);
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = character_set;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpynW(description.lfFaceName, face, LF_FACESIZE);
    return Font(CreateFontIndirectW(&description));
}

// What the system made of a font: its character height and the face it took.
struct Realized {
    int character_height = 0;
    wchar_t face[LF_FACESIZE] = L"";
};

Realized realized(HFONT font)
{
    Selected selected(measuring_dc(), font);
    Realized made;
    TEXTMETRICW metrics{};
    GetTextMetricsW(measuring_dc(), &metrics);
    made.character_height = int(metrics.tmHeight - metrics.tmInternalLeading);
    GetTextFaceW(measuring_dc(), LF_FACESIZE, made.face);
    return made;
}

// "MS Sans Serif" is a bitmap font of a few sizes. Where none comes near the height asked, as
// at 192 dpi, a scalable face of about its width takes its place; at 96 dpi the
// design's sizes all come within 3 pixels (19 gets 16), and so look as designed.
Font create_font(const platform::Font& font)
{
    if (font.face == Face::arial)
        return make_font(font, L"Arial", ANSI_CHARSET);
    Font bitmap = make_font(font, L"MS Sans Serif", DEFAULT_CHARSET);
    if (std::abs(realized(bitmap.get()).character_height - scaled(font.pixel_size)) <= 3)
        return bitmap;
    Font scalable = make_font(font, L"Microsoft Sans Serif", DEFAULT_CHARSET);
    if (lstrcmpiW(realized(scalable.get()).face, L"Microsoft Sans Serif") == 0)
        return scalable;
    // Arial, or the face that the system gives in its place, scales on every system and is about
    // as wide; Tahoma, wider, cut "Richtige" in its designed width.
    return make_font(font, L"Arial", DEFAULT_CHARSET);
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
    Selected selected(measuring_dc(), font);
    RECT extent{0, 0, 0, 0};
    DrawTextW(measuring_dc(), text.data(), int(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {extent.right - extent.left, extent.bottom - extent.top};
}

} // namespace platform::win32
