#include "core/titles.h"

namespace core {

namespace {

// ASCII and Latin-1 capitals; a name beyond them keeps its case.
void to_lower(std::string& text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        auto& c = reinterpret_cast<unsigned char&>(text[i]);
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        else if (c == 0xC3 && i + 1 < text.size()) {
            auto& next = reinterpret_cast<unsigned char&>(text[i + 1]);
            // U+00C0 to U+00DE, but U+00D7 (the multiplication sign).
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                next += 0x20;
            ++i;
        }
    }
}

std::size_t first_character_length(unsigned char lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    return lead < 0xF0 ? 3 : 4;
}

} // namespace

std::string application_title(std::string_view file_name)
{
    std::string name(file_name.substr(0, file_name.find('.')));
    if (!name.empty())
        to_lower(name, first_character_length(static_cast<unsigned char>(name.front())));
    return name;
}

std::string error_box_text(std::string_view message)
{
    std::string text(message);
    // UTF-8's lead and follow bytes are all above ".".
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace core
