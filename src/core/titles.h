#pragma once

#include <string>
#include <string_view>

// The rules for what the platform shows around the windows, plain text in and out (UTF-8).
namespace core {

// The application's title, from the program file's name without its folder: cut before its first
// ".", every character after the first in lower case ("MIRABUND.EXE" gives "Mirabund").
std::string application_title(std::string_view file_name);

// The error box's text: a message ending in a letter, a digit or anything else coded above "."
// gets a final "."; one ending in ".", "!", ")" or a blank keeps its end, an empty one stays empty.
std::string error_box_text(std::string_view message);

} // namespace core
