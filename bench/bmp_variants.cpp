#include "bmp_variants.h"

#include <QBuffer>
#include <QtEndian>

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

void append_u16(QByteArray& out, quint16 value)
{
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&value), 2);
}

void append_u32(QByteArray& out, quint32 value)
{
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&value), 4);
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
    const quint32 table_size = 4 * quint32(indexed.colorCount());
    const quint32 data_offset = 14 + 40 + table_size;

    QByteArray file("BM");
    append_u32(file, data_offset + quint32(data.size()));
    append_u32(file, 0);
    append_u32(file, data_offset);
    append_u32(file, 40);
    append_u32(file, quint32(indexed.width()));
    append_u32(file, quint32(indexed.height()));
    append_u16(file, 1);
    append_u16(file, 8);
    append_u32(file, 1); // BI_RLE8
    append_u32(file, quint32(data.size()));
    append_u32(file, 2835); // 72 pixels per inch
    append_u32(file, 2835);
    append_u32(file, quint32(indexed.colorCount()));
    append_u32(file, 0);
    for (QRgb colour : indexed.colorTable())
        append_u32(file, colour & 0xFFFFFF);
    file.append(data);
    return file;
}

int bits_per_pixel(const QByteArray& file)
{
    return qFromLittleEndian<quint16>(file.constData() + 28);
}

QByteArray pixel_data(const QByteArray& file)
{
    return file.mid(qFromLittleEndian<quint32>(file.constData() + 10));
}

} // namespace bench
