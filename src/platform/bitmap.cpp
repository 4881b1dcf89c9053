#include "platform/bitmap.h"

#include "platform/bgr_rows.h"
#include "platform/failure.h"
#include "platform/huffman_rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A header can announce any size. These bounds keep one picture below 256 MiB of output
// (and as much file data, twice as much at 64 bits a pixel) while lying far beyond any
// picture the program shows.
constexpr std::int64_t max_side = 16384;
constexpr std::int64_t max_pixels = std::int64_t{64} << 20;

constexpr std::size_t file_header_size = 14;
constexpr std::size_t max_colours = 256;
// The file header, the largest information header or the masks after a small one, and the
// largest colour table all lie within this many bytes from the start.
constexpr std::size_t max_head_size = file_header_size + 124 + max_colours * 4;

const char* const invalid = "Bitmap ist ungültig";
const char* const cut_short = "Stream-Lesefehler";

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

[[noreturn]] void fail(const char* message)
{
    throw Failure(message);
}

std::uint32_t u16(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}

std::uint32_t u32(const std::uint8_t* p)
{
    // One unaligned load where the host is little-endian; it lets the row loops vectorise.
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16
        | std::uint32_t{p[3]} << 24;
}

std::int64_t s32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(u32(p));
}

// Hands out the headers front to back, as a stream reader would: whatever part the file
// ends in, the answer is "Stream-Lesefehler".
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    const std::uint8_t* take(std::size_t count)
    {
        if (bytes_.size() - position_ < count)
            fail(cut_short);
        const std::uint8_t* start = bytes_.data() + position_;
        position_ += count;
        return start;
    }

    std::size_t position() const { return position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// One colour component of a bit-field pixel, scaled from its own width to 8 bits.
class Channel {
public:
    Channel() = default;
    explicit Channel(std::uint32_t mask)
        : shift_(mask ? std::countr_zero(mask) : 0), max_(mask ? mask >> shift_ : 0)
    {
    }

    bool present() const { return max_ != 0; }
    bool contiguous() const { return (max_ & (max_ + 1)) == 0; }

    std::uint32_t operator()(std::uint32_t pixel) const
    {
        const std::uint32_t value = (pixel >> shift_) & max_;
        if (max_ == 0xFF || max_ == 0)
            return value;
        return static_cast<std::uint32_t>((std::uint64_t{value} * 255 + max_ / 2) / max_);
    }

private:
    int shift_ = 0;
    std::uint32_t max_ = 0;
};

struct Masks {
    Channel red, green, blue, alpha;

    std::uint32_t colour(std::uint32_t pixel) const
    {
        const std::uint32_t a = alpha.present() ? alpha(pixel) : 0xFF;
        return a << 24 | red(pixel) << 16 | green(pixel) << 8 | blue(pixel);
    }
};

struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool bottom_up = true;
    int bit_count = 0;
    std::uint32_t compression = bi_rgb;
    std::array<std::uint32_t, 4> masks{}; // red, green, blue, alpha
    // Indices beyond the colour table the file gives are drawn opaque black.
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
};

struct InfoHeader {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    int bit_count = 0;
    std::uint32_t compression = bi_rgb;
    std::uint32_t colours_used = 0;
    std::array<std::uint32_t, 4> masks{};
};

// Windows uses 40, 52, 56, 108 and 124 bytes; OS/2 2.x headers run from 16 to 64 bytes and
// leave out as many of their last fields as they like; OS/2 1.x has the core header of 12.
bool os2_header_size(std::uint32_t size)
{
    return size >= 16 && size <= 64 && size != 40 && size != 52 && size != 56;
}

bool known_header_size(std::uint32_t size)
{
    return size == 12 || os2_header_size(size) || size == 40 || size == 52 || size == 56 || size == 108
        || size == 124;
}

