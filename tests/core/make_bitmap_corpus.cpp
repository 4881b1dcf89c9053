#include "bitmap_fixtures.h"

#include <cctype>
#include <fstream>
#include <iostream>

// Writes one seed file per format variant into the directory given.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_bitmap_corpus <directory>\n";
        return 2;
    }
    for (const fixtures::Variant& variant : fixtures::variants()) {
        std::string name;
        for (char c : variant.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        std::ofstream(std::string(argv[1]) + "/" + name + ".bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(variant.bytes.data()),
                   static_cast<std::streamsize>(variant.bytes.size()));
    }
    return 0;
}
