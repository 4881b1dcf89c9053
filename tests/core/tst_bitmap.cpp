#include "bitmap_fixtures.h"
#include "core/bitmap.h"
#include "core/failure.h"
#include "working_directory.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using core::Bitmap;
using Bytes = std::vector<std::uint8_t>;
using Pixels = core::Bitmap::Pixels;

Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Pixels)

namespace {

const QString invalid = QStringLiteral("Bitmap ist ungültig");
const QString cut_short = QStringLiteral("Stream-Lesefehler");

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

QString failure_of(const Bytes& bytes)
{
    try {
        core::decode_bitmap(bytes);
    } catch (const core::Failure& failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}

// A 24-bit picture of 2 × 2 pixels; its stored rows run bottom to top.
core::BitmapFile two_by_two()
{
    core::BitmapFile f;
    f.width = 2;
    f.height = 2;
    f.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    return f;
}

// A 24-bit picture whose bytes change from pixel to pixel and within each, so that a byte
// taken from the wrong place shows.
core::BitmapFile mixed_24(int width, int height)
{
    core::BitmapFile f;
    f.width = width;
    f.height = height;
    std::vector<std::uint32_t> values(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::abs(height)));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint32_t>(i + 1) * 2654435761u;
    f.pixels = core::pack_rows(values, width, 24);
    return f;
}

Bytes with(core::BitmapFile f, auto change)
{
    change(f);
    return core::write_bitmap(f);
}

Bytes cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// What a file cut by its last `count` bytes must show: Qt's picture of the whole file with
// those bytes zero.
Pixels qt_pixels_without_end(Bytes bytes, std::size_t count)
{
    std::fill(bytes.end() - static_cast<std::ptrdiff_t>(count), bytes.end(), 0);
    return qt_pixels(bytes);
}

Bytes poke32(Bytes bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

QString reason(int error)
{
    QString text = QString::fromLocal8Bit(std::strerror(error));
    while (text.endsWith(u'.') || text.endsWith(u' ') || text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

void write_file(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

} // namespace

class TstBitmap : public QObject {
    Q_OBJECT

private slots:
    void decodes_like_qt_data();
    void decodes_like_qt();
    void decodes_by_hand_data();
    void decodes_by_hand();
    void scales_bit_fields_data();
    void scales_bit_fields();
    void rejects_damaged_files_data();
    void rejects_damaged_files();
    void loads_incomplete_files_data();
    void loads_incomplete_files();
    void reports_files_that_cannot_be_opened_data();
    void reports_files_that_cannot_be_opened();
    void names_start_folder_once_working_directory_is_removed();
    void survives_a_file_that_changes_while_read();
    void reads_files_like_bytes_data();
    void reads_files_like_bytes();
    void reads_an_empty_file_as_empty_picture();
    void reads_only_what_the_picture_needs();
    void decodes_the_largest_picture();
};

// Qt's reader is the independent judge, except for the variants where it departs from the
// format: it reads no 2 bpp pictures and no 52- or 56-byte headers nor alpha bit fields
// after a 40-byte one; it widens narrower fields by a shift (a 5-bit 31 becomes 248, not
// 255) and reads fields wider than 8 bits as 0; it takes alpha from a header's mask even without
// bit fields; it makes indices past a short palette transparent, where we draw them opaque
// black; it leaves pixels that an RLE stream skips undefined, where we give them palette
// entry 0; and it turns away OS/2 1.x files whose colour table is shorter than the bit depth
// asks, OS/2 2.x headers shorter than 64 bytes, 8-bit colour tables longer than 256, 64-bit
// pixels and OS/2's own compressions. Those variants are checked against values worked out by hand below.
void TstBitmap::decodes_like_qt_data()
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

void TstBitmap::decodes_like_qt()
{
    QFETCH(Bytes, bytes);
    const Pixels expected = qt_pixels(bytes);
    QVERIFY(!expected.empty());
    const Bitmap bitmap = core::decode_bitmap(bytes);
    QCOMPARE(QSize(bitmap.width, bitmap.height),
             QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP").size());
    QCOMPARE(bitmap.pixels, expected);
}

// Small pictures with palette blue, green, red, where Qt cannot judge (see above).
void TstBitmap::decodes_by_hand_data()
{
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<Pixels>("pixels");

    const std::uint32_t blue = 0xFF0000FF, green = 0xFF00FF00, red = 0xFFFF0000;
    const std::uint32_t black = 0xFF000000, white = 0xFFFFFFFF;
    core::BitmapFile f;
    f.width = 3;
    f.height = 2;
    f.bit_count = 8;
    f.colours_used = 3;
    f.palette = {0x0000FF, 0x00FF00, 0xFF0000};
    auto make = [&](int bit_count, std::uint32_t compression, Bytes pixels) {
        return with(f, [&](auto& g) {
            g.bit_count = static_cast<std::uint16_t>(bit_count);
            g.compression = compression;
            g.pixels = pixels;
        });
    };

    QTest::newRow("2 bpp") << make(2, 0, core::pack_rows({0, 1, 2, 2, 1, 0}, 3, 2))
                           << Pixels{red, green, blue, blue, green, red};
    QTest::newRow("16 bpp rows") << make(16, 0, core::pack_rows({0x7C00, 0x03E0, 0x001F, 0, 0x7FFF, 0x4210}, 3, 16))
                                 << Pixels{black, white, 0xFF848484, red, green, blue};
    QTest::newRow("index past the palette")
        << make(8, 0, {3, 255, 2, 0, 0, 1, 1, 0}) << Pixels{blue, green, green, black, black, red};
    QTest::newRow("1 bpp with one colour") << with(f, [](auto& g) {
        g.bit_count = 1;
        g.colours_used = 1;
        g.palette.resize(1);
        g.pixels = core::pack_rows({0, 1, 0, 1, 1, 0}, 3, 1);
    }) << Pixels{black, black, blue, blue, black, blue};
    QTest::newRow("os2 1.x short colour table") << with(f, [](auto& g) {
        g.header_size = 12;
        g.pixels = {2, 1, 0, 0, 3, 0, 1, 0};
    }) << Pixels{black, blue, green, red, green, blue};
    // The OS/2 2.x header leaves out what it likes of its end: 16 bytes end after the bit
    // count, 20 after the compression, 36 after the number of colours.
    for (std::uint32_t size : {16u, 20u, 24u, 36u, 37u, 64u}) {
        QTest::addRow("os2 2.x header of %u bytes", size) << with(f, [&](auto& g) {
            g.header_size = size;
            g.colours_used = 0;
            g.palette = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
            g.bit_count = 2;
            g.pixels = core::pack_rows({0, 1, 2, 3, 2, 1}, 3, 2);
        }) << Pixels{0xFF808080, red, green, blue, green, red};
    }
    QTest::newRow("os2 2.x header of 20 bytes, rle8") << with(f, [](auto& g) {
        g.header_size = 20;
        g.compression = 1;
        g.colours_used = 0;
        g.palette = fixtures::palette(256);
        g.palette[0] = 0x0000FF;
        g.palette[1] = 0x00FF00;
        g.pixels = {2, 1, 1, 0, 0, 0, 3, 0, 0, 1};
    }) << Pixels{blue, blue, blue, green, green, blue};
    // A colour table longer than 256 entries: what 8 bits index is taken, the rest skipped.
    const std::vector<std::uint32_t> colours_300 = fixtures::palette(300);
    QTest::newRow("8 bpp with 300 colours") << with(f, [&](auto& g) {
        g.colours_used = 300;
        g.palette = colours_300;
        g.pixels = {0, 255, 1, 0, 254, 2, 0, 0};
    }) << Pixels{0xFF000000 | colours_300[254], 0xFF000000 | colours_300[2],   0xFF000000 | colours_300[0],
                 0xFF000000 | colours_300[0],   0xFF000000 | colours_300[255], 0xFF000000 | colours_300[1]};
    QTest::newRow("24 bpp behind 300 colours") << with(two_by_two(), [&](auto& g) {
        g.colours_used = 300;
        g.palette = colours_300;
    }) << Pixels{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504};
    QTest::newRow("24 bpp, colours used 2^32 - 1") << with(two_by_two(), [&](auto& g) {
        g.colours_used = 0xFFFFFFFF;
        g.palette = fixtures::palette(256);
    }) << Pixels{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504};
    // 64 bits: linear light to sRGB, c <= 0.0031308 ? 12.92 c : 1.055 c^(1/2.4) - 0.055, times
    // 255 and rounded (1.0 = 8192: 16 gives 6, 25 gives 10, 1024 gives 99, 2048 gives 137,
    // 4096 gives 188, 6000 gives 222); alpha only scaled (1000 gives 31, 4096 gives 128);
    // below 0 is 0, above 1 is 1.
    using fixtures::wide_pixel;
    QTest::newRow("64 bpp") << with(f, [](auto& g) {
        g.bit_count = 64;
        g.palette.clear();
        g.colours_used = 0;
        g.pixels = fixtures::pack_wide({wide_pixel(0, 4096, 8192, 8192), wide_pixel(-100, 9000, 16, 4096),
                                        wide_pixel(1024, 25, 2048, 1000), wide_pixel(8192, 8192, 8192, 0),
                                        wide_pixel(-32768, 32767, 6000, 20000), wide_pixel(0, 0, 0, -5)});
    }) << Pixels{0x00FFFFFF, 0xFFDEFF00, 0x00000000, 0xFFFFBC00, 0x8006FF00, 0x1F890A63};
    // RLE24 in an OS/2 2.x header: runs and absolute runs of blue, green, red bytes.
    auto rle24 = [&](Bytes stream) {
        return with(f, [&](auto& g) {
            g.header_size = 64;
            g.bit_count = 24;
            g.compression = 4;
            g.palette.clear();
            g.colours_used = 0;
            g.pixels = stream;
        });
    };
    QTest::newRow("rle24") << rle24({2, 1, 2, 3, 1, 4, 5, 6, 0, 0, 0, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 0, 1})
                           << Pixels{0xFF090807, 0xFF0C0B0A, 0xFF0F0E0D, 0xFF030201, 0xFF030201, 0xFF060504};
    QTest::newRow("rle24 delta") << rle24({1, 1, 2, 3, 0, 2, 1, 1, 1, 4, 5, 6, 0, 1})
                                 << Pixels{black, black, 0xFF060504, 0xFF030201, black, black};
    QTest::newRow("rle24 absolute run past the edge")
        << rle24({0, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 13, 14, 15, 0, 1})
        << Pixels{black, black, black, 0xFF030201, 0xFF060504, 0xFF090807};
    // Huffman 1D in an OS/2 2.x header: runs of white (palette entry 0) and black (entry 1) in
    // turn, each row starting with white, codes of ITU-T T.4.
    auto huffman = [&](int width, std::string bits) {
        return with(f, [&](auto& g) {
            g.header_size = 64;
            g.width = width;
            g.bit_count = 1;
            g.compression = 3;
            g.palette = {0x0000FF, 0x00FF00};
            g.colours_used = 0;
            g.pixels = fixtures::pack_bits(bits);
        });
    };
    QTest::newRow("huffman") << huffman(3, "000111 11  000000000001 00110101 010 0111")
                             << Pixels{green, blue, blue, blue, green, green};
    QTest::newRow("huffman make-up runs")
        << huffman(70, "0000 000000000001 000111 0000001111 0011  11011 1011 11") << [&] {
               Pixels p(140, blue);
               std::fill(p.begin() + 68, p.begin() + 70, green);
               std::fill(p.begin() + 71, p.end(), green);
               return p;
           }();
    QTest::newRow("huffman long make-up run")
        << huffman(2000, "000000010010 101010  000000010010 101010") << Pixels(4000, blue);
    QTest::newRow("rle8 delta") << make(8, 1, {1, 2, 0, 2, 1, 1, 1, 1, 0, 1})
                                << Pixels{blue, blue, green, red, blue, blue};
    QTest::newRow("rle8 end of line") << make(8, 1, {1, 1, 0, 0, 2, 2, 0, 1})
                                      << Pixels{red, red, blue, green, blue, blue};
    QTest::newRow("rle8 absolute") << make(8, 1, {0, 3, 2, 1, 2, 0, 0, 0, 0, 3, 1, 1, 1, 0, 0, 1})
                                   << Pixels{green, green, green, red, green, red};
    QTest::newRow("rle4 delta and absolute") << make(4, 2, {1, 0x20, 0, 2, 1, 0, 1, 0x10, 0, 0, 0, 3, 0x12, 0x10, 0, 1})
                                             << Pixels{green, red, green, red, blue, green};
    QTest::newRow("rle4 run alternates") << make(4, 2, {3, 0x21, 0, 0, 2, 0x02, 0, 1})
                                         << Pixels{blue, red, blue, red, green, red};
    QTest::newRow("rle run past the edge")
        << make(8, 1, {9, 1, 0, 0, 1, 2, 0, 1}) << Pixels{red, blue, blue, green, green, green};
    QTest::newRow("rle past the last row") << make(8, 1, {0, 2, 0, 9, 3, 2}) << Pixels(6, blue);
}

void TstBitmap::decodes_by_hand()
{
    QFETCH(Bytes, bytes);
    QFETCH(Pixels, pixels);
    QCOMPARE(core::decode_bitmap(bytes).pixels, pixels);
}

// One pixel of 16 or 32 bits: each field scales from its width to 8 bits with rounding,
// and alpha is there only where a mask names it.
void TstBitmap::scales_bit_fields_data()
{
    QTest::addColumn<int>("bit_count");
    QTest::addColumn<int>("compression");
    QTest::addColumn<std::uint32_t>("header_size");
    QTest::addColumn<std::vector<std::uint32_t>>("masks");
    QTest::addColumn<std::uint32_t>("pixel");
    QTest::addColumn<std::uint32_t>("colour");
    QTest::addColumn<bool>("has_alpha");

    using M = std::vector<std::uint32_t>;
    QTest::newRow("565 white") << 16 << 3 << 40u << M{0xF800, 0x07E0, 0x001F} << 0xFFFFu << 0xFFFFFFFFu << false;
    QTest::newRow("565 lowest steps") << 16 << 3 << 40u << M{0xF800, 0x07E0, 0x001F} << 0x0821u << 0xFF080408u << false;
    QTest::newRow("565 middle") << 16 << 3 << 40u << M{0xF800, 0x07E0, 0x001F} << 0x8410u << 0xFF848284u << false;
    QTest::newRow("16 bpp rgb is 555") << 16 << 0 << 40u << M{} << 0x801Fu << 0xFF0000FFu << false;
    QTest::newRow("12 bit field in 16 bpp")
        << 16 << 3 << 40u << M{0xFFF0, 0x000F, 0} << 0x8008u << 0xFF808800u << false;
    QTest::newRow("10 bit fields") << 32 << 3 << 40u << M{0x3FF00000, 0x000FFC00, 0x000003FF} << 0x200007FFu
                                   << 0xFF8000FFu << false;
    QTest::newRow("565 in v2 header") << 16 << 3 << 52u << M{0xF800, 0x07E0, 0x001F} << 0xF81Fu << 0xFFFF00FFu << false;
    QTest::newRow("one bit field") << 16 << 3 << 40u << M{0x8000, 0x4000, 0x0001} << 0x8001u << 0xFFFF00FFu << false;
    QTest::newRow("empty mask is zero") << 16 << 3 << 40u << M{0, 0x00FF, 0xFF00} << 0xFFFFu << 0xFF00FFFFu << false;
    QTest::newRow("32 bpp rgb ignores the fourth byte") << 32 << 0 << 40u << M{} << 0x12345678u << 0xFF345678u << false;
    QTest::newRow("alpha mask in v3 header")
        << 32 << 3 << 56u << M{0xFF0000, 0xFF00, 0xFF, 0xFF000000} << 0x12345678u << 0x12345678u << true;
    QTest::newRow("no alpha mask in v3 header")
        << 32 << 3 << 56u << M{0xFF0000, 0xFF00, 0xFF, 0} << 0x12345678u << 0xFF345678u << false;
    QTest::newRow("alpha in the low byte")
        << 32 << 3 << 124u << M{0xFF000000, 0xFF0000, 0xFF00, 0xFF} << 0x11223344u << 0x44112233u << true;
    QTest::newRow("alphabitfields after info header")
        << 32 << 6 << 40u << M{0xFF0000, 0xFF00, 0xFF, 0xFF000000} << 0x80FF0000u << 0x80FF0000u << true;
    QTest::newRow("4 bit fields and alpha")
        << 16 << 3 << 108u << M{0x0F00, 0x00F0, 0x000F, 0xF000} << 0x8F31u << 0x88FF3311u << true;
    QTest::newRow("1 bit alpha") << 16 << 3 << 108u << M{0x7C00, 0x03E0, 0x001F, 0x8000} << 0x7FFFu << 0x00FFFFFFu
                                 << true;
    QTest::newRow("rgb ignores header masks")
        << 32 << 0 << 124u << M{0xFF, 0xFF00, 0xFF0000, 0xFF000000} << 0x12345678u << 0xFF345678u << false;
}

void TstBitmap::scales_bit_fields()
{
    QFETCH(int, bit_count);
    QFETCH(int, compression);
    QFETCH(std::uint32_t, header_size);
    QFETCH(std::vector<std::uint32_t>, masks);
    QFETCH(std::uint32_t, pixel);
    QFETCH(std::uint32_t, colour);
    QFETCH(bool, has_alpha);

    core::BitmapFile f;
    f.header_size = header_size;
    f.width = 1;
    f.height = 1;
    f.bit_count = static_cast<std::uint16_t>(bit_count);
    f.compression = static_cast<std::uint32_t>(compression);
    f.masks = masks;
    f.pixels = core::pack_rows({pixel}, 1, bit_count);
    const Bitmap bitmap = core::decode_bitmap(core::write_bitmap(f));
    QCOMPARE(bitmap.pixels, Pixels{colour});
    QCOMPARE(bitmap.has_alpha, has_alpha);
}

void TstBitmap::rejects_damaged_files_data()
{
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<QString>("message");

    const core::BitmapFile good = two_by_two();
    const Bytes bytes = core::write_bitmap(good);
    core::BitmapFile indexed = good;
    indexed.bit_count = 8;
    indexed.palette = fixtures::palette(256);
    indexed.pixels = core::pack_rows({1, 2, 3, 4}, 2, 8);
    auto changed = [&](auto change) { return with(good, change); };

    QTest::newRow("1 byte") << Bytes{'B'} << cut_short;
    QTest::newRow("13 bytes") << cut(bytes, 13) << cut_short;
    QTest::newRow("ends in header size") << cut(bytes, 16) << cut_short;
    QTest::newRow("ends inside info header") << cut(bytes, 14 + 20) << cut_short;
    QTest::newRow("ends inside core header") << cut(changed([](auto& f) { f.header_size = 12; }), 20) << cut_short;
    QTest::newRow("ends inside colour table") << cut(core::write_bitmap(indexed), 14 + 40 + 100) << cut_short;
    QTest::newRow("ends inside short colour table") << cut(with(indexed,
                                                                [](auto& f) {
                                                                    f.colours_used = 2;
                                                                    f.palette.resize(2);
                                                                }),
                                                           14 + 40 + 7)
                                                    << cut_short;
    QTest::newRow("ends inside bit masks") << cut(changed([](auto& f) {
                                                      f.bit_count = 16;
                                                      f.compression = 3;
                                                      f.masks = {0xF800, 0x7E0, 0x1F};
                                                  }),
                                                  14 + 40 + 10)
                                           << cut_short;
    QTest::newRow("wrong signature") << [&] {
        Bytes b = bytes;
        b[1] = 'A';
        return b;
    }() << invalid;
    QTest::newRow("signature only") << Bytes{'B', 'M'} << cut_short;
    QTest::newRow("planes 0") << changed([](auto& f) { f.planes = 0; }) << invalid;
    QTest::newRow("planes 2") << changed([](auto& f) { f.planes = 2; }) << invalid;
    QTest::newRow("planes 2 in core header") << changed([](auto& f) {
        f.header_size = 12;
        f.planes = 2;
    }) << invalid;
    QTest::newRow("header size 15") << poke32(bytes, 14, 15) << invalid;
    QTest::newRow("header size 65") << poke32(bytes, 14, 65) << invalid;
    QTest::newRow("ends inside a short os2 2.x header")
        << cut(changed([](auto& f) { f.header_size = 20; }), 14 + 18) << cut_short;
    QTest::newRow("header size huge") << poke32(bytes, 14, 0xFFFFFFFF) << invalid;
    QTest::newRow("width 0") << changed([](auto& f) { f.width = 0; }) << invalid;
    QTest::newRow("negative width") << changed([](auto& f) { f.width = -2; }) << invalid;
    QTest::newRow("width 16385") << changed([](auto& f) { f.width = 16385; }) << invalid;
    QTest::newRow("width 1e9") << changed([](auto& f) { f.width = 1000000000; }) << invalid;
    QTest::newRow("height 0") << changed([](auto& f) { f.height = 0; }) << invalid;
    QTest::newRow("height 16385") << changed([](auto& f) { f.height = 16385; }) << invalid;
    QTest::newRow("height -16385") << changed([](auto& f) { f.height = -16385; }) << invalid;
    QTest::newRow("height 1e9") << changed([](auto& f) { f.height = 1000000000; }) << invalid;
    QTest::newRow("height most negative") << changed([](auto& f) { f.height = INT32_MIN; }) << invalid;
    QTest::newRow("pixels over 64 Mi") << changed([](auto& f) {
        f.width = 16384;
        f.height = 4097;
    }) << invalid;
    QTest::newRow("bit count 0") << changed([](auto& f) { f.bit_count = 0; }) << invalid;
    QTest::newRow("bit count 3") << changed([](auto& f) { f.bit_count = 3; }) << invalid;
    QTest::newRow("bit count 48") << changed([](auto& f) { f.bit_count = 48; }) << invalid;
    QTest::newRow("jpeg") << changed([](auto& f) { f.compression = 4; }) << invalid;
    QTest::newRow("png") << changed([](auto& f) { f.compression = 5; }) << invalid;
    QTest::newRow("cmyk") << changed([](auto& f) { f.compression = 11; }) << invalid;
    QTest::newRow("rle8 with 4 bits") << with(indexed, [](auto& f) {
        f.bit_count = 4;
        f.compression = 1;
        f.palette.resize(16);
    }) << invalid;
    QTest::newRow("rle4 with 8 bits") << with(indexed, [](auto& f) { f.compression = 2; }) << invalid;
    QTest::newRow("rle8 top-down") << with(indexed, [](auto& f) {
        f.compression = 1;
        f.height = -2;
    }) << invalid;
    QTest::newRow("ends inside a short os2 1.x colour table") << cut(with(indexed,
                                                                          [](auto& f) {
                                                                              f.header_size = 12;
                                                                              f.palette.resize(3);
                                                                          }),
                                                                     14 + 12 + 5)
                                                              << cut_short;
    QTest::newRow("bitfields with 64 bits") << changed([](auto& f) {
        f.bit_count = 64;
        f.compression = 3;
        f.masks = {0xFF0000, 0xFF00, 0xFF};
    }) << invalid;
    QTest::newRow("rle24 with 8 bits") << with(indexed, [](auto& f) {
        f.header_size = 64;
        f.compression = 4;
    }) << invalid;
    QTest::newRow("rle24 top-down") << changed([](auto& f) {
        f.header_size = 64;
        f.compression = 4;
        f.height = -2;
    }) << invalid;
    QTest::newRow("os2 header, compression 5") << changed([](auto& f) {
        f.header_size = 64;
        f.compression = 5;
    }) << invalid;
    QTest::newRow("bitfields with 24 bits") << changed([](auto& f) {
        f.compression = 3;
        f.masks = {0xFF0000, 0xFF00, 0xFF};
    }) << invalid;
    QTest::newRow("os2 header, compression 3 with 16 bits") << changed([](auto& f) {
        f.header_size = 64;
        f.bit_count = 16;
        f.compression = 3;
    }) << invalid;
    auto huffman = [&](std::string bits) {
        return with(indexed, [&](auto& f) {
            f.header_size = 64;
            f.width = 3;
            f.bit_count = 1;
            f.compression = 3;
            f.pixels = fixtures::pack_bits(bits);
        });
    };
    QTest::newRow("huffman code not valid") << huffman("0000000000110") << invalid;
    QTest::newRow("huffman run past the row") << huffman("1011") << invalid;
    QTest::newRow("huffman make-up run past the row") << huffman("000111 0000001111 0011") << invalid;
    QTest::newRow("huffman end of line inside a row") << huffman("000111 000000000001") << invalid;
    QTest::newRow("huffman in the second row") << huffman("000111 11  0111 0011") << invalid;
    QTest::newRow("huffman top-down") << changed([](auto& f) {
        f.header_size = 64;
        f.bit_count = 1;
        f.compression = 3;
        f.height = -2;
    }) << invalid;
    QTest::newRow("huffman with 4 bits") << with(indexed, [](auto& f) {
        f.header_size = 64;
        f.bit_count = 4;
        f.compression = 3;
        f.palette.resize(16);
    }) << invalid;
    QTest::newRow("mask with a hole") << changed([](auto& f) {
        f.bit_count = 16;
        f.compression = 3;
        f.masks = {0xF00F, 0x7E0, 0x1F};
    }) << invalid;
    QTest::newRow("ends inside a colour table of 300") << cut(with(indexed,
                                                                   [](auto& f) {
                                                                       f.colours_used = 300;
                                                                       f.palette = fixtures::palette(300);
                                                                   }),
                                                              14 + 40 + 1000)
                                                       << cut_short;
}

void TstBitmap::rejects_damaged_files()
{
    QFETCH(Bytes, bytes);
    QFETCH(QString, message);
    QCOMPARE(failure_of(bytes), message);
}

// Missing pixel bytes read as zero: black in 24-bit pictures, palette entry 0 in indexed
// and RLE ones; bytes past the picture the header announces are never looked at.
void TstBitmap::loads_incomplete_files_data()
{
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<Pixels>("pixels");

    const Bytes bytes = core::write_bitmap(two_by_two());
    core::BitmapFile rle;
    rle.width = 3;
    rle.height = 2;
    rle.bit_count = 8;
    rle.compression = 1;
    rle.colours_used = 3;
    rle.palette = {0x0000FF, 0x00FF00, 0xFF0000};
    rle.pixels = {2, 1, 0, 0, 3, 2};
    const Bytes rle_bytes = core::write_bitmap(rle);
    core::BitmapFile indexed = rle;
    indexed.compression = 0;
    indexed.pixels = {2, 1, 0, 0, 1};
    const std::uint32_t blue = 0xFF0000FF, green = 0xFF00FF00, red = 0xFFFF0000;
    const Bytes wide = core::write_bitmap(mixed_24(53, 3));
    const Bytes unpadded = core::write_bitmap(mixed_24(48, 3));

    QTest::newRow("empty") << Bytes{} << Pixels{};
    QTest::newRow("no pixel data") << cut(bytes, bytes.size() - 16) << Pixels(4, 0xFF000000);
    QTest::newRow("24 bpp cut in a row") << cut(bytes, bytes.size() - 5)
                                         << Pixels{0xFF090807, 0xFF000000, 0xFF030201, 0xFF060504};
    QTest::newRow("24 bpp 53 wide cut in a row") << cut(wide, wide.size() - 100) << qt_pixels_without_end(wide, 100);
    QTest::newRow("24 bpp 48 wide cut in a pixel")
        << cut(unpadded, unpadded.size() - 1) << qt_pixels_without_end(unpadded, 1);
    QTest::newRow("trailing bytes") << [&] {
        Bytes b = bytes;
        b.resize(b.size() + 100, 0xEE);
        return b;
    }() << Pixels{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504};
    QTest::newRow("widest picture without data") << with(two_by_two(), [](auto& f) {
        f.width = 16384;
        f.height = -1;
        f.pixels.clear();
    }) << Pixels(16384, 0xFF000000);
    QTest::newRow("pixel offset past the end") << poke32(bytes, 10, 100000) << Pixels(4, 0xFF000000);
    QTest::newRow("8 bpp cut short") << core::write_bitmap(indexed) << Pixels{green, blue, blue, red, green, blue};
    QTest::newRow("8 bpp cut in the first row") << with(indexed, [](auto& f) {
        f.height = 3;
        f.pixels = {2, 1};
    }) << Pixels{blue, blue, blue, blue, blue, blue, red, green, blue};
    QTest::newRow("24 bpp cut in the first row") << with(two_by_two(), [](auto& f) {
        f.height = 3;
        f.pixels.resize(4);
    }) << Pixels{0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF030201, 0xFF000004};
    QTest::newRow("64 bpp cut in its alpha")
        << cut(with(two_by_two(),
                    [](auto& f) {
                        f.width = 1;
                        f.height = 1;
                        f.bit_count = 64;
                        f.pixels = fixtures::pack_wide({fixtures::wide_pixel(8192, 8192, 8192, 8192)});
                    }),
               14 + 40 + 6)
        << Pixels{0x00FFFFFF};
    QTest::newRow("rle24 run cut in its colour") << with(rle, [](auto& f) {
        f.header_size = 64;
        f.bit_count = 24;
        f.compression = 4;
        f.palette.clear();
        f.colours_used = 0;
        f.pixels = {1, 1, 2, 3, 2, 4, 5};
    }) << Pixels{0xFF000000, 0xFF000000, 0xFF000000, 0xFF030201, 0xFF000000, 0xFF000000};
    QTest::newRow("rle24 absolute run cut") << with(rle, [](auto& f) {
        f.header_size = 64;
        f.bit_count = 24;
        f.compression = 4;
        f.palette.clear();
        f.colours_used = 0;
        f.pixels = {0, 3, 1, 2, 3, 4, 5, 6, 7};
    }) << Pixels{0xFF000000, 0xFF000000, 0xFF000000, 0xFF030201, 0xFF060504, 0xFF000000};
    QTest::newRow("huffman cut in a row") << with(rle, [](auto& f) {
        f.header_size = 64;
        f.bit_count = 1;
        f.compression = 3;
        f.pixels = fixtures::pack_bits("000111 010");
    }) << Pixels{blue, blue, blue, blue, green, blue};
    QTest::newRow("rle without end") << cut(rle_bytes, rle_bytes.size() - 1)
                                     << Pixels{blue, blue, blue, green, green, blue};
    QTest::newRow("rle absolute run cut") << with(rle, [](auto& f) {
        f.pixels = {0, 3, 1};
    }) << Pixels{blue, blue, blue, green, blue, blue};
    QTest::newRow("rle delta cut") << with(rle, [](auto& f) {
        f.pixels = {1, 2, 0, 2, 1};
    }) << Pixels{blue, blue, blue, red, blue, blue};
}

void TstBitmap::loads_incomplete_files()
{
    QFETCH(Bytes, bytes);
    QFETCH(Pixels, pixels);
    QCOMPARE(core::decode_bitmap(bytes).pixels, pixels);
}

// Only regular files are read; anything else gets the open error at once, without waiting
// for a FIFO's writer or reading a device without end.
void TstBitmap::reports_files_that_cannot_be_opened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::newRow("missing") << "missing" << ENOENT;
    QTest::newRow("a directory") << "directory" << EISDIR;
    QTest::newRow("a FIFO") << "fifo" << ENXIO;
    QTest::newRow("/dev/null") << "/dev/null" << ENXIO;
    QTest::newRow("/dev/zero") << "/dev/zero" << ENXIO;
    QTest::newRow("a socket") << "socket" << ENXIO;
    QTest::newRow("a dangling symbolic link") << "dangling" << ENOENT;
    QTest::newRow("a loop of symbolic links") << "loop" << ELOOP;
}

void TstBitmap::reports_files_that_cannot_be_opened()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    const WorkingDirectory dir(false);
    QVERIFY(QDir().mkpath("bilder"));
    const char* const path = "bilder/x.bmp";
    int socket_fd = -1;
    if (kind == "directory") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(path, 0600), 0);
    } else if (kind.startsWith('/')) {
        QCOMPARE(::symlink(qPrintable(kind), path), 0);
    } else if (kind == "socket") {
        socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
        QCOMPARE(::bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    } else if (kind == "dangling") {
        QCOMPARE(::symlink("nirgends.bmp", path), 0);
    } else if (kind == "loop") {
        QCOMPARE(::symlink("x.bmp", path), 0);
    }
    QString message;
    try {
        core::read_bitmap_file("./bilder/x.bmp");
    } catch (const core::Failure& failure) {
        message = QString::fromUtf8(failure.what());
    }
    if (socket_fd >= 0)
        ::close(socket_fd);
    QCOMPARE(message, "Datei " + QDir::currentPath() + "/bilder/x.bmp kann nicht geöffnet werden. " + reason(error));
}

// The process started in this test's working directory; a folder entered and removed since
// leaves the system no path to tell.
void TstBitmap::names_start_folder_once_working_directory_is_removed()
{
    const QString start_folder = QDir::currentPath();
    QString message;
    {
        const WorkingDirectory removed(false);
        QVERIFY(QDir(QDir::currentPath()).removeRecursively());
        try {
            core::read_bitmap_file("./bilder/fzb_03_blau.bmp");
        } catch (const core::Failure& failure) {
            message = QString::fromUtf8(failure.what());
        }
    }
    QCOMPARE(message,
             "Datei " + start_folder + "/bilder/fzb_03_blau.bmp kann nicht geöffnet werden. " + reason(ENOENT));
}

// A file that another program rewrites while it is read: each read ends with a picture of
// the size its headers give, or with one of the reader's messages, and never hangs.
void TstBitmap::survives_a_file_that_changes_while_read()
{
    const WorkingDirectory dir(false);
    const Bytes bytes = core::write_bitmap(mixed_24(400, 200));
    write_file("bild.bmp", bytes);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        const int fd = ::open("bild.bmp", O_WRONLY);
        for (std::size_t size = 0; !done; size = (size + 7919) % (bytes.size() + 20000)) {
            if (::ftruncate(fd, static_cast<off_t>(size)) != 0
                || ::pwrite(fd, bytes.data(), std::min(size, bytes.size()), 0) < 0)
                break;
        }
        ::close(fd);
    });
    const QStringList messages{invalid, cut_short};
    for (int i = 0; i < 300; ++i) {
        try {
            const Bitmap bitmap = core::read_bitmap_file("bild.bmp");
            QVERIFY(bitmap.empty()
                    || (bitmap.width == 400 && bitmap.height == 200 && bitmap.pixels.size() == std::size_t{400} * 200));
        } catch (const core::Failure& failure) {
            QVERIFY2(messages.contains(QString::fromUtf8(failure.what())), failure.what());
        }
    }
    done = true;
    writer.join();
}

