#include "core/file.h"

#include <algorithm>

namespace core {

std::vector<std::uint8_t> InputFile::read(std::uint64_t offset, std::uint64_t count) const
{
    const std::size_t wanted = offset < size_ ? std::min(count, size_ - offset) : 0;
    std::vector<std::uint8_t> bytes(wanted);
    std::size_t done = 0;
    while (done < wanted) {
        const std::size_t got = read_some(offset + done, std::span(bytes).subspan(done));
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

} // namespace core
