// Writes one file per bitmap variant the reader knows into the directory given, the fuzz
// target's seeds.

#include "bitmap_fixtures.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_bitmap_corpus <output directory>\n";
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::error_code failed;
    std::filesystem::create_directories(directory, failed);
    if (failed) {
        std::cerr << "make_bitmap_corpus: cannot create " << directory.string() << ": " << failed.message() << '\n';
        return 1;
    }
    for (const fixtures::Variant& variant : fixtures::variants()) {
        std::string name;
        for (char c : variant.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        const std::filesystem::path path = directory / (name + ".bmp");
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(variant.bytes.data()),
                   static_cast<std::streamsize>(variant.bytes.size()));
        file.close();
        if (!file) {
            std::cerr << "make_bitmap_corpus: cannot write " << path.string() << '\n';
            return 1;
        }
    }
    return 0;
}
