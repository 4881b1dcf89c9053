/*
 * Builds small bitmap files that differ in header size, bit depth, compression and layout. The
 * helpers fill a core::BitmapFile with fixed, repeatable pixels, fifteen of them in rows of five;
 * variants() alters single fields and passes each result to core::write_bitmap. A pixel stream
 * that is written by hand, such as a run-length one, replaces the generated pixels, while the
 * palette and header fields stay.
 */
#include "bitmap_fixtures.h"

namespace fixtures {
namespace {

// Every value is below `modulo` and so fits the pixel's bits. With 16 the row starts 3, 10, 1, 8,
// 15. As 7 is odd, a power of two as modulus lets all values occur before one repeats.
std::vector<std::uint32_t> ramp(int count, int modulo)
{
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(static_cast<std::uint32_t>((i * 7 + 3) % modulo));
    return values;
}

// Whole pixels that exercise every bit of each field.
std::vector<std::uint32_t> pixel_ramp(int count, std::uint32_t seed)
{
    std::vector<std::uint32_t> values;
    std::uint32_t v = seed;
    for (int i = 0; i < count; ++i) {
        // Unsigned overflow wraps by definition, so the sequence is the same on every platform.
        // The seed itself is not part of the output.
        v = v * 1664525u + 1013904223u;
        values.push_back(v);
    }
    return values;
}

core::BitmapFile indexed(std::uint32_t header_size, int bit_count)
{
    core::BitmapFile f;
    f.header_size = header_size;
    f.bit_count = static_cast<std::uint16_t>(bit_count);
    // A full palette, 16 entries for 4 bits, so that every index ramp() can produce has a colour.
    f.palette = palette(1 << bit_count);
    f.pixels = core::pack_rows(ramp(15, 1 << bit_count), 5, bit_count);
    return f;
}

// The masks describe the pixels but do not shape them: bits outside all masks may be set, such as
// the top bit of a 555 pixel.
core::BitmapFile whole(std::uint32_t header_size, int bit_count, std::uint32_t compression,
                       std::vector<std::uint32_t> masks)
{
    core::BitmapFile f;
    f.header_size = header_size;
    f.bit_count = static_cast<std::uint16_t>(bit_count);
    f.compression = compression;
    f.masks = std::move(masks);
    std::vector<std::uint32_t> values = pixel_ramp(15, 12345);
    // 32-bit values are left whole, since shifting 1u by 32 is undefined. For 16 bits the mask is
    // 0xFFFF.
    if (bit_count < 32) {
        for (auto& v : values)
            v &= (1u << bit_count) - 1;
    }
    f.pixels = core::pack_rows(values, 5, bit_count);
    return f;
}

core::BitmapFile rle(int bit_count, std::vector<std::uint8_t> stream)
{
    core::BitmapFile f = indexed(40, bit_count);
    // 1 is run-length coding with 8-bit pixels, 2 the one with 4-bit pixels; the palette from
    // indexed() matches the depth.
    f.compression = bit_count == 8 ? 1 : 2;
    f.pixels = std::move(stream);
    return f;
}

} // namespace

std::uint64_t wide_pixel(int blue, int green, int red, int alpha)
{
    // The cast to 16 bits comes before widening, so a negative value keeps its two's complement
    // without spilling its sign into the fields above: -1000 becomes 0xFC18.
    auto field = [](int value, int at) { return std::uint64_t{static_cast<std::uint16_t>(value)} << at; };
    return field(blue, 0) | field(green, 16) | field(red, 32) | field(alpha, 48);
}

std::vector<std::uint8_t> pack_wide(const std::vector<std::uint64_t>& values)
{
    std::vector<std::uint8_t> out;
    for (std::uint64_t v : values) {
        // Low byte first, so the blue field leads each pixel in the file.
        for (int b = 0; b < 64; b += 8)
            out.push_back(static_cast<std::uint8_t>(v >> b));
    }
    return out;
}

std::vector<std::uint8_t> pack_bits(const std::string& bits)
{
    std::vector<std::uint8_t> out;
    // Starting as if a byte were full makes the first bit open one; an empty string gives no
    // bytes.
    int used = 8;
    for (char bit : bits) {
        if (bit == ' ')
            continue;
        if (used == 8) {
            out.push_back(0);
            used = 0;
        }
        // The first bit goes to position 7, so "101" becomes 0xA0. A character other than '1' or a
        // blank counts as 0.
        out.back() = static_cast<std::uint8_t>(out.back() | (bit == '1') << (7 - used++));
    }
    return out;
}

std::vector<std::uint32_t> palette(int count)
{
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        // Entry 0 is 0x0B32FF and entry 1 is 0x308DFE, with red in the high byte. The odd factor
        // keeps red from repeating within 256 entries.
        colours.push_back((n * 37 + 11) % 256 << 16 | (n * 91 + 50) % 256 << 8 | (255 - n));
    }
    return colours;
}

