#include "core/failure.h"
#include "core/file.h"
#include "core/messages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace {

// The folder the program started in, read before main. The program never changes its working
// directory, so this is the working directory for as long as it exists.
const std::filesystem::path start_folder = [] {
    std::error_code failed;
    return std::filesystem::current_path(failed);
}();

std::string system_path(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

Failure cannot_open(const std::string& path, int error)
{
    // Once the working directory is removed, the system no longer tells its path; the message
    // names the file in the folder the program started in instead.
    std::error_code failed;
    std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    if (failed && !start_folder.empty()) {
        absolute = start_folder / path;
        failed.clear();
    }
    const std::string shown = failed ? path : absolute.lexically_normal().string();
    return Failure(messages::cannot_open(shown, std::strerror(error)));
}

// Opening does not wait for a FIFO's writer; a FIFO, a device or a socket, which could block or
// never end, is turned away with ENXIO.
int open_regular(const std::string& path, std::uint64_t& size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw cannot_open(path, errno);
    struct stat status { };
    const int error = ::fstat(fd, &status) != 0 ? errno
        : S_ISDIR(status.st_mode)               ? EISDIR
        : !S_ISREG(status.st_mode)              ? ENXIO
                                                : 0;
    if (error) {
        ::close(fd);
        throw cannot_open(path, error);
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return fd;
}

} // namespace

InputFile::InputFile(const std::string& path)
    : path_(system_path(path))
{
    handle_ = open_regular(path_, size_);
}

InputFile::~InputFile()
{
    ::close(static_cast<int>(handle_));
}

std::size_t InputFile::read_some(std::uint64_t offset, std::span<std::uint8_t> bytes) const
{
    for (;;) {
        const ssize_t got = ::pread(static_cast<int>(handle_), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw cannot_open(path_, errno);
    }
}

} // namespace core
