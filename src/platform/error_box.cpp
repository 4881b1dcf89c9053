// The error box's registry, the same for every backend: the box that is in place, which tests
// replace, shown with the text's final "." and with what the backend does around it.
#include "platform/error_box.h"

#include "core/titles.h"
#include "platform/backend.h"

#include <utility>

namespace platform {

namespace {

ErrorBox& current_box()
{
    static ErrorBox box = backend::show_native_error_box;
    return box;
}

} // namespace

void show_error(const std::string& message)
{
    const std::string text = core::error_box_text(message);
    backend::around_error_box([&] { current_box()(text); });
}

ErrorBox replace_error_box(ErrorBox box)
{
    return std::exchange(current_box(), std::move(box));
}

} // namespace platform