InfoHeader read_info_header(Cursor& in)
{
    InfoHeader info;
    info.size = u32(in.take(4));
    if (!known_header_size(info.size))
        fail(invalid);
    const std::uint8_t* h = in.take(info.size - 4) - 4;
    if (info.size == 12) {
        info.width = u16(h + 4);
        info.height = u16(h + 6);
        info.planes = u16(h + 8);
        info.bit_count = static_cast<int>(u16(h + 10));
        return info;
    }
    // The fields a short header leaves out read as 0, their default.
    std::array<std::uint8_t, 124> whole{};
    std::copy(h, h + info.size, whole.begin());
    h = whole.data();
    info.width = s32(h + 4);
    info.height = s32(h + 8);
    info.planes = u16(h + 12);
    info.bit_count = static_cast<int>(u16(h + 14));
    info.compression = u32(h + 16);
    info.colours_used = u32(h + 32);
    // OS/2 2.x numbers its compressions differently from 3 on (Huffman, RLE24).
    if (os2_header_size(info.size)) {
        if (info.compression == 3)
            info.compression = os2_huffman;
        else if (info.compression == 4)
            info.compression = os2_rle24;
        else if (info.compression > bi_rle4)
            fail(invalid);
        return info;
    }
    for (std::size_t i = 0; i < 4; ++i)
        info.masks[i] = u32(h + 40 + 4 * i);
    return info;
}

bool compression_fits(const InfoHeader& info)
{
    const bool bottom_up = info.height > 0;
    switch (info.compression) {
    case bi_rgb:
        return true;
    case bi_rle8:
        return info.bit_count == 8 && bottom_up;
    case bi_rle4:
        return info.bit_count == 4 && bottom_up;
    case os2_rle24:
        return info.bit_count == 24 && bottom_up;
    case os2_huffman:
        return info.bit_count == 1 && bottom_up;
    case bi_bitfields:
    case bi_alphabitfields:
        return info.bit_count == 16 || info.bit_count == 32;
    default:
        return false;
    }
}

void check_picture(const InfoHeader& info)
{
    if (info.planes != 1)
        fail(invalid);
    const std::int64_t rows = info.height < 0 ? -info.height : info.height;
    if (info.width <= 0 || rows == 0 || info.width > max_side || rows > max_side
        || info.width * rows > max_pixels)
        fail(invalid);
    static constexpr std::array<int, 8> bit_counts{1, 2, 4, 8, 16, 24, 32, 64};
    if (std::find(bit_counts.begin(), bit_counts.end(), info.bit_count) == bit_counts.end())
        fail(invalid);
    if (!compression_fits(info))
        fail(invalid);
}

std::array<std::uint32_t, 4> read_masks(Cursor& in, const InfoHeader& info)
{
    if (info.compression != bi_bitfields && info.compression != bi_alphabitfields)
        return info.bit_count == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                    : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
    std::array<std::uint32_t, 4> masks = info.masks;
    if (info.size == 40) {
        const std::size_t count = info.compression == bi_alphabitfields ? 4 : 3;
        const std::uint8_t* p = in.take(4 * count);
        for (std::size_t i = 0; i < count; ++i)
            masks[i] = u32(p + 4 * i);
    }
    for (std::uint32_t mask : masks) {
        if (!Channel(mask).contiguous())
            fail(invalid);
    }
    return masks;
}

// An OS/2 1.x table may be shorter than the bit depth asks: it holds as many entries as fit
// before the pixel data, where the file header says that begins. Of a longer table than 8 bits
// can index, the entries past 256 are skipped unread: the pixel offset says where the data is.
void read_palette(Cursor& in, const InfoHeader& info, std::uint32_t pixels_at, Layout& layout)
{
    const bool core = info.size == 12;
    std::size_t count = std::min<std::size_t>(info.colours_used, max_colours);
    if (count == 0 && info.bit_count <= 8)
        count = std::size_t{1} << info.bit_count;
    const std::size_t entry = core ? 3 : 4;
    if (core && pixels_at > in.position())
        count = std::min<std::size_t>(count, (pixels_at - in.position()) / entry);
    const std::uint8_t* p = in.take(count * entry);
    layout.palette.fill(opaque);
    for (std::size_t i = 0; i < count; ++i, p += entry)
        layout.palette[i] = bgr_pixel(p);
}

std::uint64_t row_stride(const Layout& layout)
{
    const auto bits = static_cast<std::uint64_t>(layout.width) * static_cast<unsigned>(layout.bit_count);
    return (bits + 31) / 32 * 4;
}

