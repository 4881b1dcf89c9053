#include "core/bitmap.h"
#include "core/bitmap_header.h"
#include "core/file.h"
#include "core/rules.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// The test runs in the build's folder, where the pictures lie in bilder/: each is read by the
// path the exercise loads it from.
namespace {

// Blue must exceed both other channels by more than 60, so pale tints fail: 200, 200, 255 is
// rejected because 255 is not above 260. Alpha is ignored.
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
                // This index may be negative or land in another row: at width 400, stepping right
                // from (399, 0) gives 400, which is pixel (0, 1). The bounds checks must therefore
                // come before the lookup in seen.
                const int next = ny * picture.width + nx;
                if (nx >= 0 && nx < picture.width && ny >= 0 && ny < picture.height && !seen[std::size_t(next)]
                    && blue_at(nx, ny)) {
                    // Marked when queued, not when popped, so a pixel reached from two neighbours
                    // is counted once.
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

// The header is checked field by field because parents replace these files with their own
// and other readers are less forgiving than ours about sizes and offsets.
TEST_CASE("every picture is a Windows bitmap of the picture size")
{
    std::vector<std::string> paths{core::start_picture};
    for (int count = 0; count <= core::largest_quantity; ++count)
        paths.push_back(core::quantity_picture(count));
    for (int right_answers = 10; right_answers <= 50; right_answers += 10)
        paths.push_back(core::reward_picture(right_answers));
    REQUIRE(paths.size() == 17);
    for (const std::string& path : paths) {
        INFO(path);
        const std::vector<std::uint8_t> bytes
            = core::InputFile(path).read(0, std::numeric_limits<std::uint64_t>::max());
        const std::uint32_t row_size = 400 * 3;
        REQUIRE(bytes.size() == std::size_t(54 + row_size * 225));
        const core::BitmapHeader header = core::read_bitmap_header(bytes);
        CHECK(header.file_size == std::uint32_t(bytes.size()));
        CHECK(header.data_offset == 54);
        CHECK(header.info_size == 40u); // BITMAPINFOHEADER
        CHECK(header.width == 400);
        CHECK(header.height == 225);
        CHECK(header.bottom_up);
        CHECK(header.bit_count == 24);
        CHECK(header.compression == std::uint32_t(core::bi_rgb));
        CHECK(header.image_size == row_size * 225);
        CHECK(header.pixels_per_metre == std::array<std::uint32_t, 2>{2835, 2835});

        const core::Bitmap picture = core::read_bitmap_file(path);
        CHECK(picture.width == 400);
        CHECK(picture.height == 225);
    }
}

// A child counts the blue things: exactly as many as the file stands for, all of one size,
// so that none of them is two discs run together.
TEST_CASE("a quantity picture shows that many blue discs")
{
    for (int count = 0; count <= core::largest_quantity; ++count) {
        INFO(core::quantity_picture(count));
        const std::vector<int> sizes = blue_region_sizes(core::read_bitmap_file(core::quantity_picture(count)));
        CHECK(int(sizes.size()) == count);
        if (count > 0) {
            const auto extremes = std::ranges::minmax(sizes);
            CHECK_MESSAGE(extremes.max <= extremes.min * 11 / 10, "regions of ", extremes.min, " to ", extremes.max,
                          " pixels");
        }
    }
}
