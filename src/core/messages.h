#pragma once

#include <string>

// Every text of the core that the user reads, in the program's language. None ends in ".":
// the error box adds that.
namespace core::messages {

// A file that is no picture the reader can decode: no "BM" at its start, a number of colour
// planes other than 1, or headers or pixel data that describe no picture.
inline constexpr const char* invalid_bitmap = "Bitmap ist ungültig";

// A file that ends inside its file header, its information header or its colour table.
inline constexpr const char* stream_read_error = "Stream-Lesefehler";

// A file that cannot be opened or read: its absolute path and the system's reason for it.
inline std::string cannot_open(const std::string& path, const std::string& reason)
{
    return "Datei " + path + " kann nicht geöffnet werden. " + reason;
}

} // namespace core::messages
