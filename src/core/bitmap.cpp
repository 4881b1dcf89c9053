#include "core/bitmap.h"

#include "core/bitmap_header.h"
#include "core/bytes.h"
#include "core/failure.h"
#include "core/file.h"
#include "core/huffman_rows.h"
#include "core/messages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace core {
namespace {

// One colour component of a bit-field pixel, scaled from its own width to 8 bits and rounded
// to the nearest, as 255 × value / maximum.
//
// For the limit on decoding bit-field pictures, a field of up to 8 bits multiplies instead of
// dividing: 255 / maximum rounded to 16 fraction bits errs by less than any such quotient lies
// from a half (a contiguous mask's maximum is odd, so none lies on one), which keeps every
// result exact. Longer fields divide.
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : shift_(mask ? std::countr_zero(mask) : 0)
        , max_(mask ? mask >> shift_ : 0)
        , scale_(max_ && !long_field() ? ((255u << 16) + max_ / 2) / max_ : 0)
    {
    }

    bool present() const { return max_ != 0; }
    bool long_field() const { return max_ > 0xFF; }

    template <bool AnyLong>
    std::uint32_t scaled(std::uint32_t pixel) const
    {
        const std::uint32_t value = (pixel >> shift_) & max_;
        if (AnyLong && long_field())
            return static_cast<std::uint32_t>((std::uint64_t{value} * 255 + max_ / 2) / max_);
        return (value * scale_ + (1u << 15)) >> 16;
    }

private:
    int shift_;
    std::uint32_t max_;
    std::uint32_t scale_;
};

// Without an alpha mask a pixel is opaque.
struct Masks {
    explicit Masks(const std::array<std::uint32_t, 4>& masks)
        : red(masks[0])
        , green(masks[1])
        , blue(masks[2])
        , alpha(masks[3])
        , opaque_unless_alpha(alpha.present() ? 0 : opaque)
    {
    }

    bool any_long() const { return red.long_field() || green.long_field() || blue.long_field() || alpha.long_field(); }

    template <bool AnyLong>
    std::uint32_t colour(std::uint32_t pixel) const
    {
        return opaque_unless_alpha | alpha.scaled<AnyLong>(pixel) << 24 | red.scaled<AnyLong>(pixel) << 16
            | green.scaled<AnyLong>(pixel) << 8 | blue.scaled<AnyLong>(pixel);
    }

    Channel red, green, blue, alpha;
    std::uint32_t opaque_unless_alpha;
};

// Rows of 1, 2, 4 or 8 bits a pixel: palette indices, the first pixel in the high bits of a
// byte. A byte is read once for all its pixels, for the decoding limit.
template <int Bits>
void indexed_row(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width, const std::uint32_t* palette)
{
    constexpr int per_byte = 8 / Bits;
    constexpr unsigned index_mask = (1u << Bits) - 1;
    for (std::int64_t x = 0; x < width; x += per_byte) {
        const unsigned byte = src[x / per_byte];
        const auto count = static_cast<int>(std::min<std::int64_t>(per_byte, width - x));
        for (int k = 0; k < count; ++k)
            dst[x + k] = palette[(byte >> (8 - Bits * (k + 1))) & index_mask];
    }
}

void bgr_row(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width)
{
    for (std::int64_t x = 0; x < width; ++x)
        dst[x] = bgr_pixel(src + 3 * x);
}

// Rows of 16 or 32 bits a pixel, each colour where its mask says; without fields longer than
// 8 bits (AnyLong) the loop has no branch.
template <int Bytes, bool AnyLong = false>
void bit_field_row(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width, Masks masks)
{
    for (std::int64_t x = 0; x < width; ++x)
        dst[x] = masks.colour<AnyLong>(Bytes == 2 ? u16(src + 2 * x) : u32(src + 4 * x));
}

// 64 bits a pixel: blue, green, red and alpha, each a signed fixed-point number with 13
// fraction bits, 8192 standing for 1.0, and clamped to 0 to 1. The colours are linear light
// and become sRGB; alpha is linear and only scaled.
constexpr std::uint32_t wide_one = 8192;

std::uint32_t wide_value(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(std::clamp<int>(static_cast<std::int16_t>(u16(p)), 0, wide_one));
}

std::uint32_t srgb(const std::uint8_t* p)
{
    const double linear = static_cast<double>(wide_value(p)) / wide_one;
    const double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<std::uint32_t>(std::lround(255 * encoded));
}