std::vector<Variant> variants()
{
    std::vector<Variant> out;
    // Writes the file at once, so each variant needs its fields complete before this call.
    auto add = [&](std::string name, const core::BitmapFile& f) {
        out.push_back({std::move(name), core::write_bitmap(f)});
    };

    for (int bits : {1, 2, 4, 8})
        add("info40 " + std::to_string(bits) + " bpp", indexed(40, bits));
    add("core 1 bpp", indexed(12, 1));
    add("core 4 bpp", indexed(12, 4));
    add("core 8 bpp", indexed(12, 8));
    add("core 24 bpp", whole(12, 24, 0, {}));
    add("os2 64 8 bpp", indexed(64, 8));
    add("v4 108 8 bpp", indexed(108, 8));
    add("info40 16 bpp 555", whole(40, 16, 0, {}));
    add("info40 24 bpp", whole(40, 24, 0, {}));
    add("info40 32 bpp", whole(40, 32, 0, {}));
    add("v5 124 24 bpp", whole(124, 24, 0, {}));
    add("v5 124 32 bpp rgb ignores masks", whole(124, 32, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}));
    add("bitfields 565", whole(40, 16, 3, {0xF800, 0x07E0, 0x001F}));
    add("bitfields 555", whole(40, 16, 3, {0x7C00, 0x03E0, 0x001F}));
    add("bitfields 888", whole(40, 32, 3, {0xFF0000, 0xFF00, 0xFF}));
    // Ten bits for each colour, so a reader has to scale down from more than eight.
    add("bitfields odd 32", whole(40, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}));
    // Four bits for each colour, with the top four bits of the pixel belonging to none.
    add("bitfields odd 16", whole(40, 16, 3, {0x0F00, 0x00F0, 0x000F}));
    add("v2 52 bitfields 565", whole(52, 16, 3, {0xF800, 0x07E0, 0x001F}));
    add("v3 56 bitfields 8888", whole(56, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}));
    add("v4 108 bitfields 4444", whole(108, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}));
    add("v5 124 bitfields 8888", whole(124, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}));
    add("v5 124 bitfields 1555", whole(124, 16, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}));
    add("alphabitfields 40", whole(40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}));

    core::BitmapFile wide = whole(40, 24, 0, {});
    // whole() makes 32-bit values at most, so its 24-bit result serves as a frame whose depth and
    // pixels are then replaced.
    wide.bit_count = 64;
    std::vector<std::uint64_t> wide_values;
    // The ranges leave 0 to 8192 on both sides: blue climbs from -1000 to 8800, and alpha falls
    // from 9000 to -100.
    for (int i = 0; i < 15; ++i)
        wide_values.push_back(wide_pixel(i * 700 - 1000, 8192 - i * 600, i * 37, 9000 - i * 650));
    wide.pixels = pack_wide(wide_values);
    add("info40 64 bpp", wide);

    core::BitmapFile top_down = whole(40, 24, 0, {});
    // A negative height marks three rows stored from the top down.
    top_down.height = -3;
    add("top-down 24 bpp", top_down);
    core::BitmapFile top_down_indexed = indexed(40, 8);
    top_down_indexed.height = -3;
    add("top-down 8 bpp", top_down_indexed);

    core::BitmapFile short_palette = indexed(40, 8);
    // The pixels still run 3, 10, 17 and so on, so all but the first point past the four colours.
    short_palette.colours_used = 4;
    short_palette.palette.resize(4);
    add("short palette", short_palette);

    for (std::uint32_t size : {16u, 20u, 37u})
        add("os2 " + std::to_string(size) + " 8 bpp", indexed(size, 8));

    // The core header has no field for the number of colours, so only the room before the pixels
    // can show that there are 20. Indices 3, 10 and 17 lie within them, 24 does not.
    core::BitmapFile core_short_palette = indexed(12, 8);
    core_short_palette.palette.resize(20);
    add("core short palette", core_short_palette);

    core::BitmapFile long_palette = indexed(40, 8);
    long_palette.colours_used = 300;
    long_palette.palette = palette(300);
    add("palette of 300", long_palette);
    // 24-bit pixels use no palette, yet the reader must step over all 300 entries to reach them.
    core::BitmapFile long_palette_24 = whole(40, 24, 0, {});
    long_palette_24.colours_used = 300;
    long_palette_24.palette = palette(300);
    add("24 bpp behind palette of 300", long_palette_24);

    core::BitmapFile gap = whole(40, 24, 0, {});
    gap.gap = 10;
    add("gap before pixels", gap);
    core::BitmapFile no_offset = indexed(40, 4);
    no_offset.pixel_offset = 0;
    add("pixel offset 0", no_offset);
    core::BitmapFile offset_in_header = indexed(40, 8);
    // The headers take 14 + 40 bytes, so an offset of 20 cannot be where the pixels start.
    offset_in_header.pixel_offset = 20;
    add("pixel offset inside headers", offset_in_header);

    // The rows add up to five pixels each: 2 + 3, then 4 + 1, then 5. Three literal bytes need a
    // pad byte to reach an even length, four do not.
    add("rle8", rle(8, {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, // encoded, absolute with pad, EOL
                        0, 4, 1, 2, 3, 4, 1, 5, 0, 0, // absolute without pad
                        5, 6, 0, 1})); // end of bitmap
    // After two pixels the delta 2, 1 moves to column 4 of the next row, where one pixel fills the
    // last place. The pixels jumped over are never written.
    add("rle8 delta", rle(8, {2, 1, 0, 2, 2, 1, 1, 7, 0, 0, 3, 3, 0, 1}));
    // A run alternates between the two halves of its byte: 5, 0x12 gives 1, 2, 1, 2, 1.
    add("rle4",
        rle(4,
            {5, 0x12, 0, 0, // alternating run
             0, 5, 0x34, 0x56, 0x70, 0, 0, 0, // absolute run, padded to a word
             2, 0xAB, 3, 0xCD, 0, 1}));
    add("rle4 delta", rle(4, {3, 0xAB, 0, 2, 1, 1, 1, 0xC0, 0, 0, 5, 0x9E, 0, 1}));
    add("rle8 without end", rle(8, {5, 1, 0, 0, 5, 2}));
    // Counts are in pixels of three bytes here, so the literal run of 3 holds nine bytes and takes
    // one for padding.
    core::BitmapFile rle24 = whole(64, 24, 4, {});
    rle24.pixels = {2, 1,  2,  3,  3, 4,  5,  6,  0,  0, // runs, end of line
                    0, 3,  7,  8,  9, 10, 11, 12, 13, 14, 15, 0, // absolute run, padded
                    2, 16, 17, 18, 0, 2,  1,  1,  1,  19, 20, 21, 0, 1}; // delta, end of bitmap
    add("os2 rle24", rle24);
    core::BitmapFile huffman = indexed(64, 1);
    // Under the 64-byte header 3 stands for Huffman coding, not for bit fields. Each row starts
    // with a white run, so one that begins black needs a white run of 0; the runs of each row add
    // up to 5.
    huffman.compression = 3;
    huffman.pixels = pack_bits("000000000001 0111 10" // end of line, white 2, black 3
                               "0000 000000000001 00110101 0011" // fill, end of line, white 0, black 5
                               "000111 011 000000000001"); // white 1, black 4, end of line
    add("os2 huffman", huffman);
    return out;
}

} // namespace fixtures
