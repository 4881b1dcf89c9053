#include "platform/web/picture_view.h"

#include "core/bitmap.h"
#include "platform/web/native.h"

#include <emscripten/val.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::web {

namespace {

// The decoded pixels, 0xAARRGGBB, as the canvas's RGBA bytes; opaque where the file has no alpha.
val image_data(const core::Bitmap& bitmap)
{
    std::vector<std::uint8_t> bytes(bitmap.pixels.size() * 4);
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
        const std::uint32_t pixel = bitmap.pixels[i];
        bytes[4 * i] = std::uint8_t(pixel >> 16);
        bytes[4 * i + 1] = std::uint8_t(pixel >> 8);
        bytes[4 * i + 2] = std::uint8_t(pixel);
        bytes[4 * i + 3] = bitmap.has_alpha ? std::uint8_t(pixel >> 24) : 0xff;
    }
    // Copied out of the program's memory, which may move when it grows.
    val copy = val::global("Uint8ClampedArray").new_(val(emscripten::typed_memory_view(bytes.size(), bytes.data())));
    return val::global("ImageData").new_(copy, bitmap.width, bitmap.height);
}

val canvas_of(const core::Bitmap& bitmap)
{
    val canvas = document().call<val>("createElement", val("canvas"));
    canvas.set("width", bitmap.width);
    canvas.set("height", bitmap.height);
    canvas.call<val>("getContext", val("2d")).call<void>("putImageData", image_data(bitmap), 0, 0);
    return canvas;
}

// Device pixels per CSS pixel where the view stands: the screen's ratio times the page's zoom.
double device_ratio(val view)
{
    const val zoom = view["currentCSSZoom"];
    return val::global("devicePixelRatio").as<double>() * (zoom.isUndefined() ? 1.0 : zoom.as<double>());
}

// The canvas holds the view's device pixels, so the browser shows it without scaling it again;
// the picture is scaled into it once: sharp blocks at a whole ratio, smoothed at any other.
void draw(const Control::Native& view)
{
    val canvas = view.element;
    const double ratio = device_ratio(canvas);
    const val parse = val::global("parseInt");
    const int width = parse(canvas["style"]["width"]).as<int>();
    const int height = parse(canvas["style"]["height"]).as<int>();
    canvas.set("width", int(std::lround(width * ratio)));
    canvas.set("height", int(std::lround(height * ratio)));
    if (view.picture.isNull())
        return;
    val context = canvas.call<val>("getContext", val("2d"));
    context.set("imageSmoothingEnabled", ratio != std::round(ratio));
    const int picture_width = view.picture["width"].as<int>();
    const int picture_height = view.picture["height"].as<int>();
    // Integer division rounds toward zero: an odd leftover pixel falls to the right or bottom.
    const int left = (width - picture_width) / 2;
    const int top = (height - picture_height) / 2;
    context.call<void>("drawImage", view.picture, left * ratio, top * ratio, picture_width * ratio,
                       picture_height * ratio);
}

} // namespace

// Drawn anew whenever the view's size in device pixels may have changed: when its window is shown,
// the page zoomed or moved to a screen of another ratio.
void prepare_picture(Control::Native& view)
{
    val observer = val::global("ResizeObserver").new_(callback([&view](val) { draw(view); }));
    observer.call<void>("observe", view.element);
    listen(val::global("window"), "resize", [&view](val) { draw(view); });
}

void load_picture(Control::Native& view, const std::string& path)
{
    const core::Bitmap bitmap = core::read_bitmap_file(path);
    view.picture = bitmap.empty() ? val::null() : canvas_of(bitmap);
    draw(view);
}

} // namespace platform::web
