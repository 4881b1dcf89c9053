#include "core/bitmap_writer.h"

namespace core {
namespace {

constexpr std::uint32_t pixels_per_metre = 2835; // 72 dots per inch

void put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, value);
    put16(out, value >> 16);
}

std::vector<std::uint8_t> info_header(const BitmapFile& file)
{
    std::vector<std::uint8_t> h;
    put32(h, file.header_size);
    if (file.header_size == 12) {
        put16(h, static_cast<std::uint32_t>(file.width));
        put16(h, static_cast<std::uint32_t>(file.height));
        put16(h, file.planes);
        put16(h, file.bit_count);
        return h;
    }
    put32(h, static_cast<std::uint32_t>(file.width));
    put32(h, static_cast<std::uint32_t>(file.height));
    put16(h, file.planes);
    put16(h, file.bit_count);
    put32(h, file.compression);
    put32(h, static_cast<std::uint32_t>(file.pixels.size()));
    put32(h, pixels_per_metre);
    put32(h, pixels_per_metre);
    put32(h, file.colours_used);
    put32(h, 0);
    if (file.header_size == 52 || file.header_size == 56 || file.header_size >= 108) {
        for (std::size_t i = 0; i < (file.header_size == 52 ? 3u : 4u); ++i)
            put32(h, i < file.masks.size() ? file.masks[i] : 0);
    }
    h.resize(file.header_size, 0);
    return h;
}

} // namespace

std::vector<std::uint8_t> write_bitmap(const BitmapFile& file)
{
    const std::vector<std::uint8_t> header = info_header(file);
    std::vector<std::uint8_t> table;
    if (file.header_size == 40) {
        for (std::uint32_t mask : file.masks)
            put32(table, mask);
    }
    for (std::uint32_t colour : file.palette) {
        put16(table, colour);
        table.push_back(static_cast<std::uint8_t>(colour >> 16));
        if (file.header_size != 12)
            table.push_back(0);
    }
    const auto offset = static_cast<std::uint32_t>(14 + header.size() + table.size() + file.gap);
    std::vector<std::uint8_t> out{'B', 'M'};
    put32(out, offset + static_cast<std::uint32_t>(file.pixels.size()));
    put32(out, 0);
    put32(out, file.pixel_offset.value_or(offset));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), table.begin(), table.end());
    out.resize(out.size() + file.gap, 0);
    out.insert(out.end(), file.pixels.begin(), file.pixels.end());
    return out;
}

std::vector<std::uint8_t> pack_rows(const std::vector<std::uint32_t>& values, int width, int bit_count)
{
    std::vector<std::uint8_t> out;
    for (std::size_t start = 0; start < values.size(); start += static_cast<std::size_t>(width)) {
        std::vector<std::uint8_t> row;
        int used = 8; // bits filled in the last byte of a row of small indices
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = values[start + static_cast<std::size_t>(x)];
            if (bit_count < 8) {
                if (used == 8) {
                    row.push_back(0);
                    used = 0;
                }
                used += bit_count;
                row.back() = static_cast<std::uint8_t>(row.back() | v << (8 - used));
            } else {
                for (int b = 0; b < bit_count; b += 8)
                    row.push_back(static_cast<std::uint8_t>(v >> b));
            }
        }
        row.resize((row.size() + 3) / 4 * 4, 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace core
