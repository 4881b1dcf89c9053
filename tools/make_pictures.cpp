// Draws the seventeen pictures of the exercise into the directory given on the command line.

#include "block_font.h"
#include "canvas.h"
#include "core/rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <random>
#include <string>

using namespace pictures;

namespace {

constexpr int picture_width = 400;
constexpr int picture_height = 225;
constexpr Point picture_centre{picture_width / 2.0, picture_height / 2.0};
constexpr double pi = std::numbers::pi;

constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};
constexpr Rgb disc_blue{30, 90, 220};
constexpr Rgb sun_yellow{255, 208, 50};
constexpr Rgb sun_rim{240, 160, 20};
constexpr Rgb dark_brown{90, 50, 20};
constexpr Rgb cheek_pink{255, 120, 120};

constexpr std::array confetti_colours{
    Rgb{230, 60, 60},  Rgb{245, 150, 30}, Rgb{250, 200, 30}, Rgb{60, 170, 80},
    Rgb{20, 160, 170}, Rgb{40, 110, 230}, Rgb{140, 80, 200}, Rgb{230, 80, 160},
};

// Quantity pictures: a disc size and spacing that keep neighbours in a dice pattern
// clearly apart (corner to centre is 48·√2 ≈ 68 px, a gap of 16 px).
constexpr double disc_radius = 26;
constexpr double dice_step = 48;
constexpr double plate_size = 2 * dice_step + 2 * disc_radius + 2 * 14;
constexpr double plate_distance = plate_size + 16;

Point offset(Point p, double dx, double dy)
{
    return {p.x + dx, p.y + dy};
}

Point on_circle(Point centre, double radius, double angle)
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

Box padded(Box b, double by)
{
    return {b.left - by, b.top - by, b.right + by, b.bottom + by};
}

bool contains(Box b, Point p)
{
    return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom;
}

// Where a line of block text of the given cell size goes when centred across the picture.
Box centred_text(std::string_view text, double cell, double top)
{
    const double left = (picture_width - text_width(text, cell)) / 2;
    return {left, top, left + text_width(text, cell), top + text_height(cell)};
}

Shape star(Point centre, double radius)
{
    std::vector<Point> corners;
    for (int i = 0; i < 10; ++i)
        corners.push_back(on_circle(centre, i % 2 == 0 ? radius : radius * 0.45, -pi / 2 + i * pi / 5));
    return polygon(std::move(corners));
}

void draw_star(Canvas& canvas, Point centre, double radius)
{
    canvas.fill(grow(star(centre, radius), radius * 0.15), sun_rim);
    canvas.fill(star(centre, radius), Rgb{255, 215, 40});
}

// Where the dice pattern of none to five puts its discs, in steps from the middle.
std::vector<Point> dice_pattern(int count)
{
    switch (count) {
    case 1:
        return {{0, 0}};
    case 2:
        return {{1, -1}, {-1, 1}};
    case 3:
        return {{1, -1}, {0, 0}, {-1, 1}};
    case 4:
        return {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    case 5:
        return {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}};
    default:
        return {};
    }
}

// A white plate like the face of a die, with the dice pattern of count discs on it.
void draw_plate(Canvas& canvas, Point centre, int count)
{
    const double half = plate_size / 2;
    const Box face{centre.x - half, centre.y - half, centre.x + half, centre.y + half};
    canvas.fill(box({face.left + 3, face.top + 4, face.right + 3, face.bottom + 4}, 18), black, 0.07);
    canvas.fill(box(face, 18), Rgb{205, 200, 190});
    canvas.fill(box(padded(face, -2), 16), white);
    for (const Point step : dice_pattern(count)) {
        const Point at = offset(centre, step.x * dice_step, step.y * dice_step);
        canvas.fill(disc(offset(at, 2, 3), disc_radius), black, 0.12);
        canvas.fill(disc(at, disc_radius), disc_blue);
    }
}

// Five on the left and the rest on the right above five, so the child sees "five and so many".
Canvas quantity_picture(int count)
{
    Canvas canvas(picture_width, picture_height, Rgb{246, 243, 236});
    if (count <= 5) {
        draw_plate(canvas, picture_centre, count);
    } else {
        draw_plate(canvas, offset(picture_centre, -plate_distance / 2, 0), 5);
        draw_plate(canvas, offset(picture_centre, plate_distance / 2, 0), count - 5);
    }
    return canvas;
}

// The yellow face with its rim and rosy cheeks; eyes and mouth go on top.
void draw_blank_face(Canvas& canvas, Point centre, double radius)
{
    canvas.fill(disc(centre, radius), sun_yellow);
    canvas.fill(ring(centre, radius - radius * 0.03, radius * 0.06), sun_rim);
    for (const double side : {-1.0, 1.0})
        canvas.fill(disc(offset(centre, side * radius * 0.55, radius * 0.18), radius * 0.14), cheek_pink, 0.45);
}

