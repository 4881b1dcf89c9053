#include "bmp_variants.h"

#include "core/bitmap_writer.h"

#include <QBuffer>

#include <algorithm>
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

// Runs of two or more equal pixels are encoded as runs; the pixels between them go out
// in absolute mode, or as runs of one where there are fewer than three.
QByteArray rle8_rows(const QImage& indexed)
{
    QByteArray data;
    const int width = indexed.width();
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
                data.append(char(run)).append(char(row[x]));
                x += run;
                continue;
            }
            int single = 1;
            while (x + single < width && single < 255 && run_at(x + single) < 2)
                ++single;
            if (single < 3) {
                for (int i = 0; i < single; ++i)
                    data.append(char(1)).append(char(row[x + i]));
            } else {
                data.append(char(0)).append(char(single));
                data.append(reinterpret_cast<const char*>(row + x), single);
                if (single % 2)
                    data.append(char(0));
            }
            x += single;
        }
        data.append(char(0)).append(char(0));
    }
    data.append(char(0)).append(char(1));
    return data;
}

} // namespace

QByteArray as_indexed_bmp(const QImage& picture, int colours)
{
    QByteArray file;
    QBuffer out(&file);
    out.open(QIODevice::WriteOnly);
    most_used_colours(picture, colours).save(&out, "BMP");
    return file;
}

QByteArray as_rle8_bmp(const QImage& picture)
{
    const QImage indexed = most_used_colours(picture, 256);
    const QByteArray data = rle8_rows(indexed);
    core::BitmapFile file;
    file.width = indexed.width();
    file.height = indexed.height();
    file.bit_count = 8;
    file.compression = core::bi_rle8;
    file.colours_used = std::uint32_t(indexed.colorCount());
    for (QRgb colour : indexed.colorTable())
        file.palette.push_back(colour & 0xFFFFFF);
    file.pixels.assign(data.begin(), data.end());
    const std::vector<std::uint8_t> bytes = core::write_bitmap(file);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

core::BitmapHeader header_of(const QByteArray& file)
{
    return core::read_bitmap_header({reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size())});
}

} // namespace bench
