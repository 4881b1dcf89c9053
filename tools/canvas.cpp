#include "canvas.h"

#include "core/bitmap_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>

namespace pictures {

namespace {

double length(double x, double y)
{
    return std::hypot(x, y);
}

double distance_between(Point a, Point b)
{
    return length(a.x - b.x, a.y - b.y);
}

// Distance from p to the segment a-b.
double segment_distance(Point p, Point a, Point b)
{
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    // The position of the nearest point along the segment, held between its ends. From (0, 0) to
    // (10, 0), the point (13, 4) gives 1.3, held at 1, and so a distance of 5. The ends must
    // differ, because the squared length is the divisor.
    const double along = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
    return length(p.x - a.x - ex * along, p.y - a.y - ey * along);
}

Box around(Point centre, double reach)
{
    return {centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach};
}

} // namespace

Shape disc(Point centre, double radius)
{
    return {[=](Point p) { return distance_between(p, centre) - radius; }, around(centre, radius)};
}

// `radius` is that of the middle of the stroke: radius 10 and thickness 4 cover 8 to 12.
Shape ring(Point centre, double radius, double thickness)
{
    return {[=](Point p) { return std::abs(distance_between(p, centre) - radius) - thickness / 2; },
            around(centre, radius + thickness / 2)};
}

Shape box(Box area, double corner_radius)
{
    const Point centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    // The sizes of an inner rectangle, which the radius then extends on all sides. The radius must
    // not exceed half the shorter side, or these turn negative.
    const double half_width = (area.right - area.left) / 2 - corner_radius;
    const double half_height = (area.bottom - area.top) / 2 - corner_radius;
    return {[=](Point p) {
                const double qx = std::abs(p.x - centre.x) - half_width;
                const double qy = std::abs(p.y - centre.y) - half_height;
                // The first term counts outside the inner rectangle and the second inside it; one
                // of them is always 0. At the centre of a 20 by 10 box with radius 2, qx is -8 and
                // qy is -3, which gives -5, half the height.
                return length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - corner_radius;
            },
            area};
}

Shape capsule(Point from, Point to, double radius)
{
    return {[=](Point p) { return segment_distance(p, from, to) - radius; },
            {std::min(from.x, to.x) - radius, std::min(from.y, to.y) - radius, std::max(from.x, to.x) + radius,
             std::max(from.y, to.y) + radius}};
}

// Angles are in radians and grow clockwise on the picture, as y points down. The sweep runs from
// `from_angle` up to `to_angle`, which must not be smaller.
Shape arc(Point centre, double radius, double from_angle, double to_angle, double thickness)
{
    const double span = to_angle - from_angle;
    const Point first{centre.x + radius * std::cos(from_angle), centre.y + radius * std::sin(from_angle)};
    const Point last{centre.x + radius * std::cos(to_angle), centre.y + radius * std::sin(to_angle)};
    return {[=](Point p) {
                const double turn = 2 * std::numbers::pi;
                // The angle measured from the start of the arc, brought into one turn. Two turns
                // are added because fmod keeps the sign of its argument: with a start of 0, a
                // point at -90 degrees counts as 270.
                const double angle
                    = std::fmod(std::atan2(p.y - centre.y, p.x - centre.x) - from_angle + 2 * turn, turn);
                // Beyond the sweep the nearer end point decides, which gives the stroke round
                // ends.
                const double to_stroke = angle <= span
                    ? std::abs(distance_between(p, centre) - radius)
                    : std::min(distance_between(p, first), distance_between(p, last));
                return to_stroke - thickness / 2;
            },
            around(centre, radius + thickness / 2)};
}

Shape polygon(std::vector<Point> corners)
{
    // Needs at least one corner. The box is finished before the corners move into the function
    // below.
    Box bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point c : corners)
        bounds = {std::min(bounds.left, c.x), std::min(bounds.top, c.y), std::max(bounds.right, c.x),
                  std::max(bounds.bottom, c.y)};
    return {[corners = std::move(corners)](Point p) {
                double nearest = distance_between(p, corners[0]);
                bool inside = false;
                // j trails i by one and starts at the last corner, so the closing edge is
                // included. A horizontal edge fails the first crossing test, which keeps the
                // division from a zero divisor.
                for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                    const Point a = corners[i];
                    const Point b = corners[j];
                    nearest = std::min(nearest, segment_distance(p, a, b));
                    // Even-odd rule: count the edges that a ray to the right crosses.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                        inside = !inside;
                }
                return inside ? -nearest : nearest;
            },
            bounds};
}

