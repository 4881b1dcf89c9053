#pragma once

#include "platform/geometry.h"
#include "platform/win32/gdi.h"

#include <windows.h>

#include <string_view>

// The windows are laid out for 96 pixels per inch. On a screen of another resolution every edge
// of a control, every font and the windows' outer sizes are multiplied by dpi / 96, each edge
// rounded on its own; that is the height of "0" in the windows' font, 13 pixels at 96 dpi, over
// 13, up to the rounding of that height. The program is system-DPI aware (its manifest), so the
// screen's resolution is the one the session started with.
namespace platform::win32 {

int screen_dpi();
int scaled(int designed);
// Left and top edge, right and bottom edge: each is scaled, the size follows from them.
RECT scaled(const Rect& designed);

// The font, made at its first use and kept for the program's life: controls with the same face,
// size and weight share one.
HFONT font_for(const platform::Font& font);
// The width and height of a text on one line in the font.
SIZE text_extent(HFONT font, std::wstring_view text);

} // namespace platform::win32
