// Decoding one picture of the program, 400 x 225, in every encoding that both readers take:
// our reader beside Qt's giving the same 32-bit pixels. Limit: ours takes at most as long.

#include "bmp_variants.h"
#include "summary.h"

#include "core/bitmap.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

struct Encoding {
    std::string name;
    int bits;
    QByteArray file;
    // Qt widens fields narrower than 8 bits by a shift where ours rounds (a 5-bit 31 gives
    // 248, not 255): such pictures need only be of the same size.
    bool same_pixels = true;
};

std::span<const std::uint8_t> bytes_of(const QByteArray& file)
{
    return {reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size())};
}

// Qt keeps 1-, 4- and 8-bit pictures indexed and converts them each time they are painted;
// our reader gives 32-bit pixels at once. This is Qt giving the same.
QImage qt_rgb32(const QByteArray& file)
{
    return QImage::fromData(file, "BMP").convertToFormat(QImage::Format_RGB32);
}

// A file both readers take, so that both timings are of a whole picture.
bool decode_alike(const Encoding& encoding)
{
    const core::Bitmap ours = core::decode_bitmap(bytes_of(encoding.file));
    const QImage qt = qt_rgb32(encoding.file);
    if (qt.isNull() || ours.width != qt.width() || ours.height != qt.height())
        return false;
    for (int y = 0; encoding.same_pixels && y < qt.height(); ++y) {
        if (std::memcmp(qt.constScanLine(y), ours.pixels.data() + std::size_t(y) * ours.width,
                        4 * std::size_t(ours.width)))
            return false;
    }
    return true;
}

void decode_ours(benchmark::State& state, const QByteArray& file)
{
    for (auto _ : state) {
        core::Bitmap bitmap = core::decode_bitmap(bytes_of(file));
        benchmark::DoNotOptimize(bitmap.pixels.data());
    }
}

void decode_qt_rgb32(benchmark::State& state, const QByteArray& file)
{
    for (auto _ : state) {
        QImage image = qt_rgb32(file);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QFile shipped(QStringLiteral(MIRABUND_BILDER_DIR "/fzb_07_blau.bmp"));
    if (!shipped.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(shipped.fileName()), qPrintable(shipped.errorString()));
        return 1;
    }
    const QByteArray bits24 = shipped.readAll();
    const QImage picture = QImage::fromData(bits24);
    using bench::as_indexed_bmp;
    using bench::as_whole_pixel_bmp;
    const std::vector<Encoding> encodings{
        {"1_bit", 1, as_indexed_bmp(picture, 2, 1)},
        {"4_bit", 4, as_indexed_bmp(picture, 16, 4)},
        {"8_bit", 8, as_indexed_bmp(picture, 256, 8)},
        {"rle4", 4, as_indexed_bmp(picture, 16, 4, core::bi_rle4)},
        {"rle8", 8, as_indexed_bmp(picture, 256, 8, core::bi_rle8)},
        {"16_bit", 16, as_whole_pixel_bmp(picture, 16, core::bi_rgb), false},
        {"16_bit_565", 16, as_whole_pixel_bmp(picture, 16, core::bi_bitfields, {0xF800, 0x07E0, 0x001F}), false},
        {"24_bit", 24, bits24},
        {"32_bit", 32, as_whole_pixel_bmp(picture, 32, core::bi_rgb)},
        {"32_bit_fields", 32, as_whole_pixel_bmp(picture, 32, core::bi_bitfields, {0xFF0000, 0xFF00, 0xFF})},
    };

    std::vector<bench::Limit> limits;
    for (const Encoding& encoding : encodings) {
        if (bench::header_of(encoding.file).bit_count != encoding.bits || !decode_alike(encoding)) {
            std::fprintf(stderr, "The %s file does not decode to the same picture in Qt and in our reader\n",
                         encoding.name.c_str());
            return 1;
        }
        const std::string ours = "decode/ours/" + encoding.name;
        const std::string qt = "decode/qt_rgb32/" + encoding.name;
        benchmark::RegisterBenchmark(ours.c_str(), decode_ours, encoding.file);
        benchmark::RegisterBenchmark(qt.c_str(), decode_qt_rgb32, encoding.file);
        limits.push_back({"decode " + encoding.name + ", ours / Qt as RGB32", ours, qt, 1.0});
    }
    return bench::run_and_judge(argc, argv, limits);
}
