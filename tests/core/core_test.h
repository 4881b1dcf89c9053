#pragma once

// What the core's tests share: plain C++, for Linux and for Windows alike.

#include "core/bitmap.h"
#include "core/failure.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using Pixels = core::Bitmap::Pixels;

// Pixels in a failed comparison, in hexadecimal.
template <>
struct doctest::StringMaker<Pixels> {
    static doctest::String convert(const Pixels& pixels)
    {
        std::ostringstream text;
        text << std::hex << '{';
        for (std::size_t i = 0; i < pixels.size(); ++i)
            text << (i ? ", " : "") << pixels[i];
        text << '}';
        return text.str().c_str();
    }
};

// The message of the failure that action throws; empty where it throws none.
template <typename Action>
std::string failure_of(Action action)
{
    try {
        action();
    } catch (const core::Failure& failure) {
        return failure.what();
    }
    return {};
}

// A folder of the test's own under the system's temporary folder, the working directory while
// it lives; the old working directory comes back at the end, and the folder goes.
class ScratchFolder {
public:
    ScratchFolder()
        : previous_(std::filesystem::current_path())
        , path_(made())
    {
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    static std::filesystem::path made()
    {
        std::random_device random;
        for (;;) {
            std::filesystem::path path
                = std::filesystem::temp_directory_path() / ("mirabund-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(path))
                return path;
        }
    }

    std::filesystem::path previous_;
    std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    REQUIRE(file);
}

// The UTF-8 text of a path, as the core's messages give it.
inline std::string utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}