void wide_row(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width)
{
    for (std::int64_t x = 0; x < width; ++x, src += 8) {
        const std::uint32_t alpha = (wide_value(src + 6) * 255 + wide_one / 2) / wide_one;
        dst[x] = alpha << 24 | srgb(src + 4) << 16 | srgb(src + 2) << 8 | srgb(src);
    }
}

// Calls row(source, destination) for every row of uncompressed pixel data. Bytes past the
// end of the data read as zero: a file cut short loads, its missing pixels show palette
// entry 0, or black (transparent where the file has alpha) in pictures without a palette.
template <typename Row>
void for_each_row(const BitmapHeader& header, std::span<const std::uint8_t> data, std::uint32_t* out, Row row)
{
    const std::uint64_t stride = header.row_stride();
    const auto height = static_cast<std::uint64_t>(header.height);
    std::vector<std::uint8_t> missing; // a row past the end of the data, zero where it has no bytes
    for (std::uint64_t r = 0; r < height; ++r) {
        const std::uint8_t* src = data.data();
        if (data.size() >= stride) {
            data = data.subspan(stride);
        } else {
            missing.assign(stride, 0);
            std::copy(data.begin(), data.end(), missing.begin());
            data = {};
            src = missing.data();
        }
        const std::uint64_t out_row = header.bottom_up ? height - 1 - r : r;
        row(src, out + out_row * static_cast<std::uint64_t>(header.width));
    }
}

void decode_uncompressed(const BitmapHeader& header, std::span<const std::uint8_t> data, std::uint32_t* out)
{
    const std::int64_t width = header.width;
    const std::uint32_t* palette = header.palette.data();
    const Masks masks(header.masks);
    auto run = [&](auto row) { for_each_row(header, data, out, row); };
    switch (header.bit_count) {
    case 1:
        return run([&](auto src, auto dst) { indexed_row<1>(src, dst, width, palette); });
    case 2:
        return run([&](auto src, auto dst) { indexed_row<2>(src, dst, width, palette); });
    case 4:
        return run([&](auto src, auto dst) { indexed_row<4>(src, dst, width, palette); });
    case 8:
        return run([&](auto src, auto dst) { indexed_row<8>(src, dst, width, palette); });
    case 16:
        if (masks.any_long())
            return run([&](auto src, auto dst) { bit_field_row<2, true>(src, dst, width, masks); });
        return run([&](auto src, auto dst) { bit_field_row<2>(src, dst, width, masks); });
    case 24:
        return run([&](auto src, auto dst) { bgr_row(src, dst, width); });
    case 32:
        if (masks.any_long())
            return run([&](auto src, auto dst) { bit_field_row<4, true>(src, dst, width, masks); });
        return run([&](auto src, auto dst) { bit_field_row<4>(src, dst, width, masks); });
    default: // 64, the only depth left
        return run([&](auto src, auto dst) { wide_row(src, dst, width); });
    }
}

// Draws an RLE8, RLE4 or RLE24 stream. Pixels the stream leaves unset, by delta moves or
// early ends of lines or of the data, keep their colour (palette entry 0, or black); pixels
// past the right edge are dropped.
class RleDecoder {
public:
    RleDecoder(const BitmapHeader& header, std::span<const std::uint8_t> data, std::uint32_t* out)
        : data_(data)
        , out_(out)
        , palette_(header.palette.data())
        , width_(header.width)
        , height_(header.height)
        , bits_(header.compression == bi_rle4       ? 4
                    : header.compression == bi_rle8 ? 8
                                                    : 24)
    {
    }

    void decode()
    {
        while (y_ < height_ && left() >= 2) {
            const std::uint8_t count = data_[i_];
            const std::uint8_t escape = data_[i_ + 1];
            if (count > 0) {
                if (!repeat(count))
                    return;
                continue;
            }
            i_ += 2;
            if (escape == 0) { // end of line
                x_ = 0;
                ++y_;
                continue;
            }
            if (escape == 1) // end of bitmap
                return;
            if (!(escape == 2 ? move() : absolute(escape)))
                return;
        }
    }

private:
    std::size_t left() const { return data_.size() - i_; }

