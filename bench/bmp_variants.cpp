#include "bmp_variants.h"

#include "core/bitmap_writer.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <vector>

namespace bench {

namespace {

QImage most_used_colours(const QImage& picture, int colours)
{
    const QImage exact = picture.convertToFormat(QImage::Format_Indexed8);
    std::vector<qsizetype> uses(exact.colorCount());
    for (int y = 0; y < exact.height(); ++y) {
        const uchar* row = exact.constScanLine(y);
        for (int x = 0; x < exact.width(); ++x)
            ++uses[row[x]];
    }
    std::vector<int> order(uses.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return uses[a] > uses[b]; });
    QList<QRgb> table;
    for (int i = 0; i < std::min<int>(colours, int(order.size())); ++i)
        table.append(exact.color(order[i]));
    return picture.convertToFormat(QImage::Format_Indexed8, table);
}

// Runs of two or more equal pixels are encoded as runs; the pixels between them go out in
// absolute mode, or as runs of one where there are fewer than three. In RLE4 a run repeats
// one index twice in its byte, and absolute pixels pack two to a byte.
std::vector<std::uint8_t> rle_rows(const QImage& indexed, int bits)
{
    std::vector<std::uint8_t> data;
    const int width = indexed.width();
    const auto twice = [bits](uchar index) { return std::uint8_t(bits == 4 ? index << 4 | index : index); };
    for (int y = indexed.height() - 1; y >= 0; --y) {
        const uchar* row = indexed.constScanLine(y);
        auto run_at = [&](int x) {
            int run = 1;
            while (x + run < width && run < 255 && row[x + run] == row[x])
                ++run;
            return run;
        };
        for (int x = 0; x < width;) {
            if (const int run = run_at(x); run >= 2) {
                data.insert(data.end(), {std::uint8_t(run), twice(row[x])});
                x += run;
                continue;
            }
            int single = 1;
            while (x + single < width && single < 255 && run_at(x + single) < 2)
                ++single;
            if (single < 3) {
                for (int i = 0; i < single; ++i)
                    data.insert(data.end(), {1, twice(row[x + i])});
            } else {
                data.insert(data.end(), {0, std::uint8_t(single)});
                const std::size_t start = data.size();
                for (int i = 0; i < single; ++i) {
                    if (bits == 8 || i % 2 == 0)
                        data.push_back(bits == 8 ? row[x + i] : std::uint8_t(row[x + i] << 4));
                    else
                        data.back() |= row[x + i];
                }
                if ((data.size() - start) % 2)
                    data.push_back(0);
            }
            x += single;
        }
        data.insert(data.end(), {0, 0});
    }
    data.insert(data.end(), {0, 1});
    return data;
}

QByteArray bytes_of(const core::BitmapFile& file)
{
    const std::vector<std::uint8_t> bytes = core::write_bitmap(file);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The pixel values of the picture in file order, bottom row first.
std::vector<std::uint32_t> bottom_up(const QImage& picture, auto value_of)
{
    std::vector<std::uint32_t> values;
    for (int y = picture.height() - 1; y >= 0; --y)
        for (int x = 0; x < picture.width(); ++x)
            values.push_back(value_of(x, y));
    return values;
}

} // namespace

QByteArray as_indexed_bmp(const QImage& picture, int colours, int bits, std::uint32_t compression)
{
    const QImage indexed = most_used_colours(picture, colours);
    core::BitmapFile file;
    file.width = indexed.width();
    file.height = indexed.height();
    file.bit_count = std::uint16_t(bits);
    file.compression = compression;
    file.colours_used = std::uint32_t(indexed.colorCount());
    for (QRgb colour : indexed.colorTable())
        file.palette.push_back(colour & 0xFFFFFF);
    if (compression == core::bi_rgb)
        file.pixels = core::pack_rows(bottom_up(indexed, [&](int x, int y) { return indexed.pixelIndex(x, y); }),
                                      indexed.width(), bits);
    else
        file.pixels = rle_rows(indexed, bits);
    return bytes_of(file);
}

QByteArray as_whole_pixel_bmp(const QImage& picture, int bits, std::uint32_t compression,
                              std::vector<std::uint32_t> masks)
{
    if (masks.empty())
        masks = bits == 16 ? std::vector<std::uint32_t>{0x7C00, 0x03E0, 0x001F}
                           : std::vector<std::uint32_t>{0xFF0000, 0xFF00, 0xFF};
    // Each colour's top bits, where its mask puts them.
    auto field = [](std::uint32_t component, std::uint32_t mask) {
        const int width = std::popcount(mask);
        return (component >> (8 - std::min(width, 8))) << std::countr_zero(mask) & mask;
    };
    core::BitmapFile file;
    file.width = picture.width();
    file.height = picture.height();
    file.bit_count = std::uint16_t(bits);
    file.compression = compression;
    if (compression != core::bi_rgb)
        file.masks = masks;
    file.pixels = core::pack_rows(bottom_up(picture,
                                            [&](int x, int y) {
                                                const QRgb p = picture.pixel(x, y);
                                                return field(std::uint32_t(qRed(p)), masks[0])
                                                    | field(std::uint32_t(qGreen(p)), masks[1])
                                                    | field(std::uint32_t(qBlue(p)), masks[2]);
                                            }),
                                  picture.width(), bits);
    return bytes_of(file);
}

core::BitmapHeader header_of(const QByteArray& file)
{
    return core::read_bitmap_header(
        {reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size())});
}

} // namespace bench
