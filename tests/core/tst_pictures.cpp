#include "core/bitmap.h"
#include "core/bitmap_header.h"
#include "core/rules.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Where the build put the picture that the exercise loads from `path`.
std::string built(const std::string& path)
{
    return std::string(MIRABUND_BILDER_DIR "/") + path.substr(path.rfind('\\') + 1);
}

std::vector<std::uint8_t> file_bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool is_blue(std::uint32_t argb)
{
    const int r = int(argb >> 16 & 0xff);
    const int g = int(argb >> 8 & 0xff);
    const int b = int(argb & 0xff);
    return b > 150 && b > r + 60 && b > g + 60;
}

// Sizes of the 4-connected blue regions; smaller specks would be anti-aliasing fringes.
std::vector<int> blue_region_sizes(const core::Bitmap& picture)
{
    constexpr int smallest_region = 30;
    const auto blue_at = [&](int x, int y) {
        return is_blue(picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)]);
    };
    std::vector<bool> seen(picture.pixels.size());
    std::vector<int> sizes;
    for (int start = 0; start < picture.width * picture.height; ++start) {
        if (seen[std::size_t(start)] || !blue_at(start % picture.width, start / picture.width))
            continue;
        int size = 0;
        std::vector<int> todo{start};
        seen[std::size_t(start)] = true;
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            ++size;
            const int x = at % picture.width;
            const int y = at / picture.width;
            const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : neighbours) {
                const int next = ny * picture.width + nx;
                if (nx >= 0 && nx < picture.width && ny >= 0 && ny < picture.height && !seen[std::size_t(next)]
                    && blue_at(nx, ny)) {
                    seen[std::size_t(next)] = true;
                    todo.push_back(next);
                }
            }
        }
        if (size >= smallest_region)
            sizes.push_back(size);
    }
    return sizes;
}

} // namespace

class TstPictures : public QObject {
    Q_OBJECT

private slots:
    void isAWindowsBitmapOfThePictureSize_data();
    void isAWindowsBitmapOfThePictureSize();
    void quantityPictureShowsThatManyBlueDiscs_data();
    void quantityPictureShowsThatManyBlueDiscs();
};

void TstPictures::isAWindowsBitmapOfThePictureSize_data()
{
    QTest::addColumn<QString>("path");
    std::vector<std::string> paths{core::start_picture};
    for (int count = 0; count <= core::largest_quantity; ++count)
        paths.push_back(core::quantity_picture(count));
    for (int right_answers = 10; right_answers <= 50; right_answers += 10)
        paths.push_back(core::reward_picture(right_answers));
    QCOMPARE(paths.size(), std::size_t(17));
    for (const std::string& path : paths)
        QTest::newRow(path.c_str()) << QString::fromStdString(path);
}

// The header is checked field by field because parents replace these files with their own
// and other readers are less forgiving than ours about sizes and offsets.
void TstPictures::isAWindowsBitmapOfThePictureSize()
{
    QFETCH(QString, path);
    const std::vector<std::uint8_t> bytes = file_bytes(built(path.toStdString()));
    const std::uint32_t row_size = 400 * 3;
    QCOMPARE(bytes.size(), std::size_t(54 + row_size * 225));
    const core::BitmapHeader header = core::read_bitmap_header(bytes);
    QCOMPARE(header.file_size, std::uint32_t(bytes.size()));
    QCOMPARE(header.data_offset, std::uint64_t{54});
    QCOMPARE(header.info_size, 40u); // BITMAPINFOHEADER
    QCOMPARE(header.width, std::int64_t{400});
    QCOMPARE(header.height, std::int64_t{225});
    QVERIFY(header.bottom_up);
    QCOMPARE(header.bit_count, 24);
    QCOMPARE(header.compression, std::uint32_t(core::bi_rgb));
    QCOMPARE(header.image_size, row_size * 225);
    QCOMPARE(header.pixels_per_metre, (std::array<std::uint32_t, 2>{2835, 2835}));

    const core::Bitmap picture = core::read_bitmap_file(built(path.toStdString()));
    QCOMPARE(picture.width, 400);
    QCOMPARE(picture.height, 225);
}

void TstPictures::quantityPictureShowsThatManyBlueDiscs_data()
{
    QTest::addColumn<int>("count");
    for (int count = 0; count <= core::largest_quantity; ++count)
        QTest::newRow(core::quantity_picture(count).c_str()) << count;
}

// A child counts the blue things: exactly as many as the file stands for, all of one size,
// so that none of them is two discs run together.
void TstPictures::quantityPictureShowsThatManyBlueDiscs()
{
    QFETCH(int, count);
    const std::vector<int> sizes = blue_region_sizes(core::read_bitmap_file(built(core::quantity_picture(count))));
    QCOMPARE(int(sizes.size()), count);
    if (count > 0) {
        const auto [smallest, largest] = std::ranges::minmax(sizes);
        QVERIFY2(largest <= smallest * 11 / 10,
                 qPrintable(QStringLiteral("regions of %1 to %2 pixels").arg(smallest).arg(largest)));
    }
}

QTEST_MAIN(TstPictures)
#include "tst_pictures.moc"
