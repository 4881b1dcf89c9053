#include "core/failure.h"
#include "core/file.h"
#include "core/messages.h"

#include <algorithm>
#include <climits>

#include <windows.h>

namespace core {
namespace {

std::wstring wide(const std::string& text)
{
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

std::string utf8(const std::wstring& text)
{
    const int size
        = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr,
                          nullptr);
    return result;
}

// The path from the working directory, its ".\" resolved; the path as given where the system
// cannot form one.
std::wstring absolute(const std::wstring& path)
{
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring result(size, L'\0');
    const DWORD length = size ? ::GetFullPathNameW(path.c_str(), size, result.data(), nullptr) : 0;
    if (length == 0 || length >= size)
        return path;
    result.resize(length);
    return result;
}

// The system's text in the user's language; the number where the system has none.
std::string reason(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length
        = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0)
        return "Fehler " + std::to_string(error);
    const std::string result = utf8(std::wstring(text, length));
    ::LocalFree(text);
    return result;
}

Failure cannot_open(const std::wstring& path, DWORD error)
{
    return Failure(messages::cannot_open(utf8(absolute(path)), reason(error)));
}

// Shared for reading only: a file that another program holds open for writing cannot be opened.
// A device, a pipe or a console, which could block or never end, is turned away.
HANDLE open_regular(const std::wstring& path, std::uint64_t& size)
{
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw cannot_open(path, ::GetLastError());
    LARGE_INTEGER length{};
    const DWORD error = ::GetFileType(file) != FILE_TYPE_DISK ? ERROR_NOT_SUPPORTED
        : !::GetFileSizeEx(file, &length)                     ? ::GetLastError()
                                                              : ERROR_SUCCESS;
    if (error != ERROR_SUCCESS) {
        ::CloseHandle(file);
        throw cannot_open(path, error);
    }
    size = static_cast<std::uint64_t>(length.QuadPart);
    return file;
}

HANDLE native(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

InputFile::InputFile(const std::string& path)
    : path_(path)
{
    handle_ = reinterpret_cast<std::intptr_t>(open_regular(wide(path_), size_));
}

InputFile::~InputFile()
{
    ::CloseHandle(native(handle_));
}

std::size_t InputFile::read_some(std::uint64_t offset, std::span<std::uint8_t> bytes) const
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const auto count = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), INT_MAX));
    DWORD got = 0;
    if (::ReadFile(native(handle_), bytes.data(), count, &got, &at))
        return got;
    const DWORD error = ::GetLastError();
    if (error == ERROR_HANDLE_EOF)
        return 0;
    throw cannot_open(wide(path_), error);
}

} // namespace core
