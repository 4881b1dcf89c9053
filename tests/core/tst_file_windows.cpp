#include "bitmap_files.h"
#include "core_test.h"

#include "core/bitmap.h"
#include "core/file.h"

#include <filesystem>
#include <string>

#include <windows.h>

using namespace bitmap_files;

namespace {

// The system's text for error, as the reader's message ends: without ".\r\n".
std::string reason(DWORD error)
{
    wchar_t text[512];
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                    512, nullptr);
    while (length > 0
           && (text[length - 1] == L'.' || text[length - 1] == L' ' || text[length - 1] == L'\r'
               || text[length - 1] == L'\n'))
        --length;
    return utf8(std::filesystem::path(std::wstring(text, length)));
}

std::string cannot_open(const std::filesystem::path& path, DWORD error)
{
    return "Datei " + utf8(path) + " kann nicht geöffnet werden. " + reason(error);
}

} // namespace

// A working directory such as C:\Users\Schüler\Mirabund: the exercise's relative paths open
// from it, and so does the whole path given in UTF-8, which the ANSI functions would misread;
// the message names the folder in UTF-8.
TEST_CASE("opens pictures under a folder with umlauts")
{
    const ScratchFolder folder;
    const std::filesystem::path schueler = folder.path() / u8"Schüler" / u8"Bilder für Jörg";
    std::filesystem::create_directories(schueler / "bilder");
    std::filesystem::current_path(schueler);
    write_file(schueler / "bilder" / "bild.bmp", core::write_bitmap(two_by_two()));

    const Pixels pixels{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504};
    CHECK(core::read_bitmap_file(".\\bilder\\bild.bmp").pixels == pixels);
    CHECK(core::read_bitmap_file(utf8(schueler / "bilder" / "bild.bmp")).pixels == pixels);
    CHECK(failure_of([] { core::read_bitmap_file(".\\bilder\\fehlt.bmp"); })
          == cannot_open(schueler / "bilder" / "fehlt.bmp", ERROR_FILE_NOT_FOUND));
}

// Read in text mode, a file would end at its first 0x1A (Ctrl+Z) and the picture come out black.
TEST_CASE("reads a file holding 0x1A bytes whole")
{
    const ScratchFolder folder;
    core::BitmapFile f = two_by_two();
    f.pixels = {0x1A, 0x1A, 0x1A, 0x0D, 0x0A, 0x1A, 0, 0, 0x0A, 0x1A, 0x0D, 0x0D, 0x1A, 0x0A, 0, 0};
    write_file("bild.bmp", core::write_bitmap(f));
    CHECK(core::read_bitmap_file("bild.bmp").pixels == Pixels{0xFF0D1A0A, 0xFF0A1A0D, 0xFF1A1A1A, 0xFF1A0A0D});
}

TEST_CASE("reports files that cannot be opened with the system's reason")
{
    const ScratchFolder folder;
    std::filesystem::create_directories("bilder/ordner.bmp");
    write_file("bilder/offen.bmp", core::write_bitmap(two_by_two()));
    const std::filesystem::path bilder = std::filesystem::current_path() / "bilder";

    CHECK(failure_of([] { core::read_bitmap_file(".\\bilder\\fehlt.bmp"); })
          == cannot_open(bilder / "fehlt.bmp", ERROR_FILE_NOT_FOUND));
    CHECK(failure_of([] { core::read_bitmap_file(".\\fehlt\\bild.bmp"); })
          == cannot_open(std::filesystem::current_path() / "fehlt" / "bild.bmp", ERROR_PATH_NOT_FOUND));
    CHECK(failure_of([] { core::read_bitmap_file(".\\bilder\\ordner.bmp"); })
          == cannot_open(bilder / "ordner.bmp", ERROR_ACCESS_DENIED));

    SUBCASE("a file that another program reads can be read at the same time")
    {
        const HANDLE reading = ::CreateFileW((bilder / "offen.bmp").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        REQUIRE(reading != INVALID_HANDLE_VALUE);
        CHECK(core::read_bitmap_file(".\\bilder\\offen.bmp").width == 2);
        ::CloseHandle(reading);
    }
    SUBCASE("a file that another program holds open for writing cannot be opened")
    {
        const HANDLE writing
            = ::CreateFileW((bilder / "offen.bmp").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        REQUIRE(writing != INVALID_HANDLE_VALUE);
        CHECK(failure_of([] { core::read_bitmap_file(".\\bilder\\offen.bmp"); })
              == cannot_open(bilder / "offen.bmp", ERROR_SHARING_VIOLATION));
        ::CloseHandle(writing);
    }
}
