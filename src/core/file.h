#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace core {

// A regular file opened for reading only, binary, by a UTF-8 path; a relative path is taken from
// the working directory. The program's paths are fixed relative ones written with "\" between
// folders (".\bilder\fzb_00_blau.bmp"); where the system separates with "/", "\" means "/".
// Others may read the file at the same time, but one held open for writing cannot be opened.
// Every failure to open or read it is a Failure "Datei <absolute path> kann nicht geöffnet
// werden. <the system's reason>". Anything but a regular file is turned away at once, without
// waiting for a writer or reading a device without end.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to count bytes from offset, fewer where the file ends, never more than it had
    // when it was opened.
    std::vector<std::uint8_t> read(std::uint64_t offset, std::uint64_t count) const;

private:
    // Reads into bytes from offset: how many it read, 0 at the end of the file.
    std::size_t read_some(std::uint64_t offset, std::span<std::uint8_t> bytes) const;

    std::string path_;
    std::intptr_t handle_; // the system's: a file descriptor, or a Windows HANDLE
    std::uint64_t size_ = 0;
};

} // namespace core
