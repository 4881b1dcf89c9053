#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace core {

// Decodes 1-bit rows stored with the modified Huffman codes of ITU-T T.4 (one-dimensional),
// as OS/2 bitmaps do: each row is runs of white and black pixels in turn, starting with
// white; the bits are taken from the high one of each byte on; an end-of-line code (eleven
// 0s and a 1, after any number of fill 0s) may come before each row. White is bit 0, so it
// is drawn in colours[0] and black in colours[1]. The first row is the bottom one of `out`,
// `width` × `height` pixels. Where the data ends, the rest of the pixels are left as they are.
// False for a code that is not valid or runs that overrun their row.
bool decode_huffman_rows(std::span<const std::uint8_t> data, std::int64_t width, std::int64_t height,
                         std::array<std::uint32_t, 2> colours, std::uint32_t* out);

} // namespace core
