#include "core/bitmap_header.h"

#include "core/bytes.h"
#include "core/failure.h"
#include "core/messages.h"

#include <algorithm>
#include <bit>

namespace core {
namespace {

// A header can announce any size. These bounds keep one picture below 256 MiB of output
// (and as much file data, twice as much at 64 bits a pixel) while lying far beyond any
// picture the program shows.
constexpr std::int64_t max_side = 16384;
constexpr std::int64_t max_pixels = std::int64_t{64} << 20;

[[noreturn]] void fail(const char* message)
{
    throw Failure(message);
}

// A field of a header: its place from the header's start and its type, all little-endian.
template <typename T>
struct Field {
    std::size_t offset;
};

template <typename T>
T read(const std::uint8_t* header, Field<T> field)
{
    const std::uint8_t* p = header + field.offset;
    if constexpr (sizeof(T) == 2)
        return static_cast<T>(u16(p));
    else
        return static_cast<T>(u32(p));
}

// The headers' fields under the names the format gives them.
namespace file_header {
constexpr std::size_t size = 14;
constexpr Field<std::uint16_t> bfType{0};
constexpr Field<std::uint32_t> bfSize{2};
constexpr Field<std::uint32_t> bfOffBits{10};
constexpr std::uint16_t signature = 'B' | 'M' << 8; // "BM"
} // namespace file_header

// OS/2 1.x.
namespace core_header {
constexpr std::uint32_t size = 12;
constexpr Field<std::uint16_t> bcWidth{4};
constexpr Field<std::uint16_t> bcHeight{6};
constexpr Field<std::uint16_t> bcPlanes{8};
constexpr Field<std::uint16_t> bcBitCount{10};
} // namespace core_header

// Windows from 40 bytes on, and OS/2 2.x, which has the same fields up to biClrImportant.
// The masks follow biClrImportant in the Windows headers of 52 bytes and more.
namespace info_header {
constexpr Field<std::uint32_t> biSize{0};
constexpr Field<std::int32_t> biWidth{4};
constexpr Field<std::int32_t> biHeight{8};
constexpr Field<std::uint16_t> biPlanes{12};
constexpr Field<std::uint16_t> biBitCount{14};
constexpr Field<std::uint32_t> biCompression{16};
constexpr Field<std::uint32_t> biSizeImage{20};
constexpr Field<std::uint32_t> biXPelsPerMeter{24};
constexpr Field<std::uint32_t> biYPelsPerMeter{28};
constexpr Field<std::uint32_t> biClrUsed{32};
constexpr Field<std::uint32_t> bV5RedMask{40};
constexpr Field<std::uint32_t> bV5GreenMask{44};
constexpr Field<std::uint32_t> bV5BlueMask{48};
constexpr Field<std::uint32_t> bV5AlphaMask{52};
constexpr std::size_t largest_size = 124;
} // namespace info_header

// A bit field's mask is one run of 1s, or none.
bool contiguous(std::uint32_t mask)
{
    const std::uint32_t bits = mask ? mask >> std::countr_zero(mask) : 0;
    return (bits & (bits + 1)) == 0;
}

// Hands out the headers front to back, as a stream reader would: whatever part the file
// ends in, the answer is "Stream-Lesefehler".
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }

    const std::uint8_t* take(std::size_t count)
    {
        if (bytes_.size() - position_ < count)
            fail(messages::stream_read_error);
        const std::uint8_t* start = bytes_.data() + position_;
        position_ += count;
        return start;
    }

