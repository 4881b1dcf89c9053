#include "platform/application.h"

#include "core/titles.h"
#include "platform/error_box.h"
#include "platform/win32/application.h"
#include "platform/win32/native.h"
#include "platform/win32/text.h"

#include <commctrl.h>

namespace platform {

namespace win32 {

std::string application_title()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto folder_end = path.find_last_of(L"\\/");
    return core::application_title(narrow(folder_end == std::wstring::npos ? path : path.substr(folder_end + 1)));
}

int start_show_command()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        if (startup.wShowWindow == SW_SHOWMAXIMIZED)
            return SW_SHOWMAXIMIZED;
        if (startup.wShowWindow == SW_SHOWMINNOACTIVE)
            return SW_SHOWMINNOACTIVE;
    }
    return SW_SHOWNORMAL;
}

} // namespace win32

struct Application::Native { };

Application::Application(int&, char**)
    : native_(std::make_unique<Native>())
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

Application::~Application() = default;

int Application::run(Form& main_window)
{
    const HWND main = main_window.native().window();
    const int show = win32::start_show_command();
    main_window.native().show_at_start(show);
    if (show != SW_SHOWMINNOACTIVE)
        SetForegroundWindow(main);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        guarded([&] {
            if (!win32::keyboard_interface(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        });
    // The windows go from the screen first; their owners destroy them afterwards.
    for (Form::Native* window : win32::program_windows())
        ShowWindow(window->window(), SW_HIDE);
    return int(message.wParam);
}

} // namespace platform
