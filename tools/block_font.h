#pragma once

#include "canvas.h"

#include <span>
#include <string_view>

namespace pictures {

// A 5 × 7 block font with the capitals, digits and "!" that the pictures use.
// Each glyph cell becomes a square of `cell` pixels; characters advance by six cells.

double text_width(std::string_view text, double cell);
double text_height(double cell);

// Draws text with a darker drop shadow so that the letters stand out like blocks.
// Letter i takes colours[i % colours.size()]. Throws std::invalid_argument for a
// character that the font lacks.
void draw_text(Canvas& canvas, std::string_view text, Point top_left, double cell, std::span<const Rgb> colours);
void draw_text(Canvas& canvas, std::string_view text, Point top_left, double cell, Rgb colour);

} // namespace pictures
