#pragma once

#include <QByteArray>
#include <QImage>

namespace bench {

// The picture with at most `colours` colours, as Qt writes it: 8 bits a pixel, or 4 bits
// when 16 colours or fewer are asked. The colours kept are the ones most used.
QByteArray as_indexed_bmp(const QImage& picture, int colours);

// The picture run-length encoded with 8 bits a pixel; Qt writes no compressed bitmaps.
QByteArray as_rle8_bmp(const QImage& picture);

// The bits per pixel that a bitmap file's header gives.
int bits_per_pixel(const QByteArray& file);

// The file's pixel data: everything from the offset its header gives.
QByteArray pixel_data(const QByteArray& file);

} // namespace bench
