#include "core/bitmap.h"
#include "core/bitmap_header.h"
#include "core/failure.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

namespace {

using Outcome = std::variant<core::Bitmap, std::string>;

template <typename Read>
Outcome outcome(Read read)
{
    try {
        return read();
    } catch (const core::Failure& failure) {
        return std::string(failure.what());
    }
}

bool same(const Outcome& a, const Outcome& b)
{
    if (a.index() != b.index())
        return false;
    if (const auto* message = std::get_if<std::string>(&a))
        return *message == std::get<std::string>(b);
    const auto& x = std::get<core::Bitmap>(a);
    const auto& y = std::get<core::Bitmap>(b);
    return x.width == y.width && x.height == y.height && x.has_alpha == y.has_alpha && x.pixels == y.pixels;
}

// The input as a file, in memory: the file reader takes its own path through the bytes
// (the headers first, then the pixel data they announce), which must come to the same picture.
const std::string& file_holding(const std::uint8_t* data, std::size_t size)
{
    static const int fd = memfd_create("fuzz_bitmap", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || (size && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
        std::abort();
    return path;
}

// Whether the header announces a picture of more than a million pixels that the reader would
// take. Those only repeat the same rows and take a second or more each in this build, which
// would leave the fuzzer little time for the rest; tst_bitmap decodes the largest one.
bool huge(const std::uint8_t* data, std::size_t size)
{
    try {
        const core::BitmapHeader header = core::read_bitmap_header({data, size});
        return header.width * header.height > (1 << 20);
    } catch (const core::Failure&) {
        return false;
    }
}

} // namespace

// Every input must either decode or fail with our message, read from memory and from a file
// alike; sanitizers catch the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (huge(data, size))
        return 0;
    const Outcome in_memory = outcome([&] { return core::decode_bitmap({data, size}); });
    const std::string& path = file_holding(data, size);
    const Outcome from_file = outcome([&] { return core::read_bitmap_file(path); });
    if (!same(in_memory, from_file))
        std::abort();
    return 0;
}
