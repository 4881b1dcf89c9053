// Writes the program's icon resource, "MAINICON", from the window icon's picture: one 32 × 32
// image in 16 colours (the standard palette of 16-colour Windows), with an empty AND mask, so
// that no pixel is transparent.
#include "icon_picture.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using icon_picture::palette;
using icon_picture::size;

class Bytes {
public:
    void u8(std::uint32_t value) { data.push_back(char(value & 0xff)); }
    void u16(std::uint32_t value)
    {
        u8(value);
        u8(value >> 8);
    }
    void u32(std::uint32_t value)
    {
        u16(value);
        u16(value >> 16);
    }
    std::string data;
};

std::string icon_file(const std::vector<int>& pixels)
{
    constexpr std::uint32_t header = 40, colours = 16 * 4, xor_rows = size * size / 2, and_rows = size * size / 8;
    Bytes ico;
    ico.u16(0); // reserved
    ico.u16(1); // an icon
    ico.u16(1); // one image
    ico.u8(size);
    ico.u8(size);
    ico.u8(16); // colours
    ico.u8(0);
    ico.u16(1); // planes
    ico.u16(4); // bits a pixel
    ico.u32(header + colours + xor_rows + and_rows);
    ico.u32(6 + 16); // where the image starts
    // The image: a bitmap of twice the height, the colours above the AND mask.
    ico.u32(header);
    ico.u32(size);
    ico.u32(size * 2);
    ico.u16(1);
    ico.u16(4);
    ico.u32(0); // BI_RGB
    ico.u32(xor_rows + and_rows);
    ico.u32(0);
    ico.u32(0);
    ico.u32(16);
    ico.u32(0);
    for (std::uint32_t rgb : palette) {
        ico.u8(rgb);
        ico.u8(rgb >> 8);
        ico.u8(rgb >> 16);
        ico.u8(0);
    }
    for (int row = size - 1; row >= 0; --row) // from the bottom up
        for (int column = 0; column < size; column += 2)
            ico.u8(std::uint32_t(pixels[std::size_t(row * size + column)] << 4
                                 | pixels[std::size_t(row * size + column + 1)]));
    for (std::uint32_t byte = 0; byte < and_rows; ++byte)
        ico.u8(0);
    return ico.data;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ico OUTPUT.ico\n");
        return 2;
    }
    const std::vector<int> pixels = icon_picture::indexed_picture();
    if (pixels.empty()) {
        std::fprintf(stderr, "make_ico: the icon is not 32 x 32 in the 16-colour palette\n");
        return 1;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << icon_file(pixels);
    if (!file.flush()) {
        std::fprintf(stderr, "make_ico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
