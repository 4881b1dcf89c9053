#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace core {

enum Compression : std::uint32_t {
    bi_rgb = 0,
    bi_rle8 = 1,
    bi_rle4 = 2,
    bi_bitfields = 3,
    bi_alphabitfields = 6,
    // OS/2 2.x uses 3 for Huffman 1D and 4 for RLE24, where Windows has bit fields and JPEG:
    // they get numbers of their own here.
    os2_huffman = 0x10003,
    os2_rle24 = 0x10004,
};

// The file header, the largest information header or the masks after a small one, and the
// largest colour table all lie within this many bytes from the start of a file.
inline constexpr std::size_t max_colours = 256;
inline constexpr std::size_t max_header_bytes = 14 + 124 + max_colours * 4;

// What the headers of a bitmap file say, checked to describe a picture the reader can decode.
struct BitmapHeader {
    std::uint32_t file_size = 0; // as the file header gives it, which nothing relies on
    std::uint32_t info_size = 0; // 12 for OS/2 1.x, 16 to 64 for OS/2 2.x, 40 to 124 for Windows
    std::int64_t width = 0;
    std::int64_t height = 0; // positive; bottom_up says in which order the rows are stored
    bool bottom_up = true;
    int bit_count = 0;
    std::uint32_t compression = bi_rgb;
    std::uint32_t image_size = 0; // as the information header gives it, which nothing relies on
    std::array<std::uint32_t, 2> pixels_per_metre{};
    std::array<std::uint32_t, 4> masks{}; // red, green, blue, alpha
    // 0xAARRGGBB; indices beyond the colour table the file gives are drawn opaque black.
    std::array<std::uint32_t, max_colours> palette{};
    std::uint64_t data_offset = 0;
    std::uint64_t data_size = 0; // the most pixel data bytes the picture can use

    bool run_length_encoded() const
    {
        return compression == bi_rle8 || compression == bi_rle4 || compression == os2_rle24;
    }

    bool has_alpha() const
    {
        return ((compression == bi_bitfields || compression == bi_alphabitfields) && masks[3]) || bit_count == 64;
    }

    // The bytes of one stored row of uncompressed pixels, padded to four.
    std::uint64_t row_stride() const
    {
        const auto bits = static_cast<std::uint64_t>(width) * static_cast<unsigned>(bit_count);
        return (bits + 31) / 32 * 4;
    }
};

// Reads the headers from the start of a bitmap file. Throws Failure with "Bitmap ist ungültig"
// for headers that describe no picture the reader can decode, or "Stream-Lesefehler" where the
// bytes end inside them.
BitmapHeader read_bitmap_header(std::span<const std::uint8_t> file);

} // namespace core
