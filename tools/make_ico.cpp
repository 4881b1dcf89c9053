// Writes the program's icon resource, "MAINICON", from the window icon's picture: one 32 × 32
// image in 16 colours (the standard palette of 16-colour Windows), with an empty AND mask, so
// that no pixel is transparent.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mainicon.xpm"

namespace {

constexpr int size = 32;

// 0xRRGGBB, in the order of the 16-colour palette.
constexpr std::array<std::uint32_t, 16> palette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
    0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff,
};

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

// The picture as indices into the palette, rows from the top; empty when the picture is not
// 32 × 32 or uses a colour outside the palette.
std::vector<int> indexed_picture()
{
    int width = 0, height = 0, colours = 0, per_pixel = 0;
    std::istringstream(mainicon_xpm[0]) >> width >> height >> colours >> per_pixel;
    if (width != size || height != size || per_pixel != 1)
        return {};
    std::map<char, int> index_of;
    for (int colour = 0; colour < colours; ++colour) {
        const char* line = mainicon_xpm[1 + colour];
        const char* hash = std::strchr(line, '#');
        if (!hash)
            return {};
        const std::uint32_t rgb = std::uint32_t(std::stoul(hash + 1, nullptr, 16));
        int found = -1;
        for (int entry = 0; entry < int(palette.size()); ++entry)
            if (palette[std::size_t(entry)] == rgb)
                found = entry;
        if (found < 0)
            return {};
        index_of[line[0]] = found;
    }
    std::vector<int> pixels;
    for (int row = 0; row < size; ++row) {
        const char* line = mainicon_xpm[1 + colours + row];
        for (int column = 0; column < size; ++column) {
            const auto entry = index_of.find(line[column]);
            if (entry == index_of.end())
                return {};
            pixels.push_back(entry->second);
        }
    }
    return pixels;
}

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
    const std::vector<int> pixels = indexed_picture();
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
