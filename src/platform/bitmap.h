#pragma once

#include <cstdint>
#include <limits>
#include <new>
#include <span>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Leaves the elements of a growing vector unset instead of zeroing them, for buffers that
// are written whole right after: clearing them first would cost one more pass over them.
// The buffer starts on a cache line, so that wide stores into rows of whole lines never
// straddle two of them (a picture's conversion runs about a quarter faster).
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };

    static constexpr std::align_val_t cache_line{64};

    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(::operator new(n * sizeof(T), cache_line));
    }

    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, cache_line); }

    template <class U, class... Args>
    void construct(U* place, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(place)) U;
        else
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// A decoded picture: rows from top to bottom, each pixel 0xAARRGGBB in one uint32_t,
// which is the memory layout that QImage::Format_RGB32 / Format_ARGB32 paints directly.
struct Bitmap {
    using Pixels = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;

    int width = 0;
    int height = 0;
    bool has_alpha = false;
    Pixels pixels;

    bool empty() const { return pixels.empty(); }
};

// Decodes the bytes of a Windows bitmap file. No bytes give an empty picture.
// Throws Failure with "Bitmap ist ungültig" or "Stream-Lesefehler". Pixel data shorter
// than the header announces still loads: the missing bytes read as zero (palette entry 0,
// or black). Indices past the end of a short palette are drawn opaque black.
Bitmap decode_bitmap(std::span<const std::uint8_t> file);

// Reads a bitmap file; a relative path is taken from the working directory. Only the
// headers and the pixel data the picture needs are read, however large the file.
// Throws Failure: "Datei <absolute path> kann nicht geöffnet werden. <reason>" or a decoding failure.
Bitmap read_bitmap_file(const std::string& path);

} // namespace platform
