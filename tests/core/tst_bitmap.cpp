#include "bitmap_files.h"
#include "bitmap_fixtures.h"
#include "core_test.h"

#include "core/bitmap.h"
#include "core/bitmap_writer.h"
#include "core/messages.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace bitmap_files;

namespace {

const std::string invalid = core::messages::invalid_bitmap;
const std::string cut_short = core::messages::stream_read_error;

void decodes(const std::string& name, const Bytes& bytes, const Pixels& pixels)
{
    INFO(name);
    CHECK(core::decode_bitmap(bytes).pixels == pixels);
}

} // namespace

// Small pictures with palette blue, green, red, where Qt cannot judge (see above).
TEST_CASE("decodes small pictures as worked out by hand")
{
    const auto row = decodes;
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

    row("2 bpp", make(2, 0, core::pack_rows({0, 1, 2, 2, 1, 0}, 3, 2)), Pixels{red, green, blue, blue, green, red});
    row("16 bpp rows", make(16, 0, core::pack_rows({0x7C00, 0x03E0, 0x001F, 0, 0x7FFF, 0x4210}, 3, 16)),
        Pixels{black, white, 0xFF848484, red, green, blue});
    row("index past the palette", make(8, 0, {3, 255, 2, 0, 0, 1, 1, 0}),
        Pixels{blue, green, green, black, black, red});
    row("1 bpp with one colour",
        with(f,
             [](auto& g) {
                 g.bit_count = 1;
                 g.colours_used = 1;
                 g.palette.resize(1);
                 g.pixels = core::pack_rows({0, 1, 0, 1, 1, 0}, 3, 1);
             }),
        Pixels{black, black, blue, blue, black, blue});
    row("os2 1.x short colour table",
        with(f,
             [](auto& g) {
                 g.header_size = 12;
                 g.pixels = {2, 1, 0, 0, 3, 0, 1, 0};
             }),
        Pixels{black, blue, green, red, green, blue});
    // The OS/2 2.x header leaves out what it likes of its end: 16 bytes end after the bit
    // count, 20 after the compression, 36 after the number of colours.
    for (std::uint32_t size : {16u, 20u, 24u, 36u, 37u, 64u}) {
        row("os2 2.x header of " + std::to_string(size) + " bytes",
            with(f,
                 [&](auto& g) {
                     g.header_size = size;
                     g.colours_used = 0;
                     g.palette = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
                     g.bit_count = 2;
                     g.pixels = core::pack_rows({0, 1, 2, 3, 2, 1}, 3, 2);
                 }),
            Pixels{0xFF808080, red, green, blue, green, red});
    }
    row("os2 2.x header of 20 bytes, rle8",
        with(f,
             [](auto& g) {
                 g.header_size = 20;
                 g.compression = 1;
                 g.colours_used = 0;
                 g.palette = fixtures::palette(256);
                 g.palette[0] = 0x0000FF;
                 g.palette[1] = 0x00FF00;
                 g.pixels = {2, 1, 1, 0, 0, 0, 3, 0, 0, 1};
             }),
        Pixels{blue, blue, blue, green, green, blue});
    // A colour table longer than 256 entries: what 8 bits index is taken, the rest skipped.
    const std::vector<std::uint32_t> colours_300 = fixtures::palette(300);
    row("8 bpp with 300 colours",
        with(f,
             [&](auto& g) {
                 g.colours_used = 300;
                 g.palette = colours_300;
                 g.pixels = {0, 255, 1, 0, 254, 2, 0, 0};
             }),
        Pixels{0xFF000000 | colours_300[254], 0xFF000000 | colours_300[2], 0xFF000000 | colours_300[0],
               0xFF000000 | colours_300[0], 0xFF000000 | colours_300[255], 0xFF000000 | colours_300[1]});
    row("24 bpp behind 300 colours",
        with(two_by_two(),
             [&](auto& g) {
                 g.colours_used = 300;
                 g.palette = colours_300;
             }),
        Pixels{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504});
    row("24 bpp, colours used 2^32 - 1",
        with(two_by_two(),
             [&](auto& g) {
                 g.colours_used = 0xFFFFFFFF;
                 g.palette = fixtures::palette(256);
             }),
        Pixels{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504});
    // 64 bits: linear light to sRGB, c <= 0.0031308 ? 12.92 c : 1.055 c^(1/2.4) - 0.055, times
    // 255 and rounded (1.0 = 8192: 16 gives 6, 25 gives 10, 1024 gives 99, 2048 gives 137,
    // 4096 gives 188, 6000 gives 222); alpha only scaled (1000 gives 31, 4096 gives 128);
    // below 0 is 0, above 1 is 1.
    using fixtures::wide_pixel;
    row("64 bpp",
        with(f,
             [](auto& g) {
                 g.bit_count = 64;
                 g.palette.clear();
                 g.colours_used = 0;
                 g.pixels = fixtures::pack_wide({wide_pixel(0, 4096, 8192, 8192), wide_pixel(-100, 9000, 16, 4096),
                                                 wide_pixel(1024, 25, 2048, 1000), wide_pixel(8192, 8192, 8192, 0),
                                                 wide_pixel(-32768, 32767, 6000, 20000), wide_pixel(0, 0, 0, -5)});
             }),
        Pixels{0x00FFFFFF, 0xFFDEFF00, 0x00000000, 0xFFFFBC00, 0x8006FF00, 0x1F890A63});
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
    row("rle24", rle24({2, 1, 2, 3, 1, 4, 5, 6, 0, 0, 0, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 0, 1}),
        Pixels{0xFF090807, 0xFF0C0B0A, 0xFF0F0E0D, 0xFF030201, 0xFF030201, 0xFF060504});
    row("rle24 delta", rle24({1, 1, 2, 3, 0, 2, 1, 1, 1, 4, 5, 6, 0, 1}),
        Pixels{black, black, 0xFF060504, 0xFF030201, black, black});
    row("rle24 absolute run past the edge", rle24({0, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 13, 14, 15, 0, 1}),
        Pixels{black, black, black, 0xFF030201, 0xFF060504, 0xFF090807});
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
    row("huffman", huffman(3, "000111 11  000000000001 00110101 010 0111"),
        Pixels{green, blue, blue, blue, green, green});
    row("huffman make-up runs", huffman(70, "0000 000000000001 000111 0000001111 0011  11011 1011 11"), [&] {
        Pixels p(140, blue);
        std::fill(p.begin() + 68, p.begin() + 70, green);
        std::fill(p.begin() + 71, p.end(), green);
        return p;
    }());
    row("huffman long make-up run", huffman(2000, "000000010010 101010  000000010010 101010"), Pixels(4000, blue));
    row("rle8 delta", make(8, 1, {1, 2, 0, 2, 1, 1, 1, 1, 0, 1}), Pixels{blue, blue, green, red, blue, blue});
    row("rle8 end of line", make(8, 1, {1, 1, 0, 0, 2, 2, 0, 1}), Pixels{red, red, blue, green, blue, blue});
    row("rle8 absolute", make(8, 1, {0, 3, 2, 1, 2, 0, 0, 0, 0, 3, 1, 1, 1, 0, 0, 1}),
        Pixels{green, green, green, red, green, red});
    row("rle4 delta and absolute", make(4, 2, {1, 0x20, 0, 2, 1, 0, 1, 0x10, 0, 0, 0, 3, 0x12, 0x10, 0, 1}),
        Pixels{green, red, green, red, blue, green});
    row("rle4 run alternates", make(4, 2, {3, 0x21, 0, 0, 2, 0x02, 0, 1}), Pixels{blue, red, blue, red, green, red});
    row("rle run past the edge", make(8, 1, {9, 1, 0, 0, 1, 2, 0, 1}), Pixels{red, blue, blue, green, green, green});
    row("rle past the last row", make(8, 1, {0, 2, 0, 9, 3, 2}), Pixels(6, blue));
}

