#include "platform/bgr_rows.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {
namespace {

#if defined(__x86_64__)
// Sixteen pixels from three 16-byte loads: each twelve bytes are shuffled out to four
// pixels. No byte past the sixteen pixels is read.
__attribute__((target("ssse3")))
void bgr_row_ssse3(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(opaque));
    std::int64_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const auto* p = reinterpret_cast<const __m128i*>(src + 3 * x);
        const __m128i a = _mm_loadu_si128(p);
        const __m128i b = _mm_loadu_si128(p + 1);
        const __m128i c = _mm_loadu_si128(p + 2);
        const __m128i quads[] = {a, _mm_alignr_epi8(b, a, 12), _mm_alignr_epi8(c, b, 8),
                                 _mm_srli_si128(c, 4)};
        for (int k = 0; k < 4; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x) + k,
                             _mm_or_si128(_mm_shuffle_epi8(quads[k], spread), alpha));
    }
    bgr_row(src + 3 * x, dst + x, width - x);
}

// Eight pixels from 24 bytes: each half of the register shuffles twelve of them, the upper
// half from a load eight bytes on, so that no byte past the 24 is read. Rows go in steps of
// 32 pixels and leave up to 31 to the SSSE3 conversion, which thus runs on these processors too.
__attribute__((target("avx2")))
void bgr_row_avx2(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width)
{
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                            4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(opaque));
    std::int64_t x = 0;
    for (; x + 32 <= width; x += 32) {
        for (std::int64_t k = x; k < x + 32; k += 8) {
            const std::uint8_t* p = src + 3 * k;
            const __m256i bytes = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), 1);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + k),
                                _mm256_or_si256(_mm256_shuffle_epi8(bytes, spread), alpha));
        }
    }
    // GCC leaves the upper halves set before a tail call; the SSE code after it would then
    // run several times slower, here and in whatever comes next.
    _mm256_zeroupper();
    bgr_row_ssse3(src + 3 * x, dst + x, width - x);
}
#endif

} // namespace

void bgr_row(const std::uint8_t* src, std::uint32_t* dst, std::int64_t width)
{
    for (std::int64_t x = 0; x < width; ++x, src += 3)
        dst[x] = bgr_pixel(src);
}

std::span<const BgrConverter> bgr_converters()
{
#if defined(__x86_64__)
    static const std::array<BgrConverter, 3> converters{{
        {"portable", bgr_row, true},
        {"ssse3", bgr_row_ssse3, __builtin_cpu_supports("ssse3") != 0},
        {"avx2", bgr_row_avx2, __builtin_cpu_supports("avx2") != 0},
    }};
#else
    static const std::array<BgrConverter, 1> converters{{{"portable", bgr_row, true}}};
#endif
    return converters;
}

BgrRow bgr_row_here()
{
    // The widest one that runs: the list goes from narrow to wide.
    BgrRow widest = bgr_row;
    for (const BgrConverter& converter : bgr_converters()) {
        if (converter.runs_here)
            widest = converter.convert;
    }
    return widest;
}

} // namespace platform
