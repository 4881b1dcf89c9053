// Log-off and shutdown: the main window agrees without asking, and the event loop ends with 0
// once the session really ends; a log-off that is called off ends nothing.
#include "program_windows.h"

#include "platform/application.h"

#include <doctest.h>

namespace {

HWND main_window = nullptr;
bool ran_on_after_called_off = false;

void CALLBACK end_session(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    ran_on_after_called_off = true;
    PostMessageW(main_window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
}

// Ends a loop that the session's end did not end, with a code of its own.
void CALLBACK give_up(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    PostQuitMessage(99);
}

} // namespace

TEST_CASE("at log-off the program agrees without asking and its event loop ends with 0")
{
    win32_test::ProgramWindows windows;
    int argc = 1;
    char name[] = "Mirabund.exe";
    char* argv[] = {name, nullptr};
    platform::Application application(argc, argv);
    main_window = win32_test::window_of(windows.Form1);

    CHECK(SendMessageW(main_window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) == TRUE);
    CHECK(windows.boxes.shown.empty());
    CHECK(IsWindowEnabled(main_window));

    PostMessageW(main_window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    SetTimer(nullptr, 0, 300, end_session);
    SetTimer(nullptr, 0, 5000, give_up);
    CHECK(application.run(windows.Form1) == 0);
    CHECK(ran_on_after_called_off);
}
