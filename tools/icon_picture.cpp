#include "icon_picture.h"

#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "mainicon.xpm"

namespace icon_picture {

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

} // namespace icon_picture
