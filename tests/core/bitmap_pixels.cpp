// Decodes a bitmap file with the program's own reader and writes its pixels to stdout as a PAM
// picture, RGB_ALPHA with 8 bits a channel, for tests that compare them with another program's;
// a file that the reader refuses gives its message on stderr and exit code 1.
//
//     bitmap_pixels FILE
#include "core/bitmap.h"
#include "core/failure.h"

#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: bitmap_pixels FILE\n", stderr);
        return 2;
    }
    try {
        const core::Bitmap bitmap = core::read_bitmap_file(argv[1]);
        std::printf("P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", bitmap.width,
                    bitmap.height);
        std::vector<std::uint8_t> rgba;
        rgba.reserve(bitmap.pixels.size() * 4);
        for (const std::uint32_t pixel : bitmap.pixels) {
            for (const int shift : {16, 8, 0, 24})
                rgba.push_back(std::uint8_t(pixel >> shift));
        }
        std::fwrite(rgba.data(), 1, rgba.size(), stdout);
    } catch (const core::Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