// Needs at least one part. Where two parts merely touch, the distance along their common edge is 0
// and fill would show a faint seam; growing the union lowers it below 0.
Shape unite(std::vector<Shape> parts)
{
    Box bounds = parts.front().bounds;
    for (const Shape& s : parts)
        bounds = {std::min(bounds.left, s.bounds.left), std::min(bounds.top, s.bounds.top),
                  std::max(bounds.right, s.bounds.right), std::max(bounds.bottom, s.bounds.bottom)};
    return {[parts = std::move(parts)](Point p) {
                double nearest = parts.front().distance(p);
                for (const Shape& s : parts)
                    nearest = std::min(nearest, s.distance(p));
                return nearest;
            },
            bounds};
}

Shape intersect(Shape a, Shape b)
{
    // The overlap of both boxes. For shapes well apart left exceeds right, and the loops in fill
    // do not run.
    const Box bounds{std::max(a.bounds.left, b.bounds.left), std::max(a.bounds.top, b.bounds.top),
                     std::min(a.bounds.right, b.bounds.right), std::min(a.bounds.bottom, b.bounds.bottom)};
    return {[a = std::move(a.distance), b = std::move(b.distance)](Point p) { return std::max(a(p), b(p)); }, bounds};
}

// Lowering every distance moves the outline outwards and rounds outer corners; a negative amount
// shrinks the shape and its box.
Shape grow(Shape shape, double amount)
{
    const Box bounds{shape.bounds.left - amount, shape.bounds.top - amount, shape.bounds.right + amount,
                     shape.bounds.bottom + amount};
    return {[d = std::move(shape.distance), amount](Point p) { return d(p) - amount; }, bounds};
}

Canvas::Canvas(int width, int height, Rgb background)
    : m_width(width)
    , m_height(height)
    , m_pixels(std::size_t(width) * std::size_t(height), background)
{
}

void Canvas::fill(const Shape& shape, Rgb colour, double opacity)
{
    // One pixel of margin: the outline's soft edge reaches half a pixel beyond the bounds.
    const int left = std::max(0, int(std::floor(shape.bounds.left)) - 1);
    const int top = std::max(0, int(std::floor(shape.bounds.top)) - 1);
    // Limiting the range to the canvas lets a shape hang over the edge or lie wholly outside.
    const int right = std::min(m_width, int(std::ceil(shape.bounds.right)) + 1);
    const int bottom = std::min(m_height, int(std::ceil(shape.bounds.bottom)) + 1);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // Distance stands in for the covered part of the pixel: a centre on the outline gives
            // 0.5, half a pixel inside gives 1, half a pixel outside gives 0.
            const double coverage = std::clamp(0.5 - shape.distance({x + 0.5, y + 0.5}), 0.0, 1.0);
            if (coverage > 0)
                blend(x, y, colour, coverage * opacity);
        }
    }
}

// `amount` must lie between 0 and 1, or a channel could leave the range of a byte. Coordinates are
// not checked here; fill has already clipped them.
void Canvas::blend(int x, int y, Rgb colour, double amount)
{
    Rgb& p = m_pixels[index(x, y)];
    // The difference is an int and may be negative: from 200 towards 100 with 0.25 gives 175.
    const auto mix = [amount](std::uint8_t under, std::uint8_t over) {
        return std::uint8_t(std::lround(under + (over - under) * amount));
    };
    p = {mix(p.r, colour.r), mix(p.g, colour.g), mix(p.b, colour.b)};
}

void write_bmp(const std::filesystem::path& path, const Canvas& canvas)
{
    std::vector<std::uint32_t> values;
    for (int y = canvas.height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgb p = canvas.pixel(x, y);
            values.push_back(std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
        }
    }
    core::BitmapFile picture;
    picture.width = canvas.width();
    picture.height = canvas.height();
    picture.pixels = core::pack_rows(values, canvas.width(), 24);
    const std::vector<std::uint8_t> bytes = core::write_bitmap(picture);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
}

} // namespace pictures