// One pixel of 16 or 32 bits: each field scales from its width to 8 bits with rounding,
// and alpha is there only where a mask names it.
TEST_CASE("scales bit fields")
{
    using M = std::vector<std::uint32_t>;
    const auto row = [](const char* name, int bit_count, int compression, std::uint32_t header_size, M masks,
                        std::uint32_t pixel, std::uint32_t colour, bool has_alpha) {
        INFO(name);
        core::BitmapFile f;
        f.header_size = header_size;
        f.width = 1;
        f.height = 1;
        f.bit_count = static_cast<std::uint16_t>(bit_count);
        f.compression = static_cast<std::uint32_t>(compression);
        f.masks = std::move(masks);
        f.pixels = core::pack_rows({pixel}, 1, bit_count);
        const core::Bitmap bitmap = core::decode_bitmap(core::write_bitmap(f));
        CHECK(bitmap.pixels == Pixels{colour});
        CHECK(bitmap.has_alpha == has_alpha);
    };
    row("565 white", 16, 3, 40u, M{0xF800, 0x07E0, 0x001F}, 0xFFFFu, 0xFFFFFFFFu, false);
    row("565 lowest steps", 16, 3, 40u, M{0xF800, 0x07E0, 0x001F}, 0x0821u, 0xFF080408u, false);
    row("565 middle", 16, 3, 40u, M{0xF800, 0x07E0, 0x001F}, 0x8410u, 0xFF848284u, false);
    row("16 bpp rgb is 555", 16, 0, 40u, M{}, 0x801Fu, 0xFF0000FFu, false);
    row("12 bit field in 16 bpp", 16, 3, 40u, M{0xFFF0, 0x000F, 0}, 0x8008u, 0xFF808800u, false);
    row("10 bit fields", 32, 3, 40u, M{0x3FF00000, 0x000FFC00, 0x000003FF}, 0x200007FFu, 0xFF8000FFu, false);
    row("565 in v2 header", 16, 3, 52u, M{0xF800, 0x07E0, 0x001F}, 0xF81Fu, 0xFFFF00FFu, false);
    row("one bit field", 16, 3, 40u, M{0x8000, 0x4000, 0x0001}, 0x8001u, 0xFFFF00FFu, false);
    row("empty mask is zero", 16, 3, 40u, M{0, 0x00FF, 0xFF00}, 0xFFFFu, 0xFF00FFFFu, false);
    row("32 bpp rgb ignores the fourth byte", 32, 0, 40u, M{}, 0x12345678u, 0xFF345678u, false);
    row("alpha mask in v3 header", 32, 3, 56u, M{0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0x12345678u, 0x12345678u, true);
    row("no alpha mask in v3 header", 32, 3, 56u, M{0xFF0000, 0xFF00, 0xFF, 0}, 0x12345678u, 0xFF345678u, false);
    row("alpha in the low byte", 32, 3, 124u, M{0xFF000000, 0xFF0000, 0xFF00, 0xFF}, 0x11223344u, 0x44112233u, true);
    row("alphabitfields after info header", 32, 6, 40u, M{0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0x80FF0000u, 0x80FF0000u,
        true);
    row("4 bit fields and alpha", 16, 3, 108u, M{0x0F00, 0x00F0, 0x000F, 0xF000}, 0x8F31u, 0x88FF3311u, true);
    row("1 bit alpha", 16, 3, 108u, M{0x7C00, 0x03E0, 0x001F, 0x8000}, 0x7FFFu, 0x00FFFFFFu, true);
    row("rgb ignores header masks", 32, 0, 124u, M{0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 0x12345678u, 0xFF345678u,
        false);
}

TEST_CASE("rejects damaged files with the reader's messages")
{
    const auto row = [](const std::string& name, const Bytes& bytes, const std::string& message) {
        INFO(name);
        CHECK(failure_of([&] { core::decode_bitmap(bytes); }) == message);
    };
    const core::BitmapFile good = two_by_two();
    const Bytes bytes = core::write_bitmap(good);
    core::BitmapFile indexed = good;
    indexed.bit_count = 8;
    indexed.palette = fixtures::palette(256);
    indexed.pixels = core::pack_rows({1, 2, 3, 4}, 2, 8);
    auto changed = [&](auto change) { return with(good, change); };

    row("1 byte", Bytes{'B'}, cut_short);
    row("13 bytes", cut(bytes, 13), cut_short);
    row("ends in header size", cut(bytes, 16), cut_short);
    row("ends inside info header", cut(bytes, 14 + 20), cut_short);
    row("ends inside core header", cut(changed([](auto& f) { f.header_size = 12; }), 20), cut_short);
    row("ends inside colour table", cut(core::write_bitmap(indexed), 14 + 40 + 100), cut_short);
    row("ends inside short colour table",
        cut(with(indexed,
                 [](auto& f) {
                     f.colours_used = 2;
                     f.palette.resize(2);
                 }),
            14 + 40 + 7),
        cut_short);
    row("ends inside bit masks",
        cut(changed([](auto& f) {
                f.bit_count = 16;
                f.compression = 3;
                f.masks = {0xF800, 0x7E0, 0x1F};
            }),
            14 + 40 + 10),
        cut_short);
    row(
        "wrong signature",
        [&] {
            Bytes b = bytes;
            b[1] = 'A';
            return b;
        }(),
        invalid);
    row("signature only", Bytes{'B', 'M'}, cut_short);
    row("planes 0", changed([](auto& f) { f.planes = 0; }), invalid);
    row("planes 2", changed([](auto& f) { f.planes = 2; }), invalid);
    row("planes 2 in core header", changed([](auto& f) {
            f.header_size = 12;
            f.planes = 2;
        }),
        invalid);
    row("header size 15", poke32(bytes, 14, 15), invalid);
    row("header size 65", poke32(bytes, 14, 65), invalid);
    row("ends inside a short os2 2.x header", cut(changed([](auto& f) { f.header_size = 20; }), 14 + 18), cut_short);
    row("header size huge", poke32(bytes, 14, 0xFFFFFFFF), invalid);
    row("width 0", changed([](auto& f) { f.width = 0; }), invalid);
    row("negative width", changed([](auto& f) { f.width = -2; }), invalid);
    row("width 16385", changed([](auto& f) { f.width = 16385; }), invalid);
    row("width 1e9", changed([](auto& f) { f.width = 1000000000; }), invalid);
    row("height 0", changed([](auto& f) { f.height = 0; }), invalid);
    row("height 16385", changed([](auto& f) { f.height = 16385; }), invalid);
    row("height -16385", changed([](auto& f) { f.height = -16385; }), invalid);
    row("height 1e9", changed([](auto& f) { f.height = 1000000000; }), invalid);
    row("height most negative", changed([](auto& f) { f.height = INT32_MIN; }), invalid);
    row("pixels over 64 Mi", changed([](auto& f) {
            f.width = 16384;
            f.height = 4097;
        }),
        invalid);
    row("bit count 0", changed([](auto& f) { f.bit_count = 0; }), invalid);
    row("bit count 3", changed([](auto& f) { f.bit_count = 3; }), invalid);
    row("bit count 48", changed([](auto& f) { f.bit_count = 48; }), invalid);
    row("jpeg", changed([](auto& f) { f.compression = 4; }), invalid);
    row("png", changed([](auto& f) { f.compression = 5; }), invalid);
    row("cmyk", changed([](auto& f) { f.compression = 11; }), invalid);
    row("rle8 with 4 bits",
        with(indexed,
             [](auto& f) {
                 f.bit_count = 4;
                 f.compression = 1;
                 f.palette.resize(16);
             }),
        invalid);
    row("rle4 with 8 bits", with(indexed, [](auto& f) { f.compression = 2; }), invalid);
    row("rle8 top-down",
        with(indexed,
             [](auto& f) {
                 f.compression = 1;
                 f.height = -2;
             }),
        invalid);
    row("ends inside a short os2 1.x colour table",
        cut(with(indexed,
                 [](auto& f) {
                     f.header_size = 12;
                     f.palette.resize(3);
                 }),
            14 + 12 + 5),
        cut_short);
    row("bitfields with 64 bits", changed([](auto& f) {
            f.bit_count = 64;
            f.compression = 3;
            f.masks = {0xFF0000, 0xFF00, 0xFF};
        }),
        invalid);
    row("rle24 with 8 bits",
        with(indexed,
             [](auto& f) {
                 f.header_size = 64;
                 f.compression = 4;
             }),
        invalid);
    row("rle24 top-down", changed([](auto& f) {
            f.header_size = 64;
            f.compression = 4;
            f.height = -2;
        }),
        invalid);
    row("os2 header, compression 5", changed([](auto& f) {
            f.header_size = 64;
            f.compression = 5;
        }),
        invalid);
    row("bitfields with 24 bits", changed([](auto& f) {
            f.compression = 3;
            f.masks = {0xFF0000, 0xFF00, 0xFF};
        }),
        invalid);
    row("os2 header, compression 3 with 16 bits", changed([](auto& f) {
            f.header_size = 64;
            f.bit_count = 16;
            f.compression = 3;
        }),
        invalid);
    auto huffman = [&](std::string bits) {
        return with(indexed, [&](auto& f) {
            f.header_size = 64;
            f.width = 3;
            f.bit_count = 1;
            f.compression = 3;
            f.pixels = fixtures::pack_bits(bits);
        });
    };
    row("huffman code not valid", huffman("0000000000110"), invalid);
    row("huffman run past the row", huffman("1011"), invalid);
    row("huffman make-up run past the row", huffman("000111 0000001111 0011"), invalid);
    row("huffman end of line inside a row", huffman("000111 000000000001"), invalid);
    row("huffman in the second row", huffman("000111 11  0111 0011"), invalid);
    row("huffman top-down", changed([](auto& f) {
            f.header_size = 64;
            f.bit_count = 1;
            f.compression = 3;
            f.height = -2;
        }),
        invalid);
    row("huffman with 4 bits",
        with(indexed,
             [](auto& f) {
                 f.header_size = 64;
                 f.bit_count = 4;
                 f.compression = 3;
                 f.palette.resize(16);
             }),
        invalid);
    row("mask with a hole", changed([](auto& f) {
            f.bit_count = 16;
            f.compression = 3;
            f.masks = {0xF00F, 0x7E0, 0x1F};
        }),
        invalid);
    row("ends inside a colour table of 300",
        cut(with(indexed,
                 [](auto& f) {
                     f.colours_used = 300;
                     f.palette = fixtures::palette(300);
                 }),
            14 + 40 + 1000),
        cut_short);
}

// Missing pixel bytes read as zero: black in 24-bit pictures, palette entry 0 in indexed
// and RLE ones; bytes past the picture the header announces are never looked at.
TEST_CASE("loads incomplete files")
{
    const auto row = decodes;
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

    row("empty", Bytes{}, Pixels{});
    row("no pixel data", cut(bytes, bytes.size() - 16), Pixels(4, 0xFF000000));
    row("24 bpp cut in a row", cut(bytes, bytes.size() - 5), Pixels{0xFF090807, 0xFF000000, 0xFF030201, 0xFF060504});
    row(
        "trailing bytes",
        [&] {
            Bytes b = bytes;
            b.resize(b.size() + 100, 0xEE);
            return b;
        }(),
        Pixels{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504});
    row("widest picture without data",
        with(two_by_two(),
             [](auto& f) {
                 f.width = 16384;
                 f.height = -1;
                 f.pixels.clear();
             }),
        Pixels(16384, 0xFF000000));
    row("pixel offset past the end", poke32(bytes, 10, 100000), Pixels(4, 0xFF000000));
    row("8 bpp cut short", core::write_bitmap(indexed), Pixels{green, blue, blue, red, green, blue});
    row("8 bpp cut in the first row",
        with(indexed,
             [](auto& f) {
                 f.height = 3;
                 f.pixels = {2, 1};
             }),
        Pixels{blue, blue, blue, blue, blue, blue, red, green, blue});
    row("24 bpp cut in the first row",
        with(two_by_two(),
             [](auto& f) {
                 f.height = 3;
                 f.pixels.resize(4);
             }),
        Pixels{0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF030201, 0xFF000004});
    row("64 bpp cut in its alpha",
        cut(with(two_by_two(),
                 [](auto& f) {
                     f.width = 1;
                     f.height = 1;
                     f.bit_count = 64;
                     f.pixels = fixtures::pack_wide({fixtures::wide_pixel(8192, 8192, 8192, 8192)});
                 }),
            14 + 40 + 6),
        Pixels{0x00FFFFFF});
    row("rle24 run cut in its colour",
        with(rle,
             [](auto& f) {
                 f.header_size = 64;
                 f.bit_count = 24;
                 f.compression = 4;
                 f.palette.clear();
                 f.colours_used = 0;
                 f.pixels = {1, 1, 2, 3, 2, 4, 5};
             }),
        Pixels{0xFF000000, 0xFF000000, 0xFF000000, 0xFF030201, 0xFF000000, 0xFF000000});
    row("rle24 absolute run cut",
        with(rle,
             [](auto& f) {
                 f.header_size = 64;
                 f.bit_count = 24;
                 f.compression = 4;
                 f.palette.clear();
                 f.colours_used = 0;
                 f.pixels = {0, 3, 1, 2, 3, 4, 5, 6, 7};
             }),
        Pixels{0xFF000000, 0xFF000000, 0xFF000000, 0xFF030201, 0xFF060504, 0xFF000000});
    row("huffman cut in a row",
        with(rle,
             [](auto& f) {
                 f.header_size = 64;
                 f.bit_count = 1;
                 f.compression = 3;
                 f.pixels = fixtures::pack_bits("000111 010");
             }),
        Pixels{blue, blue, blue, blue, green, blue});
    row("rle without end", cut(rle_bytes, rle_bytes.size() - 1), Pixels{blue, blue, blue, green, green, blue});
    row("rle absolute run cut",
        with(rle,
             [](auto& f) {
                 f.pixels = {0, 3, 1};
             }),
        Pixels{blue, blue, blue, green, blue, blue});
    row("rle delta cut",
        with(rle,
             [](auto& f) {
                 f.pixels = {1, 2, 0, 2, 1};
             }),
        Pixels{blue, blue, blue, red, blue, blue});
}

// 64 Mi pixels, as many as the reader takes, with only the first stored row given: the rest
// shows palette entry 0. (Found by the fuzzer, which ran out of time on such files.)
TEST_CASE("decodes the largest picture")
{
    core::BitmapFile f;
    f.width = 16384;
    f.height = 4096;
    f.bit_count = 4;
    f.palette = {0x0000FF, 0x00FF00};
    f.colours_used = 2;
    f.pixels = Bytes(8192, 0x01);
    const core::Bitmap bitmap = core::decode_bitmap(core::write_bitmap(f));
    REQUIRE(bitmap.pixels.size() == std::size_t{64} << 20);
    const auto last_row = bitmap.pixels.end() - 16384;
    CHECK(std::all_of(bitmap.pixels.begin(), last_row, [](std::uint32_t p) { return p == 0xFF0000FF; }));
    for (auto p = last_row; p != bitmap.pixels.end(); p += 2)
        REQUIRE((p[0] == 0xFF0000FF && p[1] == 0xFF00FF00));
}