    // An encoded run: one colour, in RLE4 two indices that alternate. False where the data
    // ends inside it.
    bool repeat(std::uint8_t count)
    {
        const std::size_t size = bits_ == 24 ? 4 : 2;
        if (left() < size)
            return false;
        const std::uint8_t* value = data_.data() + i_ + 1;
        i_ += size;
        if (bits_ == 24) {
            const std::uint32_t colour = bgr_pixel(value);
            draw(count, [&](std::int64_t) { return colour; });
            return true;
        }
        const std::array<std::uint32_t, 2> colours{palette_[bits_ == 4 ? value[0] >> 4 : value[0]],
                                                   palette_[bits_ == 4 ? value[0] & 15 : value[0]]};
        draw(count, [&](std::int64_t k) { return colours[static_cast<std::size_t>(k % 2)]; });
        return true;
    }

    // An absolute run: its pixels one by one, padded to a whole word. False where the data
    // ends inside it.
    bool absolute(std::uint8_t count)
    {
        const std::size_t bytes = bits_ == 4 ? (count + 1u) / 2 : count * std::size_t{bits_ / 8u};
        const std::size_t available = std::min(bytes, left());
        const std::uint8_t* src = data_.data() + i_;
        const std::size_t pixels = bits_ == 4 ? std::min<std::size_t>(count, 2 * available) : available / (bits_ / 8u);
        draw(static_cast<std::int64_t>(pixels), [&](std::int64_t k) {
            if (bits_ == 24)
                return bgr_pixel(src + 3 * k);
            return palette_[bits_ == 4 ? (src[k / 2] >> (k % 2 ? 0 : 4)) & 15 : src[k]];
        });
        i_ += std::min(bytes + bytes % 2, left());
        return available == bytes;
    }

    // A delta move right and up. False where the data ends inside it.
    bool move()
    {
        if (left() < 2)
            return false;
        x_ += data_[i_];
        y_ += data_[i_ + 1];
        i_ += 2;
        return true;
    }

    template <typename ColourOf>
    void draw(std::int64_t count, ColourOf colour_of)
    {
        std::uint32_t* row = out_ + (height_ - 1 - y_) * width_;
        const std::int64_t shown = std::clamp<std::int64_t>(width_ - x_, 0, count);
        for (std::int64_t k = 0; k < shown; ++k)
            row[x_ + k] = colour_of(k);
        x_ += count;
    }

    std::span<const std::uint8_t> data_;
    std::uint32_t* out_;
    const std::uint32_t* palette_;
    std::int64_t width_;
    std::int64_t height_;
    unsigned bits_; // 4, 8 or 24 a pixel
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
    std::size_t i_ = 0;
};

void decode_huffman(const BitmapHeader& header, std::span<const std::uint8_t> data, std::uint32_t* out)
{
    if (!decode_huffman_rows(data, header.width, header.height, {header.palette[0], header.palette[1]}, out))
        throw Failure(messages::invalid_bitmap);
}

// Decodes the pixel data, which begins at the header's offset, from the bytes given there.
Bitmap decode_pixels(const BitmapHeader& header, std::span<const std::uint8_t> data)
{
    Bitmap bitmap;
    bitmap.width = static_cast<int>(header.width);
    bitmap.height = static_cast<int>(header.height);
    bitmap.has_alpha = header.has_alpha();
    // What a stream leaves unset keeps palette entry 0, or black in pictures without a palette.
    bitmap.pixels.resize(static_cast<std::size_t>(header.width * header.height),
                         header.bit_count <= 8 ? header.palette[0] : opaque);
    data = data.first(std::min<std::uint64_t>(data.size(), header.data_size));
    if (header.run_length_encoded())
        RleDecoder(header, data, bitmap.pixels.data()).decode();
    else if (header.compression == os2_huffman)
        decode_huffman(header, data, bitmap.pixels.data());
    else
        decode_uncompressed(header, data, bitmap.pixels.data());
    return bitmap;
}

} // namespace

Bitmap decode_bitmap(std::span<const std::uint8_t> file)
{
    if (file.empty())
        return {};
    const BitmapHeader header = read_bitmap_header(file);
    return decode_pixels(header, file.subspan(std::min<std::uint64_t>(file.size(), header.data_offset)));
}

Bitmap read_bitmap_file(const std::string& path)
{
    const InputFile file(path);
    // The headers come first and are small; the pixel data is read only as far as the
    // picture needs, whatever the file's size.
    const std::vector<std::uint8_t> head = file.read(0, max_header_bytes);
    if (head.empty())
        return {};
    const BitmapHeader header = read_bitmap_header(head);
    return decode_pixels(header, file.read(header.data_offset, header.data_size));
}

} // namespace core
