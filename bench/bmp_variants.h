#pragma once

#include "core/bitmap_header.h"

#include <QByteArray>
#include <QImage>

namespace bench {

// The picture with at most `colours` colours, as Qt writes it: 8 bits a pixel, or 4 bits
// when 16 colours or fewer are asked. The colours kept are the ones most used.
QByteArray as_indexed_bmp(const QImage& picture, int colours);

// The picture run-length encoded with 8 bits a pixel; Qt writes no compressed bitmaps.
QByteArray as_rle8_bmp(const QImage& picture);

// The headers of a bitmap file, as our reader takes them.
core::BitmapHeader header_of(const QByteArray& file);

} // namespace bench
