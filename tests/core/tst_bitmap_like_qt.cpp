#include "bitmap_files.h"
#include "bitmap_fixtures.h"
#include "core/bitmap.h"

#include <QImage>
#include <QSet>
#include <QTest>

#include <algorithm>

using core::Bitmap;
using Bytes = std::vector<std::uint8_t>;
using Pixels = core::Bitmap::Pixels;
using namespace bitmap_files;

Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Pixels)

namespace {

Pixels qt_pixels(const Bytes& bytes)
{
    const QImage image
        = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP").convertToFormat(QImage::Format_ARGB32);
    Pixels pixels;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        pixels.insert(pixels.end(), row, row + image.width());
    }
    return pixels;
}

// What a file cut by its last `count` bytes must show: Qt's picture of the whole file with
// those bytes zero.
Pixels qt_pixels_without_end(Bytes bytes, std::size_t count)
{
    std::fill(bytes.end() - static_cast<std::ptrdiff_t>(count), bytes.end(), 0);
    return qt_pixels(bytes);
}

} // namespace

// The bitmap reader against Qt's own reader, an independent judge; what Qt cannot judge is
// checked by hand in tst_bitmap.
class TstBitmapLikeQt : public QObject {
    Q_OBJECT

private slots:
    void decodes_like_qt_data();
    void decodes_like_qt();
    void loads_cut_files_like_qt_data();
    void loads_cut_files_like_qt();
};

// Qt's reader is the independent judge, except for the variants where it departs from the
// format: it reads no 2 bpp pictures and no 52- or 56-byte headers nor alpha bit fields
// after a 40-byte one; it widens narrower fields by a shift (a 5-bit 31 becomes 248, not
// 255) and reads fields wider than 8 bits as 0; it takes alpha from a header's mask even without
// bit fields; it makes indices past a short palette transparent, where we draw them opaque
// black; it leaves pixels that an RLE stream skips undefined, where we give them palette
// entry 0; and it turns away OS/2 1.x files whose colour table is shorter than the bit depth
// asks, OS/2 2.x headers shorter than 64 bytes, 8-bit colour tables longer than 256, 64-bit
// pixels and OS/2's own compressions. Those variants are checked against values worked out by hand
// in tst_bitmap.
void TstBitmapLikeQt::decodes_like_qt_data()
{
    QTest::addColumn<Bytes>("bytes");
    const QSet<QString> qt_departs = {
        "info40 2 bpp",
        "info40 16 bpp 555",
        "bitfields 565",
        "bitfields 555",
        "bitfields odd 32",
        "bitfields odd 16",
        "v2 52 bitfields 565",
        "v3 56 bitfields 8888",
        "v4 108 bitfields 4444",
        "v5 124 bitfields 1555",
        "alphabitfields 40",
        "v5 124 32 bpp rgb ignores masks",
        "short palette",
        "rle8 delta",
        "rle4 delta",
        "rle8 without end",
        "core short palette",
        "os2 16 8 bpp",
        "os2 20 8 bpp",
        "os2 37 8 bpp",
        "palette of 300",
        "info40 64 bpp",
        "os2 rle24",
        "os2 huffman",
    };
    for (const fixtures::Variant& variant : fixtures::variants()) {
        if (!qt_departs.contains(QString::fromStdString(variant.name)))
            QTest::newRow(variant.name.c_str()) << variant.bytes;
    }
    // 24-bit rows go in steps of 32 and 16 pixels, then one by one.
    QTest::newRow("24 bpp 1 wide") << core::write_bitmap(mixed_24(1, 3));
    QTest::newRow("24 bpp 48 wide, rows without padding") << core::write_bitmap(mixed_24(48, 3));
    QTest::newRow("24 bpp 53 wide top-down") << core::write_bitmap(mixed_24(53, -3));
}

void TstBitmapLikeQt::decodes_like_qt()
{
    QFETCH(Bytes, bytes);
    const Pixels expected = qt_pixels(bytes);
    QVERIFY(!expected.empty());
    const Bitmap bitmap = core::decode_bitmap(bytes);
    QCOMPARE(QSize(bitmap.width, bitmap.height),
             QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP").size());
    QCOMPARE(bitmap.pixels, expected);
}

// Missing pixel bytes read as zero, also where a file ends inside a row or a pixel.
void TstBitmapLikeQt::loads_cut_files_like_qt_data()
{
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<Pixels>("pixels");
    const Bytes wide = core::write_bitmap(mixed_24(53, 3));
    const Bytes unpadded = core::write_bitmap(mixed_24(48, 3));
    QTest::newRow("24 bpp 53 wide cut in a row") << cut(wide, wide.size() - 100) << qt_pixels_without_end(wide, 100);
    QTest::newRow("24 bpp 48 wide cut in a pixel")
        << cut(unpadded, unpadded.size() - 1) << qt_pixels_without_end(unpadded, 1);
}

void TstBitmapLikeQt::loads_cut_files_like_qt()
{
    QFETCH(Bytes, bytes);
    QFETCH(Pixels, pixels);
    QCOMPARE(core::decode_bitmap(bytes).pixels, pixels);
}

QTEST_MAIN(TstBitmapLikeQt)
#include "tst_bitmap_like_qt.moc"
