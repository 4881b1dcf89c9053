#include "bitmap_files.h"
#include "bitmap_fixtures.h"
#include "core_test.h"

#include "core/bitmap.h"
#include "core/file.h"

#include <filesystem>
#include <string>

using namespace bitmap_files;

// The picture paths are written with "\" between folders; the system's own separator works
// as well.
TEST_CASE("reads a file by the exercise's path like its bytes in memory")
{
    const ScratchFolder folder;
    std::filesystem::create_directory("bilder");
    const auto row = [](const std::string& name, const Bytes& bytes) {
        INFO(name);
        write_file("bilder/bild.bmp", bytes);
        const core::Bitmap expected = core::decode_bitmap(bytes);
        const core::Bitmap bitmap = core::read_bitmap_file(".\\bilder\\bild.bmp");
        CHECK(bitmap.pixels == expected.pixels);
        CHECK(bitmap.has_alpha == expected.has_alpha);
    };
    for (const fixtures::Variant& variant : fixtures::variants())
        row(variant.name, variant.bytes);

    // The headers first, then the pixel data the header announces, as far as the file has it.
    const Bytes rows = core::write_bitmap(mixed_24(400, 100));
    const std::size_t head = rows.size() - std::size_t{400} * 3 * 100;
    row("400 x 100", rows);
    row("400 x 100, cut inside a row", cut(rows, rows.size() - 30007));
    row("cut after 54 rows", cut(rows, head + std::size_t{54} * 1200));
    const Bytes long_rows = core::write_bitmap(mixed_24(16384, -3));
    row("rows of 16384 pixels, cut", cut(long_rows, long_rows.size() - 40000));
}

TEST_CASE("reads an empty file as an empty picture")
{
    const ScratchFolder folder;
    write_file("leer.bmp", {});
    const core::Bitmap bitmap = core::read_bitmap_file(".\\leer.bmp");
    CHECK(bitmap.empty());
    CHECK(bitmap.width == 0);
    CHECK(bitmap.height == 0);
}

// The system's reason is checked by each system's own test.
TEST_CASE("names the absolute path of a file that cannot be opened")
{
    const ScratchFolder folder;
    const std::string message = failure_of([] { core::read_bitmap_file(".\\bilder\\fzb_03_blau.bmp"); });
    const std::string start = "Datei " + utf8(std::filesystem::current_path() / "bilder" / "fzb_03_blau.bmp")
        + " kann nicht geöffnet werden. ";
    REQUIRE(message.size() > start.size());
    CHECK(message.substr(0, start.size()) == start);
    CHECK(message.back() != '.');
    CHECK(message.back() != '\n');
}
