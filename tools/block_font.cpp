/*
 * Draws text as blocky letters with rounded corners. For each character draw_text looks up a
 * pattern of 5 by 7 squares, glyph_shape turns the set squares into one shape, and the canvas
 * fills it twice, first as a shifted shadow and then in the letter's colour. text_width repeats
 * the advance of columns + 1 cells that draw_text uses, so the two have to change together.
 */
#include "block_font.h"

#include <array>
#include <stdexcept>
#include <string>

namespace pictures {

namespace {

constexpr int columns = 5;
constexpr int rows = 7;

using Rows = std::array<std::string_view, rows>;

struct Glyph {
    char character;
    Rows rows;
};

// Rows run from top to bottom, and '#' marks a set square. Each string needs exactly five
// characters, because is_set checks the column against `columns` and not against the string. There
// is no blank and no lower case.
constexpr std::array glyphs{
    Glyph{'0', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    Glyph{'1', {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "#####"}},
    Glyph{'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    Glyph{'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    Glyph{'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    Glyph{'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    Glyph{'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    Glyph{'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    Glyph{'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    Glyph{'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    Glyph{'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    Glyph{'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    Glyph{'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    Glyph{'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    Glyph{'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    Glyph{'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    Glyph{'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    Glyph{'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    Glyph{'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    Glyph{'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    Glyph{'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    Glyph{'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    Glyph{'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    Glyph{'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    Glyph{'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    Glyph{'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
};

// The reference points into the constant table and so stays valid for the whole run.
const Rows& rows_of(char c)
{
    for (const Glyph& g : glyphs) {
        if (g.character == c)
            return g.rows;
    }
    throw std::invalid_argument(std::string("the block font has no glyph for '") + c + "'");
}

// The range tests come before the lookup, so glyph_shape may ask for neighbours outside the
// pattern, such as column -1 or row 7; they count as unset.
bool is_set(const Rows& glyph, int column, int row)
{
    return column >= 0 && column < columns && row >= 0 && row < rows
        && glyph[std::size_t(row)][std::size_t(column)] == '#';
}

// The union of the glyph's squares, grown back after shrinking each square on its free
// sides: outer corners come out rounded while squares that touch stay joined without a seam.
// Squares that meet only at a corner get a stroke between them, so diagonals read as lines.
Shape glyph_shape(const Rows& glyph, Point top_left, double cell)
{
    // Must stay below half a cell, or a lone square would shrink to nothing. With a cell of 10, it
    // shrinks by 3 on each side to 4 and grows back to 10.
    const double rounding = cell * 0.3;
    const auto centre = [&](int column, int row) {
        return Point{top_left.x + (column + 0.5) * cell, top_left.y + (row + 0.5) * cell};
    };
    std::vector<Shape> parts;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!is_set(glyph, column, row))
                continue;
            const double left = top_left.x + column * cell;
            const double top = top_left.y + row * cell;
            parts.push_back(box({left + (is_set(glyph, column - 1, row) ? 0 : rounding),
                                 top + (is_set(glyph, column, row - 1) ? 0 : rounding),
                                 left + cell - (is_set(glyph, column + 1, row) ? 0 : rounding),
                                 top + cell - (is_set(glyph, column, row + 1) ? 0 : rounding)}));
            // Only the row below is searched, so each diagonal pair is found once, from its upper
            // square.
            for (const int step : {-1, 1}) {
                // When a square beside or below is set, the two are already joined through it and
                // need no stroke. The stroke's radius grows back to half a cell, which makes it
                // one cell wide.
                if (is_set(glyph, column + step, row + 1) && !is_set(glyph, column + step, row)
                    && !is_set(glyph, column, row + 1))
                    parts.push_back(capsule(centre(column, row), centre(column + step, row + 1), cell / 2 - rounding));
            }
        }
    }
    // unite needs at least one part, so every glyph must have a set square.
    return grow(unite(std::move(parts)), rounding);
}

Rgb darker(Rgb c)
{
    // The product is computed as int and cannot overflow a byte: 255 becomes 140, or 55 percent.
    const auto dim = [](std::uint8_t v) { return std::uint8_t(v * 11 / 20); };
    return {dim(c.r), dim(c.g), dim(c.b)};
}

} // namespace

double text_width(std::string_view text, double cell)
{
    // The last letter has no gap behind it: two letters take 11 cells. Without the test an empty
    // text would measure minus one cell. The shadow is not counted; it reaches 0.3 of a cell
    // further right and down.
    return text.empty() ? 0 : (double(text.size()) * (columns + 1) - 1) * cell;
}

double text_height(double cell)
{
    return rows * cell;
}

// `colours` must not be empty, since its size is the divisor below. Letters before an unknown
// character are already on the canvas when the exception leaves.
void draw_text(Canvas& canvas, std::string_view text, Point top_left, double cell, std::span<const Rgb> colours)
{
    const double drop = cell * 0.3;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Rows& glyph = rows_of(text[i]);
        const Point at{top_left.x + double(i) * (columns + 1) * cell, top_left.y};
        const Rgb colour = colours[i % colours.size()];
        // The shadow goes first so that the letter covers it. It reaches 0.3 of a cell into the
        // one-cell gap and so stays clear of the next letter.
        canvas.fill(glyph_shape(glyph, {at.x + drop, at.y + drop}, cell), darker(colour));
        canvas.fill(glyph_shape(glyph, at, cell), colour);
    }
}

void draw_text(Canvas& canvas, std::string_view text, Point top_left, double cell, Rgb colour)
{
    // The span refers to the parameter, which lives until the call returns.
    draw_text(canvas, text, top_left, cell, std::span(&colour, 1));
}

} // namespace pictures