void draw_sun(Canvas& canvas, Point centre, double radius)
{
    for (int i = 0; i < 12; ++i) {
        const double angle = i * pi / 6;
        canvas.fill(capsule(on_circle(centre, radius * 1.25, angle), on_circle(centre, radius * 1.6, angle), 3.5),
                    sun_rim);
    }
    draw_blank_face(canvas, centre, radius);
    for (const double side : {-1.0, 1.0})
        canvas.fill(disc(offset(centre, side * radius * 0.33, -radius * 0.2), radius * 0.1), dark_brown);
    canvas.fill(arc(centre, radius * 0.5, pi * 0.2, pi * 0.8, radius * 0.12), dark_brown);
}

// Closed, upturned eyes and a wide open mouth.
void draw_laughing_face(Canvas& canvas, Point centre, double radius)
{
    draw_blank_face(canvas, centre, radius);
    for (const double side : {-1.0, 1.0})
        canvas.fill(arc(offset(centre, side * radius * 0.35, -radius * 0.2), radius * 0.15, pi, 2 * pi, radius * 0.09),
                    dark_brown);
    const Point mouth_centre = offset(centre, 0, radius * 0.1);
    const Shape mouth = intersect(disc(mouth_centre, radius * 0.55),
                                  box({centre.x - radius, mouth_centre.y, centre.x + radius, centre.y + radius}));
    canvas.fill(grow(mouth, radius * 0.04), dark_brown);
    canvas.fill(mouth, Rgb{150, 30, 45});
    canvas.fill(intersect(mouth, disc(offset(mouth_centre, 0, radius * 0.5), radius * 0.26)), Rgb{240, 110, 120});
}

// Small paper strips and dots in many colours, left out where the main things are.
void scatter_confetti(Canvas& canvas, int pieces, unsigned seed, const std::vector<Box>& keep_clear)
{
    std::minstd_rand random(seed);
    const auto unit = [&random] { return double(random() - random.min()) / double(random.max() - random.min()); };
    int placed = 0;
    for (int attempt = 0; attempt < pieces * 20 && placed < pieces; ++attempt) {
        const Point at{unit() * picture_width, unit() * picture_height};
        const double angle = unit() * pi;
        const Rgb colour = confetti_colours[std::size_t(unit() * confetti_colours.size()) % confetti_colours.size()];
        if (std::any_of(keep_clear.begin(), keep_clear.end(), [at](Box b) { return contains(b, at); }))
            continue;
        const Point along = on_circle({}, 4, angle);
        canvas.fill(placed % 3 == 0 ? disc(at, 3.5)
                                    : capsule(offset(at, -along.x, -along.y), offset(at, along.x, along.y), 2),
                    colour);
        ++placed;
    }
}

Canvas start_picture()
{
    Canvas canvas(picture_width, picture_height, Rgb{244, 249, 255});
    canvas.fill(disc({90, 470}, 300), Rgb{150, 215, 120});
    canvas.fill(disc({360, 520}, 340), Rgb{120, 195, 100});
    draw_sun(canvas, {342, 52}, 28);

    const std::string_view name = "MIRABUND";
    const double cell = 7;
    const std::array<Rgb, 8> letter_colours{
        Rgb{230, 60, 60},  Rgb{245, 150, 30}, Rgb{235, 185, 20}, Rgb{60, 170, 80},
        Rgb{20, 160, 170}, Rgb{40, 100, 220}, Rgb{140, 80, 200}, Rgb{225, 70, 150},
    };
    const Box name_box = centred_text(name, cell, 98);
    draw_text(canvas, name, {name_box.left, name_box.top}, cell, letter_colours);

    const std::array<Rgb, 5> disc_colours{Rgb{230, 60, 60}, Rgb{250, 200, 30}, Rgb{40, 100, 220}, Rgb{60, 170, 80},
                                          Rgb{140, 80, 200}};
    for (std::size_t i = 0; i < disc_colours.size(); ++i) {
        const Point at{picture_centre.x + (double(i) - 2) * 44, 188};
        canvas.fill(disc(offset(at, 2, 3), 15), black, 0.15);
        canvas.fill(disc(at, 15), disc_colours[i]);
    }
    return canvas;
}

std::string_view praise(int right_answers)
{
    switch (right_answers) {
    case 10:
        return "SUPER!";
    case 20:
        return "TOLL!";
    case 30:
        return "PRIMA!";
    case 40:
        return "KLASSE!";
    default:
        return "GESCHAFFT!";
    }
}

Rgb number_colour(int right_answers)
{
    switch (right_answers) {
    case 10:
        return {230, 60, 60};
    case 20:
        return {245, 140, 20};
    case 30:
        return {50, 165, 70};
    default:
        return {140, 80, 200};
    }
}

