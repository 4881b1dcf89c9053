// The error box: a message box with the stop icon and OK, captioned with the application's title,
// owned by the main window, which alone has the taskbar button; every window of the program is
// disabled while it shows, and afterwards the window that was active is active again, with the
// focus on the control that had it.
#include "platform/backend.h"
#include "platform/win32/application.h"
#include "platform/win32/native.h"
#include "platform/win32/text.h"

#include <vector>

namespace platform {

namespace {

// Disables the enabled windows of the program for as long as it lives, then restores the
// activation and the focus that were there before.
class ProgramDisabled {
public:
    ProgramDisabled()
        : active(GetActiveWindow())
        , focus(GetFocus())
    {
        for (Form::Native* window : win32::program_windows())
            if (IsWindowEnabled(window->window())) {
                EnableWindow(window->window(), FALSE);
                disabled.push_back(window->window());
            }
    }
    ProgramDisabled(const ProgramDisabled&) = delete;
    ProgramDisabled& operator=(const ProgramDisabled&) = delete;
    ~ProgramDisabled()
    {
        for (HWND window : disabled)
            EnableWindow(window, TRUE);
        if (!active || !IsWindow(active))
            return;
        SetActiveWindow(active);
        if (focus && IsWindow(focus) && IsWindowVisible(focus))
            SetFocus(focus);
    }

private:
    const HWND active;
    const HWND focus;
    std::vector<HWND> disabled;
};

} // namespace

namespace backend {

void show_native_error_box(const std::string& text)
{
    Form::Native* owner = win32::main_window();
    MessageBoxW(owner ? owner->window() : nullptr, win32::widen(text).c_str(),
                win32::widen(win32::application_title()).c_str(), MB_ICONSTOP | MB_OK);
}

void around_error_box(const std::function<void()>& box)
{
    ProgramDisabled disabled;
    box();
}

} // namespace backend

} // namespace platform
