// Decoding one picture of the program, 400 x 225, in four encodings: our reader beside
// Qt's and beside a plain copy of the file's pixel bytes into a picture-sized buffer,
// the least any decoder must do. Reading the shipped file shows what the file system adds.

#include "bmp_variants.h"
#include "summary.h"

#include "core/bitmap.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

struct Encoding {
    const char* name;
    int bits;
    QByteArray file;
};

std::span<const std::uint8_t> bytes_of(const QByteArray& file)
{
    return {reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size())};
}

// A file both readers take, so that both timings are of a whole picture.
bool decode_alike(const QByteArray& file)
{
    const core::Bitmap ours = core::decode_bitmap(bytes_of(file));
    const QImage qt = QImage::fromData(file, "BMP").convertToFormat(QImage::Format_RGB32);
    if (qt.isNull() || ours.width != qt.width() || ours.height != qt.height())
        return false;
    for (int y = 0; y < qt.height(); ++y) {
        if (std::memcmp(qt.constScanLine(y), ours.pixels.data() + std::size_t(y) * ours.width, 4 * std::size_t(ours.width)))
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

// The file comes from the page cache after the first turn, as when the program shows it.
// Each picture stays until the next one replaces it, as in the picture view: freed at once,
// the reader's buffers would go back to the system every turn and cost fresh pages the next.
void read_ours(benchmark::State& state, const std::string& path)
{
    core::Bitmap shown;
    for (auto _ : state) {
        shown = core::read_bitmap_file(path);
        benchmark::DoNotOptimize(shown.pixels.data());
    }
}

void decode_qt(benchmark::State& state, const QByteArray& file)
{
    for (auto _ : state) {
        QImage image = QImage::fromData(file, "BMP");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Qt keeps 1-, 4- and 8-bit pictures indexed, and converts them each time they are painted;
// our reader gives 32-bit pixels at once. This is Qt giving the same.
void decode_qt_rgb32(benchmark::State& state, const QByteArray& file)
{
    for (auto _ : state) {
        QImage image = QImage::fromData(file, "BMP").convertToFormat(QImage::Format_RGB32);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void copy_pixel_bytes(benchmark::State& state, const QByteArray& file)
{
    const QByteArray pixels = file.mid(qsizetype(bench::header_of(file).data_offset));
    std::vector<std::uint32_t> out(400 * 225);
    for (auto _ : state) {
        std::memcpy(out.data(), pixels.constData(), std::min<std::size_t>(pixels.size(), out.size() * 4));
        benchmark::ClobberMemory();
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
    const std::vector<Encoding> encodings{
        {"24_bit", 24, bits24},
        {"8_bit", 8, bench::as_indexed_bmp(picture, 256)},
        {"4_bit", 4, bench::as_indexed_bmp(picture, 16)},
        {"rle8", 8, bench::as_rle8_bmp(picture)},
    };

    benchmark::RegisterBenchmark("read/ours/24_bit", read_ours, shipped.fileName().toStdString());
    std::vector<bench::Ratio> ratios{{"ours read/decoded, 24_bit", "read/ours/24_bit", "decode/ours/24_bit", 0.0}};
    for (const Encoding& encoding : encodings) {
        const std::string name = encoding.name;
        if (bench::header_of(encoding.file).bit_count != encoding.bits || !decode_alike(encoding.file)) {
            std::fprintf(stderr, "The %s file does not decode to the same picture in Qt and in our reader\n",
                         encoding.name);
            return 1;
        }
        benchmark::RegisterBenchmark(("decode/ours/" + name).c_str(), decode_ours, encoding.file);
        benchmark::RegisterBenchmark(("decode/qt/" + name).c_str(), decode_qt, encoding.file);
        benchmark::RegisterBenchmark(("decode/qt_rgb32/" + name).c_str(), decode_qt_rgb32, encoding.file);
        benchmark::RegisterBenchmark(("decode/memcpy/" + name).c_str(), copy_pixel_bytes, encoding.file);
        // Judged against Qt giving what ours gives, 32-bit pixels: kept indexed, Qt's work is not done yet.
        ratios.push_back({"ours/Qt, " + name, "decode/ours/" + name, "decode/qt/" + name, 0.0});
        ratios.push_back({"ours/Qt as RGB32, " + name, "decode/ours/" + name, "decode/qt_rgb32/" + name,
                          name == "24_bit" ? 0.2 : 1.0});
        ratios.push_back({"ours/memcpy, " + name, "decode/ours/" + name, "decode/memcpy/" + name, 0.0});
    }
    return bench::run_and_print(argc, argv, ratios);
}
