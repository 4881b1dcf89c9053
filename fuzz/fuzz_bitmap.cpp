#include "platform/bitmap.h"
#include "platform/failure.h"

#include <cstddef>
#include <cstdint>

// Every input must either decode or fail with our message; sanitizers catch the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        platform::decode_bitmap({data, size});
    } catch (const platform::Failure&) {
    }
    return 0;
}
