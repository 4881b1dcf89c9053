#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace pictures {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

struct Point {
    double x = 0;
    double y = 0;
};

struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// A filled shape as the signed distance from a point to its outline, negative inside.
// A distance that is exact near the outline gives the painter its anti-aliasing for free;
// the bounds only keep it from visiting every pixel.
struct Shape {
    std::function<double(Point)> distance;
    Box bounds;
};

Shape disc(Point centre, double radius);
Shape ring(Point centre, double radius, double thickness);
Shape box(Box area, double corner_radius = 0);
Shape capsule(Point from, Point to, double radius);
// A stroke along the circle from one angle to the other (radians, clockwise on screen), with round ends.
Shape arc(Point centre, double radius, double from_angle, double to_angle, double thickness);
Shape polygon(std::vector<Point> corners);

Shape unite(std::vector<Shape> parts);
Shape intersect(Shape a, Shape b);
// Widens the outline by the given amount, which also rounds convex corners.
Shape grow(Shape shape, double amount);

// An RGB picture, rows from top to bottom.
class Canvas {
public:
    Canvas(int width, int height, Rgb background);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgb pixel(int x, int y) const { return m_pixels[index(x, y)]; }

    // Paints each pixel by the share of it that the shape covers, times the opacity.
    void fill(const Shape& shape, Rgb colour, double opacity = 1);

private:
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(m_width) + std::size_t(x); }
    void blend(int x, int y, Rgb colour, double amount);

    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

// The canvas as a Windows bitmap file of 24 bits a pixel, rows bottom-up, written with the
// program's own bitmap writer. Throws std::runtime_error naming the file when it cannot be written.
void write_bmp(const std::filesystem::path& path, const Canvas& canvas);

} // namespace pictures
