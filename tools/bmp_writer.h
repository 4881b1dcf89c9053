#pragma once

#include "canvas.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pictures {

// The canvas as a Windows bitmap file: 24 bits per pixel, BITMAPINFOHEADER, rows bottom-up.
std::vector<std::uint8_t> encode_bmp(const Canvas& canvas);

// Throws std::runtime_error naming the file when it cannot be written.
void write_bmp(const std::filesystem::path& path, const Canvas& canvas);

} // namespace pictures