std::uint64_t data_size(const Layout& layout)
{
    const auto width = static_cast<std::uint64_t>(layout.width);
    const auto height = static_cast<std::uint64_t>(layout.height);
    // The costliest sensible RLE stream spends four bytes a pixel (a delta move each) and
    // one end of line a row; a longer one only repeats moves that draw nothing.
    if (layout.run_length_encoded())
        return 4 * (width + 1) * height + 2;
    // A sensible Huffman stream spends less than a byte a pixel and a few an end of line
    // with its fill; a longer one only repeats codes that draw nothing.
    if (layout.compression == os2_huffman)
        return (2 * width + 4) * height;
    return row_stride(layout) * height;
}

Layout read_layout(std::span<const std::uint8_t> file)
{
    Cursor in(file);
    const std::uint8_t* file_header = in.take(file_header_size);
    if (file_header[0] != 'B' || file_header[1] != 'M')
        fail(invalid);
    const std::uint32_t pixels_at = u32(file_header + 10);
    // A file that ends inside its information header gives "Stream-Lesefehler", like one
    // that ends inside the file header or the colour table: it is cut off, not malformed.
    const InfoHeader info = read_info_header(in);
    check_picture(info);

    Layout layout;
    layout.width = info.width;
    layout.height = info.height < 0 ? -info.height : info.height;
    layout.bottom_up = info.height > 0;
    layout.bit_count = info.bit_count;
    layout.compression = info.compression;
    layout.masks = read_masks(in, info);
    read_palette(in, info, pixels_at, layout);
    // An offset of 0 or one into the headers is a writer's slip: the pixels follow the table.
    layout.data_offset = std::max<std::uint64_t>(pixels_at, in.position());
    layout.data_size = data_size(layout);
    return layout;
}

void indexed_row(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width,
                 const std::uint32_t* palette)
{
    for (std::int64_t x = 0; x < width; ++x)
        dst[x] = palette[src[x]];
}

// Below 8 bits a byte holds several pixels: a table of the pixels of every byte value
// turns each byte into its pixels with one look-up.
template <int Bits>
class PackedRow {
public:
    explicit PackedRow(const std::uint32_t* palette)
    {
        for (unsigned byte = 0; byte < 256; ++byte)
            for (int k = 0; k < per_byte; ++k)
                pixels_[byte][k] = palette[(byte >> (8 - Bits * (k + 1))) & ((1u << Bits) - 1)];
    }

    void operator()(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width) const
    {
        const std::int64_t whole = width / per_byte;
        for (std::int64_t i = 0; i < whole; ++i)
            std::memcpy(dst + i * per_byte, pixels_[src[i]].data(), sizeof pixels_[0]);
        const auto rest = static_cast<std::size_t>(width - whole * per_byte);
        if (rest)
            std::memcpy(dst + whole * per_byte, pixels_[src[whole]].data(), rest * sizeof(std::uint32_t));
    }

private:
    static constexpr int per_byte = 8 / Bits;
    std::array<std::array<std::uint32_t, per_byte>, 256> pixels_;
};

void bgrx_row(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width)
{
    for (std::int64_t x = 0; x < width; ++x)
        dst[x] = opaque | u32(src + 4 * x);
}

void bgra_row(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width)
{
    for (std::int64_t x = 0; x < width; ++x)
        dst[x] = u32(src + 4 * x);
}

// 64 bits a pixel: blue, green, red and alpha, each a signed fixed-point number with 13
// fraction bits, 8192 standing for 1.0, and clamped to 0 to 1. The colours are linear light
// and become sRGB; alpha is linear and only scaled.
class WideRow {
public:
    WideRow()
    {
        for (std::size_t v = 0; v < srgb_.size(); ++v) {
            const double linear = static_cast<double>(v) / one;
            const double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
            srgb_[v] = static_cast<std::uint8_t>(std::lround(255 * encoded));
        }
    }

    void operator()(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width) const
    {
        for (std::int64_t x = 0; x < width; ++x, src += 8) {
            const std::uint32_t alpha = (clamped(src + 6) * 255 + one / 2) / one;
            dst[x] = alpha << 24 | std::uint32_t{srgb_[clamped(src + 4)]} << 16
                | std::uint32_t{srgb_[clamped(src + 2)]} << 8 | srgb_[clamped(src)];
        }
    }

private:
    static constexpr std::uint32_t one = 8192;

