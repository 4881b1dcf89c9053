#pragma once

#include <string>
#include <string_view>

// Every text of the core that the user reads, in the program's language. None ends in ".":
// the error box adds that.
namespace core::messages {

// A file that is no picture the reader can decode: no "BM" at its start, a number of colour
// planes other than 1, or headers or pixel data that describe no picture.
inline constexpr const char* invalid_bitmap = "Bitmap ist ungültig";

// A file that ends inside its file header, its information header or its colour table.
inline constexpr const char* stream_read_error = "Stream-Lesefehler";

// A file that cannot be opened or read: its absolute path and the system's reason for it, whose
// trailing blanks, line breaks and full stops are cut (Windows ends its texts with ".\r\n").
inline std::string cannot_open(const std::string& path, std::string reason)
{
    while (!reason.empty() && std::string_view(" \t\r\n.").find(reason.back()) != std::string_view::npos)
        reason.pop_back();
    return "Datei " + path + " kann nicht geöffnet werden. " + reason;
}

} // namespace core::messages