    std::size_t position() const { return position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

struct InfoHeader {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    int bit_count = 0;
    std::uint32_t compression = bi_rgb;
    std::uint32_t image_size = 0;
    std::array<std::uint32_t, 2> pixels_per_metre{};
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
    return size == 12 || os2_header_size(size) || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

InfoHeader read_info_header(Cursor& in)
{
    InfoHeader info;
    info.size = read(in.take(4), info_header::biSize);
    if (!known_header_size(info.size))
        fail(messages::invalid_bitmap);
    const std::uint8_t* h = in.take(info.size - 4) - 4;
    if (info.size == core_header::size) {
        using namespace core_header;
        info.width = read(h, bcWidth);
        info.height = read(h, bcHeight);
        info.planes = read(h, bcPlanes);
        info.bit_count = read(h, bcBitCount);
        return info;
    }
    using namespace info_header;
    // The fields a short header leaves out read as 0, their default.
    std::array<std::uint8_t, largest_size> whole{};
    std::copy(h, h + info.size, whole.begin());
    h = whole.data();
    info.width = read(h, biWidth);
    info.height = read(h, biHeight);
    info.planes = read(h, biPlanes);
    info.bit_count = read(h, biBitCount);
    info.compression = read(h, biCompression);
    info.image_size = read(h, biSizeImage);
    info.pixels_per_metre = {read(h, biXPelsPerMeter), read(h, biYPelsPerMeter)};
    info.colours_used = read(h, biClrUsed);
    // OS/2 2.x numbers its compressions differently from 3 on (Huffman, RLE24).
    if (os2_header_size(info.size)) {
        if (info.compression == 3)
            info.compression = os2_huffman;
        else if (info.compression == 4)
            info.compression = os2_rle24;
        else if (info.compression > bi_rle4)
            fail(messages::invalid_bitmap);
        return info;
    }
    info.masks = {read(h, bV5RedMask), read(h, bV5GreenMask), read(h, bV5BlueMask), read(h, bV5AlphaMask)};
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
        fail(messages::invalid_bitmap);
    const std::int64_t rows = info.height < 0 ? -info.height : info.height;
    if (info.width <= 0 || rows == 0 || info.width > max_side || rows > max_side || info.width * rows > max_pixels)
        fail(messages::invalid_bitmap);
    static constexpr std::array<int, 8> bit_counts{1, 2, 4, 8, 16, 24, 32, 64};
    if (std::find(bit_counts.begin(), bit_counts.end(), info.bit_count) == bit_counts.end())
        fail(messages::invalid_bitmap);
    if (!compression_fits(info))
        fail(messages::invalid_bitmap);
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
        if (!contiguous(mask))
            fail(messages::invalid_bitmap);
    }
    return masks;
}

// An OS/2 1.x table may be shorter than the bit depth asks: it holds as many entries as fit
// before the pixel data, where the file header says that begins. Of a longer table than 8 bits
// can index, the entries past 256 are skipped unread: the pixel offset says where the data is.
void read_palette(Cursor& in, const InfoHeader& info, std::uint32_t pixels_at, BitmapHeader& header)
{
    const bool core = info.size == core_header::size;
    std::size_t count = std::min<std::size_t>(info.colours_used, max_colours);
    if (count == 0 && info.bit_count <= 8)
        count = std::size_t{1} << info.bit_count;
    const std::size_t entry = core ? 3 : 4;
    if (core && pixels_at > in.position())
        count = std::min<std::size_t>(count, (pixels_at - in.position()) / entry);
    const std::uint8_t* p = in.take(count * entry);
    header.palette.fill(opaque);
    for (std::size_t i = 0; i < count; ++i, p += entry)
        header.palette[i] = bgr_pixel(p);
}

std::uint64_t data_size(const BitmapHeader& header)
{
    const auto width = static_cast<std::uint64_t>(header.width);
    const auto height = static_cast<std::uint64_t>(header.height);
    // The costliest sensible RLE stream spends four bytes a pixel (a delta move each) and
    // one end of line a row; a longer one only repeats moves that draw nothing.
    if (header.run_length_encoded())
        return 4 * (width + 1) * height + 2;
    // A sensible Huffman stream spends less than a byte a pixel and a few an end of line
    // with its fill; a longer one only repeats codes that draw nothing.
    if (header.compression == os2_huffman)
        return (2 * width + 4) * height;
    return header.row_stride() * height;
}

} // namespace

BitmapHeader read_bitmap_header(std::span<const std::uint8_t> file)
{
    Cursor in(file);
    const std::uint8_t* head = in.take(file_header::size);
    if (read(head, file_header::bfType) != file_header::signature)
        fail(messages::invalid_bitmap);
    const std::uint32_t pixels_at = read(head, file_header::bfOffBits);
    // A file that ends inside its information header gives "Stream-Lesefehler", like one
    // that ends inside the file header or the colour table: it is cut off, not malformed.
    const InfoHeader info = read_info_header(in);
    check_picture(info);

    BitmapHeader header;
    header.file_size = read(head, file_header::bfSize);
    header.info_size = info.size;
    header.width = info.width;
    header.height = info.height < 0 ? -info.height : info.height;
    header.bottom_up = info.height > 0;
    header.bit_count = info.bit_count;
    header.compression = info.compression;
    header.image_size = info.image_size;
    header.pixels_per_metre = info.pixels_per_metre;
    header.masks = read_masks(in, info);
    read_palette(in, info, pixels_at, header);
    // An offset of 0 or one into the headers is a writer's slip: the pixels follow the table.
    header.data_offset = std::max<std::uint64_t>(pixels_at, in.position());
    header.data_size = data_size(header);
    return header;
}

} // namespace core