// Reading a file takes the headers and then the pixel data the header announces; the
// picture must come out as from the whole file in memory.
void TstBitmap::reads_files_like_bytes_data()
{
    QTest::addColumn<Bytes>("bytes");
    for (const fixtures::Variant& variant : fixtures::variants())
        QTest::newRow(variant.name.c_str()) << variant.bytes;

    const Bytes rows = core::write_bitmap(mixed_24(400, 100));
    const std::size_t head = rows.size() - std::size_t{400} * 3 * 100;
    QTest::newRow("400 x 100") << rows;
    QTest::newRow("400 x 100, cut inside a row") << cut(rows, rows.size() - 30007);
    QTest::newRow("cut after 54 rows") << cut(rows, head + std::size_t{54} * 1200);
    const Bytes long_rows = core::write_bitmap(mixed_24(16384, -3));
    QTest::newRow("rows of 16384 pixels, cut") << cut(long_rows, long_rows.size() - 40000);
}

void TstBitmap::reads_files_like_bytes()
{
    QFETCH(Bytes, bytes);
    const WorkingDirectory dir(false);
    write_file("bild.bmp", bytes);
    const Bitmap expected = core::decode_bitmap(bytes);
    const Bitmap bitmap = core::read_bitmap_file("bild.bmp");
    QCOMPARE(bitmap.pixels, expected.pixels);
    QCOMPARE(bitmap.has_alpha, expected.has_alpha);
}

