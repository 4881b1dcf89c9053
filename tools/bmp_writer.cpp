/*
 * Turns a canvas into a complete bitmap file in memory and writes that to disk in one piece. The
 * put functions append fields one after the other, so the order of calls in encode_bmp is the
 * file's layout.
 */
#include "bmp_writer.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace pictures {

namespace {

constexpr std::uint32_t file_header_size = 14;
constexpr std::uint32_t info_header_size = 40;
constexpr std::uint32_t pixels_per_metre = 2835; // 72 dots per inch

// Low byte first, whatever the machine's own order: 2835 is stored as 0x13, 0x0B.
void put16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, std::uint16_t(value));
    put16(out, std::uint16_t(value >> 16));
}

} // namespace

std::vector<std::uint8_t> encode_bmp(const Canvas& canvas)
{
    const std::uint32_t width = std::uint32_t(canvas.width());
    const std::uint32_t height = std::uint32_t(canvas.height());
    // Rows are rounded up to a multiple of four bytes: 5 pixels take 15 bytes and are stored in
    // 16.
    const std::uint32_t row_size = (width * 3 + 3) / 4 * 4;
    const std::uint32_t image_size = row_size * height;
    const std::uint32_t pixel_offset = file_header_size + info_header_size;

    std::vector<std::uint8_t> out;
    out.reserve(pixel_offset + image_size);
    out.push_back('B');
    out.push_back('M');
    put32(out, pixel_offset + image_size);
    put32(out, 0); // reserved
    put32(out, pixel_offset);

    put32(out, info_header_size);
    put32(out, width);
    put32(out, height); // positive: bottom-up
    put16(out, 1);      // planes
    put16(out, 24);     // bits per pixel
    put32(out, 0);      // BI_RGB, uncompressed
    put32(out, image_size);
    put32(out, pixels_per_metre);
    put32(out, pixels_per_metre);
    put32(out, 0); // colours used: none, no palette
    put32(out, 0); // important colours: all

    // The last canvas row comes first, to match the positive height in the header.
    for (int y = canvas.height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgb p = canvas.pixel(x, y);
            out.insert(out.end(), {p.b, p.g, p.r});
        }
        // Adds zero to three bytes, the same number that row_size allows for.
        out.resize(out.size() + (row_size - width * 3), 0);
    }
    return out;
}

void write_bmp(const std::filesystem::path& path, const Canvas& canvas)
{
    const std::vector<std::uint8_t> bytes = encode_bmp(canvas);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so the one test below covers a failure to open, to
    // write or to flush.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
}

} // namespace pictures
