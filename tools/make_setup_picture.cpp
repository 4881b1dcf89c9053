// Draws the picture of the setup's welcome and finish pages, 164 × 314 pixels as the setup's pages
// take it: the window icon, four times its size, over a plate with five blue discs as the
// exercise shows them and the yellow of the answer field.
#include "canvas.h"
#include "icon_picture.h"

#include <array>
#include <exception>
#include <iostream>
#include <vector>

using namespace pictures;

namespace {

constexpr int width = 164;
constexpr int height = 314;
constexpr int icon_scale = 4;

Rgb palette_colour(int index)
{
    const std::uint32_t rgb = icon_picture::palette[std::size_t(index)];
    return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
}

// Each of the icon's pixels as a square of icon_scale pixels, its top left corner at `left`, `top`.
void draw_icon(Canvas& canvas, const std::vector<int>& icon, double left, double top)
{
    for (int row = 0; row < icon_picture::size; ++row)
        for (int column = 0; column < icon_picture::size; ++column) {
            const double x = left + column * icon_scale, y = top + row * icon_scale;
            canvas.fill(box({x, y, x + icon_scale, y + icon_scale}),
                        palette_colour(icon[std::size_t(row * icon_picture::size + column)]));
        }
}

Canvas setup_picture(const std::vector<int>& icon)
{
    constexpr Rgb disc_blue{30, 90, 220};
    constexpr Rgb field_yellow{255, 255, 0};
    Canvas canvas(width, height, Rgb{246, 243, 236});
    const double icon_left = (width - icon_picture::size * icon_scale) / 2.0;
    draw_icon(canvas, icon, icon_left, 24);
    const Point centre{width / 2.0, 220};
    canvas.fill(box({centre.x - 50, centre.y - 50, centre.x + 50, centre.y + 50}, 12), Rgb{205, 200, 190});
    canvas.fill(box({centre.x - 48, centre.y - 48, centre.x + 48, centre.y + 48}, 10), Rgb{255, 255, 255});
    constexpr double step = 28;
    for (const Point dice : std::array<Point, 5>{{{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}}})
        canvas.fill(disc({centre.x + dice.x * step, centre.y + dice.y * step}, 12), disc_blue);
    canvas.fill(box({centre.x - 40, 288, centre.x + 40, 300}, 3), field_yellow);
    return canvas;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: make_setup_picture OUTPUT.bmp\n";
        return 2;
    }
    const std::vector<int> icon = icon_picture::indexed_picture();
    if (icon.empty()) {
        std::cerr << "make_setup_picture: the icon is not 32 x 32 in the 16-colour palette\n";
        return 1;
    }
    try {
        write_bmp(argv[1], setup_picture(icon));
    } catch (const std::exception& e) {
        std::cerr << "make_setup_picture: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
