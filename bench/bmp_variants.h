#pragma once

#include "core/bitmap_header.h"

#include <QByteArray>
#include <QImage>

namespace bench {

// The picture with at most `colours` colours (the ones most used), its indices stored with
// `bits` bits each, or run-length encoded with bi_rle8 (8 bits) or bi_rle4 (4 bits).
QByteArray as_indexed_bmp(const QImage& picture, int colours, int bits, std::uint32_t compression = core::bi_rgb);

// The picture with 16 or 32 bits a pixel; masks as in the file, none for bi_rgb.
QByteArray as_whole_pixel_bmp(const QImage& picture, int bits, std::uint32_t compression,
                              std::vector<std::uint32_t> masks = {});

// The headers of a bitmap file, as our reader takes them.
core::BitmapHeader header_of(const QByteArray& file);

} // namespace bench
