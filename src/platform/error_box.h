#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace platform {

// Shows a failure's message in the error box: stop icon, one OK, captioned with the
// application's title, every window of the program disabled until OK; then the window that was
// active is active again, with the focus on its control. The text gets its final "." here
// (core::error_box_text).
void show_error(const std::string& message);

// Tests replace the box so that nothing blocks; returns the box that was in place. The box is
// given the text as shown, its final "." included.
using ErrorBox = std::function<void(const std::string& text)>;
ErrorBox replace_error_box(ErrorBox box);

// Runs one delivery of an event: a failure is shown and the rest of the handler skipped.
template <class Handler>
void guarded(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& failure) {
        show_error(failure.what());
    }
}

} // namespace platform
