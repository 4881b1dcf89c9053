#include "bitmap_files.h"
#include "core_test.h"

#include "core/bitmap.h"
#include "core/messages.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace bitmap_files;

namespace {

std::string cannot_open(const std::filesystem::path& path, int error)
{
    return "Datei " + path.string() + " kann nicht geöffnet werden. " + std::strerror(error);
}

// Makes bilder/x.bmp the kind of thing named; a socket stays bound while the returned
// descriptor is open.
int make(const std::string& kind)
{
    const char* const path = "bilder/x.bmp";
    if (kind == "directory")
        std::filesystem::create_directory(path);
    else if (kind == "fifo")
        REQUIRE(::mkfifo(path, 0600) == 0);
    else if (kind.starts_with('/'))
        REQUIRE(::symlink(kind.c_str(), path) == 0);
    else if (kind == "dangling")
        REQUIRE(::symlink("nirgends.bmp", path) == 0);
    else if (kind == "loop")
        REQUIRE(::symlink("x.bmp", path) == 0);
    if (kind != "socket")
        return -1;
    const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    REQUIRE(::bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    return socket_fd;
}

} // namespace

// Only regular files are read; anything else gets the open error at once, without waiting
// for a FIFO's writer or reading a device without end.
TEST_CASE("reports files that cannot be opened with the system's reason")
{
    const std::pair<const char*, int> rows[] = {
        {"missing", ENOENT},  {"directory", EISDIR}, {"fifo", ENXIO},      {"/dev/null", ENXIO},
        {"/dev/zero", ENXIO}, {"socket", ENXIO},     {"dangling", ENOENT}, {"loop", ELOOP},
    };
    // Not a structured binding: clang 14 cannot capture one in the lambda that INFO makes.
    for (const auto& row : rows) {
        const char* const kind = row.first;
        const int error = row.second;
        INFO(kind);
        const ScratchFolder folder;
        std::filesystem::create_directory("bilder");
        const int socket_fd = make(kind);
        const std::string message = failure_of([] { core::read_bitmap_file(".\\bilder\\x.bmp"); });
        if (socket_fd >= 0)
            ::close(socket_fd);
        CHECK(message == cannot_open(std::filesystem::current_path() / "bilder/x.bmp", error));
    }
}

// The process started in the test's working directory; a folder entered and removed since
// leaves the system no path to tell.
TEST_CASE("names the start folder once the working directory is removed")
{
    const std::filesystem::path start_folder = std::filesystem::current_path();
    std::string message;
    {
        const ScratchFolder removed;
        std::filesystem::remove_all(removed.path());
        message = failure_of([] { core::read_bitmap_file(".\\bilder\\fzb_03_blau.bmp"); });
    }
    CHECK(message == cannot_open(start_folder / "bilder/fzb_03_blau.bmp", ENOENT));
}

// A file that another program rewrites while it is read: each read ends with a picture of
// the size its headers give, or with one of the reader's messages, and never hangs.
TEST_CASE("survives a file that changes while it is read")
{
    const ScratchFolder folder;
    const Bytes bytes = core::write_bitmap(mixed_24(400, 200));
    write_file("bild.bmp", bytes);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        const int fd = ::open("bild.bmp", O_WRONLY);
        for (std::size_t size = 0; !done; size = (size + 7919) % (bytes.size() + 20000)) {
            if (::ftruncate(fd, static_cast<off_t>(size)) != 0
                || ::pwrite(fd, bytes.data(), std::min(size, bytes.size()), 0) < 0)
                break;
        }
        ::close(fd);
    });
    int wrong = 0;
    for (int i = 0; i < 300; ++i) {
        try {
            const core::Bitmap bitmap = core::read_bitmap_file("bild.bmp");
            wrong += !(
                bitmap.empty()
                || (bitmap.width == 400 && bitmap.height == 200 && bitmap.pixels.size() == std::size_t{400} * 200));
        } catch (const core::Failure& failure) {
            const std::string message = failure.what();
            wrong += message != core::messages::invalid_bitmap && message != core::messages::stream_read_error;
        }
    }
    done = true;
    writer.join();
    CHECK(wrong == 0);
}

// The pixel data lies 3 GB into a sparse file of 6 GB: only the header and the few bytes
// the picture needs are read, so reading the whole file would exhaust memory.
TEST_CASE("reads only what the picture needs")
{
    const ScratchFolder folder;
    constexpr std::uint32_t pixels_at = 3'000'000'000u;
    core::BitmapFile f = two_by_two();
    const Bytes pixels = f.pixels;
    f.pixels.clear();
    f.pixel_offset = pixels_at;
    {
        std::ofstream file("gross.bmp", std::ios::binary);
        const Bytes head = core::write_bitmap(f);
        file.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
        file.seekp(pixels_at);
        file.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        REQUIRE(file);
    }
    std::filesystem::resize_file("gross.bmp", std::uintmax_t{6} << 30);

    const core::Bitmap bitmap = core::read_bitmap_file("gross.bmp");
    CHECK(bitmap.pixels == Pixels{0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504});
}