void TstBitmap::reads_an_empty_file_as_empty_picture()
{
    const WorkingDirectory dir(false);
    write_file("leer.bmp", {});
    const Bitmap bitmap = core::read_bitmap_file("./leer.bmp");
    QVERIFY(bitmap.empty());
    QCOMPARE(bitmap.width, 0);
    QCOMPARE(bitmap.height, 0);
}

// The pixel data lies 3 GB into a sparse file of 6 GB: only the header and the few bytes
// the picture needs are read, so reading the whole file would exhaust memory.
void TstBitmap::reads_only_what_the_picture_needs()
{
    const WorkingDirectory dir(false);
    constexpr std::uint32_t pixels_at = 3'000'000'000u;
    core::BitmapFile f = two_by_two();
    const Bytes pixels = f.pixels;
    f.pixels.clear();
    f.pixel_offset = pixels_at;
    QFile file("gross.bmp");
    QVERIFY(file.open(QIODevice::WriteOnly));
    const Bytes head = core::write_bitmap(f);
    file.write(reinterpret_cast<const char*>(head.data()), static_cast<qint64>(head.size()));
    QVERIFY(file.seek(pixels_at));
    file.write(reinterpret_cast<const char*>(pixels.data()), static_cast<qint64>(pixels.size()));
    QVERIFY(file.resize(qint64{6} << 30));
    file.close();

    const Bitmap bitmap = core::read_bitmap_file("gross.bmp");
    QCOMPARE(bitmap.pixels, (Pixels{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504}));
}

// 64 Mi pixels, as many as the reader takes, with only the first stored row given: the rest
// shows palette entry 0. (Found by the fuzzer, which ran out of time on such files.)
void TstBitmap::decodes_the_largest_picture()
{
    core::BitmapFile f;
    f.width = 16384;
    f.height = 4096;
    f.bit_count = 4;
    f.palette = {0x0000FF, 0x00FF00};
    f.colours_used = 2;
    f.pixels = Bytes(8192, 0x01);
    const Bitmap bitmap = core::decode_bitmap(core::write_bitmap(f));
    QCOMPARE(bitmap.pixels.size(), std::size_t{64} << 20);
    const auto last_row = bitmap.pixels.end() - 16384;
    QVERIFY(std::all_of(bitmap.pixels.begin(), last_row, [](std::uint32_t p) { return p == 0xFF0000FF; }));
    for (auto p = last_row; p != bitmap.pixels.end(); p += 2)
        QVERIFY(p[0] == 0xFF0000FF && p[1] == 0xFF00FF00);
}

QTEST_MAIN(TstBitmap)
#include "tst_bitmap.moc"