    static std::uint32_t clamped(const std::uint8_t* p)
    {
        return static_cast<std::uint32_t>(std::clamp<int>(static_cast<std::int16_t>(u16(p)), 0, one));
    }

    std::array<std::uint8_t, one + 1> srgb_;
};

// Calls row(source, destination) for every row of uncompressed pixel data. Bytes past the
// end of the data read as zero: a file cut short loads, its missing pixels show palette
// entry 0, or black (transparent where the file has alpha) in pictures without a palette.
template <typename Row>
void for_each_row(const Layout& layout, std::span<const std::uint8_t> data, std::uint32_t* out, Row row)
{
    const std::uint64_t stride = row_stride(layout);
    const auto height = static_cast<std::uint64_t>(layout.height);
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
        const std::uint64_t out_row = layout.bottom_up ? height - 1 - r : r;
        row(src, out + out_row * static_cast<std::uint64_t>(layout.width));
    }
}

void decode_bitfields(const Layout& layout, std::span<const std::uint8_t> data, std::uint32_t* out)
{
    const Masks masks{Channel(layout.masks[0]), Channel(layout.masks[1]),
                      Channel(layout.masks[2]), Channel(layout.masks[3])};
    const std::int64_t width = layout.width;
    if (layout.bit_count == 16) {
        std::vector<std::uint32_t> colours(1 << 16);
        for (std::uint32_t v = 0; v < colours.size(); ++v)
            colours[v] = masks.colour(v);
        for_each_row(layout, data, out, [&](const std::uint8_t* src, std::uint32_t* dst) {
            for (std::int64_t x = 0; x < width; ++x)
                dst[x] = colours[u16(src + 2 * x)];
        });
        return;
    }
    const bool bgr = layout.masks[0] == 0xFF0000 && layout.masks[1] == 0xFF00
        && layout.masks[2] == 0xFF;
    if (bgr && layout.masks[3] == 0xFF000000 && layout.has_alpha()) {
        for_each_row(layout, data, out,
                     [&](const std::uint8_t* src, std::uint32_t* dst) { bgra_row(src, dst, width); });
    } else if (bgr && !layout.has_alpha()) {
        for_each_row(layout, data, out,
                     [&](const std::uint8_t* src, std::uint32_t* dst) { bgrx_row(src, dst, width); });
    } else {
        for_each_row(layout, data, out, [&](const std::uint8_t* src, std::uint32_t* dst) {
            for (std::int64_t x = 0; x < width; ++x)
                dst[x] = masks.colour(u32(src + 4 * x));
        });
    }
}

void decode_uncompressed(const Layout& layout, std::span<const std::uint8_t> data, std::uint32_t* out)
{
    const std::int64_t width = layout.width;
    const std::uint32_t* palette = layout.palette.data();
    auto run = [&](auto row) { for_each_row(layout, data, out, row); };
    switch (layout.bit_count) {
    case 1:
        return run([row = PackedRow<1>(palette), width](auto src, auto dst) { row(src, dst, width); });
    case 2:
        return run([row = PackedRow<2>(palette), width](auto src, auto dst) { row(src, dst, width); });
    case 4:
        return run([row = PackedRow<4>(palette), width](auto src, auto dst) { row(src, dst, width); });
    case 8:
        return run([&](auto src, auto dst) { indexed_row(src, dst, width, palette); });
    case 24:
        return run([width, convert = bgr_row_here()](auto src, auto dst) { convert(src, dst, width); });
    case 64:
        return run([row = WideRow(), width](auto src, auto dst) { row(src, dst, width); });
    default:
        return decode_bitfields(layout, data, out);
    }
}