// The count in big digits, one star for every ten, and a laughing face.
Canvas reward_picture(int right_answers)
{
    Canvas canvas(picture_width, picture_height, Rgb{255, 250, 232});
    const std::string_view word = praise(right_answers);
    const double word_cell = 5;
    const Box word_box = centred_text(word, word_cell, 12);
    const std::string number = std::to_string(right_answers);
    const double number_cell = 11;
    const Box number_box{110 - text_width(number, number_cell) / 2, 66, 110 + text_width(number, number_cell) / 2,
                         66 + text_height(number_cell)};
    const int stars = right_answers / 10;
    const double star_step = 36;
    const Box star_row{110 - stars * star_step / 2, 162, 110 + stars * star_step / 2, 198};
    const Point face_centre{290, 130};
    const double face_radius = 62;

    scatter_confetti(canvas, 45, unsigned(right_answers),
                     {padded(word_box, 8), padded(number_box, 8), padded(star_row, 6),
                      padded(disc(face_centre, face_radius).bounds, 8)});
    draw_text(canvas, word, {word_box.left, word_box.top}, word_cell, Rgb{230, 60, 60});
    draw_text(canvas, number, {number_box.left, number_box.top}, number_cell, number_colour(right_answers));
    for (int i = 0; i < stars; ++i)
        draw_star(canvas, {star_row.left + (i + 0.5) * star_step, 180}, 16);
    draw_laughing_face(canvas, face_centre, face_radius);
    return canvas;
}

void draw_trophy(Canvas& canvas, Point top_centre)
{
    const Rgb gold{250, 192, 40};
    const Rgb deep_gold{220, 150, 20};
    const double x = top_centre.x;
    const double y = top_centre.y;
    for (const double side : {-1.0, 1.0})
        canvas.fill(ring({x + side * 54, y + 36}, 20, 8), deep_gold);
    const Point bowl_centre{x, y + 40};
    const Shape cup
        = unite({box({x - 52, y, x + 52, y + 41}),
                 intersect(disc(bowl_centre, 52), box({x - 52, bowl_centre.y, x + 52, bowl_centre.y + 52}))});
    canvas.fill(cup, gold);
    canvas.fill(capsule({x - 36, y + 12}, {x - 30, y + 52}, 5), white, 0.55);
    canvas.fill(box({x - 58, y - 6, x + 58, y + 6}, 5), deep_gold);
    canvas.fill(box({x - 10, y + 88, x + 10, y + 112}), deep_gold);
    canvas.fill(box({x - 22, y + 106, x + 22, y + 115}, 4), gold);
    canvas.fill(box({x - 40, y + 114, x + 40, y + 130}, 5), deep_gold);
    canvas.fill(box({x - 50, y + 128, x + 50, y + 146}, 4), Rgb{150, 85, 40});
    for (int i = -2; i <= 2; ++i)
        draw_star(canvas, {x + i * 18, y + 137.5}, 6);
    const std::string_view fifty = "50";
    const double cell = 5;
    draw_text(canvas, fifty, {x - text_width(fifty, cell) / 2, y + 16}, cell, Rgb{215, 40, 40});
}

// The last reward: a trophy with five stars, one for every ten, on a burst of light,
// between two laughing faces.
Canvas final_reward_picture()
{
    Canvas canvas(picture_width, picture_height, Rgb{255, 250, 232});
    const Point burst_centre{200, 130};
    for (int i = 0; i < 16; i += 2) {
        const double angle = i * pi / 8;
        canvas.fill(
            polygon({burst_centre, on_circle(burst_centre, 400, angle), on_circle(burst_centre, 400, angle + pi / 8)}),
            Rgb{255, 225, 130}, 0.45);
    }
    const std::string_view word = praise(50);
    const double word_cell = 5;
    const Box word_box = centred_text(word, word_cell, 10);
    const Point trophy_top{200, 68};
    const std::array<Point, 2> faces{Point{70, 140}, Point{330, 140}};
    const std::array<Point, 4> star_places{Point{30, 70}, Point{370, 70}, Point{118, 78}, Point{282, 78}};

    std::vector<Box> keep_clear{
        padded(word_box, 6), padded({trophy_top.x - 80, trophy_top.y - 8, trophy_top.x + 80, trophy_top.y + 146}, 6)};
    for (const Point face : faces)
        keep_clear.push_back(padded(disc(face, 42).bounds, 6));
    scatter_confetti(canvas, 70, 50, keep_clear);

    draw_text(canvas, word, {word_box.left, word_box.top}, word_cell, Rgb{230, 60, 60});
    draw_trophy(canvas, trophy_top);
    for (const Point face : faces)
        draw_laughing_face(canvas, face, 42);
    for (const Point place : star_places)
        draw_star(canvas, place, 14);
    return canvas;
}

// The file that the exercise loads for a picture, in the directory given. The exercise's paths
// separate with "\" on every system, so the name is what follows the last one.
std::filesystem::path file_for(const std::filesystem::path& directory, const std::string& picture)
{
    return directory / picture.substr(picture.rfind('\\') + 1);
}

void write_all(const std::filesystem::path& directory)
{
    std::filesystem::create_directories(directory);
    write_bmp(file_for(directory, core::start_picture), start_picture());
    for (int count = 0; count <= core::largest_quantity; ++count)
        write_bmp(file_for(directory, core::quantity_picture(count)), quantity_picture(count));
    for (int right_answers = 10; right_answers <= 40; right_answers += 10)
        write_bmp(file_for(directory, core::reward_picture(right_answers)), reward_picture(right_answers));
    write_bmp(file_for(directory, core::reward_picture(50)), final_reward_picture());
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: make_pictures <output directory>\n";
        return 2;
    }
    try {
        write_all(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "make_pictures: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
