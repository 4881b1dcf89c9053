#pragma once

#include "driver.h"
#include "driver_win32.h"
#include "platform/controls.h"
#include "platform/win32/native.h"
#include "platform/window.h"

#include <windows.h>

#include <functional>

// Real input through the system's input queue, and the program's own handling of it.
namespace win32_test {

// Takes and dispatches messages as the program's event loop does, until `done` holds or the
// time (two seconds unless told) has passed; returns whether it holds.
inline bool pump_until(const std::function<bool()>& done, int milliseconds = 2000)
{
    return driver::wait_until(done, milliseconds);
}

inline HWND window_of(const platform::Form& form)
{
    return form.native().window();
}

inline HWND window_of(const platform::Control& control)
{
    return control.native().hwnd;
}

inline bool shown_and_active(platform::Form& form)
{
    form.show_in_front();
    return pump_until([&] { return GetActiveWindow() == window_of(form); });
}

// A key, with a modifier held (VK_CONTROL, VK_SHIFT) unless none is given, handled before it
// returns.
inline void press(WORD key, WORD modifier = 0)
{
    driver::win32::deliver(modifier ? driver::win32::chord(key, {modifier}) : driver::win32::chord(key));
}

} // namespace win32_test
