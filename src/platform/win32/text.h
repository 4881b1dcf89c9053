#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The windows speak UTF-8, the Windows API UTF-16: every text crosses here, once.
namespace platform::win32 {

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

std::wstring window_text(HWND window);

// A multi-line field's lines end in "\r\n"; the windows' texts in "\n".
std::wstring with_crlf(std::wstring_view text);
std::wstring without_cr(std::wstring_view text);

} // namespace platform::win32
