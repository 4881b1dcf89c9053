// The start's yardstick: a bare Emscripten page that fetches the same pictures into its file
// system as the program's page does (src/app/web/pictures.js) and draws the start picture, read
// with the core's reader, on a canvas; no windows, no controls.
#include "core/bitmap.h"
#include "core/rules.h"

#include <emscripten/val.h>

#include <cstdint>
#include <vector>

int main()
{
    using emscripten::val;
    const core::Bitmap bitmap = core::read_bitmap_file(core::start_picture);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(bitmap.pixels.size() * 4);
    for (const std::uint32_t pixel : bitmap.pixels)
        bytes.insert(bytes.end(), {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel), 0xff});
    val document = val::global("document");
    val canvas = document.call<val>("createElement", val("canvas"));
    canvas.set("id", val("Image1"));
    canvas.set("width", bitmap.width);
    canvas.set("height", bitmap.height);
    document["body"].call<void>("append", canvas);
    val copy = val::global("Uint8ClampedArray").new_(val(emscripten::typed_memory_view(bytes.size(), bytes.data())));
    val image = val::global("ImageData").new_(copy, bitmap.width, bitmap.height);
    canvas.call<val>("getContext", val("2d")).call<void>("putImageData", image, 0, 0);
}