// Draws an RLE8, RLE4 or RLE24 stream. Pixels the stream leaves unset, by delta moves or
// early ends of lines or of the data, keep their colour (palette entry 0, or black); pixels
// past the right edge are dropped.
class RleDecoder {
public:
    RleDecoder(const Layout& layout, std::span<const std::uint8_t> data, std::uint32_t* out)
        : data_(data), out_(out), palette_(layout.palette.data()), width_(layout.width),
          height_(layout.height), bits_(layout.compression == bi_rle4 ? 4 : layout.compression == bi_rle8 ? 8 : 24)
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
            } else if (escape == 1) { // end of bitmap
                return;
            } else if (!(escape == 2 ? move() : absolute(escape))) {
                return;
            }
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
        const std::array<std::uint32_t, 2> colours{
            palette_[bits_ == 4 ? value[0] >> 4 : value[0]], palette_[bits_ == 4 ? value[0] & 15 : value[0]]};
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

void decode_huffman(const Layout& layout, std::span<const std::uint8_t> data, std::uint32_t* out)
{
    if (!decode_huffman_rows(data, layout.width, layout.height, {layout.palette[0], layout.palette[1]}, out))
        fail(invalid);
}

std::string cannot_open(const std::string& path, int error)
{
    std::string reason = std::strerror(error);
    while (!reason.empty() && std::strchr(" \t\r\n.", reason.back()))
        reason.pop_back();
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    const std::string shown = failed ? path : absolute.lexically_normal().string();
    return "Datei " + shown + " kann nicht geöffnet werden. " + reason;
}

// A regular file opened for reading only; every failure to read it is a failure to open it.
// Anything else with the name, a FIFO, a device or a socket, could block or never end, and
// is turned away at once: opening does not wait for a FIFO's writer.
class File {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit File(const std::string& path)
        : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
        if (fd_ < 0)
            throw Failure(cannot_open(path_, errno));
        struct stat status {};
        const int error = ::fstat(fd_, &status) != 0 ? errno
            : S_ISDIR(status.st_mode)                ? EISDIR
            : !S_ISREG(status.st_mode)               ? ENXIO
                                                     : 0;
        if (error) {
            ::close(fd_);
            throw Failure(cannot_open(path_, error));
        }
        size_ = static_cast<std::uint64_t>(status.st_size);
    }
    ~File() { ::close(fd_); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Reads up to count bytes from offset, fewer where the file ends, never more than it had
    // when it was opened.
    Bytes read(std::uint64_t offset, std::uint64_t count) const
    {
        Bytes bytes(offset < size_ ? std::min(count, size_ - offset) : 0);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got
                = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw Failure(cannot_open(path_, errno));
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
        return bytes;
    }

private:
    std::string path_;
    int fd_;
    std::uint64_t size_ = 0;
};

// Decodes the pixel data, which begins at the layout's offset, from the bytes given there.
Bitmap decode_pixels(const Layout& layout, std::span<const std::uint8_t> data)
{
    Bitmap bitmap;
    bitmap.width = static_cast<int>(layout.width);
    bitmap.height = static_cast<int>(layout.height);
    bitmap.has_alpha = layout.has_alpha();
    // What a stream leaves unset keeps palette entry 0, or black in pictures without a palette.
    bitmap.pixels.resize(static_cast<std::size_t>(layout.width * layout.height),
                         layout.bit_count <= 8 ? layout.palette[0] : opaque);
    data = data.first(std::min<std::uint64_t>(data.size(), layout.data_size));
    if (layout.run_length_encoded())
        RleDecoder(layout, data, bitmap.pixels.data()).decode();
    else if (layout.compression == os2_huffman)
        decode_huffman(layout, data, bitmap.pixels.data());
    else
        decode_uncompressed(layout, data, bitmap.pixels.data());
    return bitmap;
}

} // namespace

Bitmap decode_bitmap(std::span<const std::uint8_t> file)
{
    if (file.empty())
        return {};
    const Layout layout = read_layout(file);
    return decode_pixels(layout, file.subspan(std::min<std::uint64_t>(file.size(), layout.data_offset)));
}

Bitmap read_bitmap_file(const std::string& path)
{
    const File file(path);
    // The headers come first and are small; the pixel data is read only as far as the
    // picture needs, whatever the file's size.
    const File::Bytes head = file.read(0, max_head_size);
    if (head.empty())
        return {};
    const Layout layout = read_layout(head);
    return decode_pixels(layout, file.read(layout.data_offset, layout.data_size));
}

} // namespace platform
