// Started minimised without activation (show state 7, as a shortcut set to run minimised starts
// it), the program shows no window; restored, the exercise window opens at its designed place
// and size. Starts Mirabund.exe from the working directory, the build's.
#include "win32_test.h"

#include <doctest.h>

namespace {

struct Started {
    PROCESS_INFORMATION process{};

    explicit Started(WORD show_state)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = show_state;
        wchar_t command_line[] = L"Mirabund.exe";
        CreateProcessW(L"Mirabund.exe", command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    }
    ~Started()
    {
        if (process.hProcess && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    // The exercise window, once the program has made it and given it its title.
    HWND exercise_window() const
    {
        HWND found = nullptr;
        win32_test::pump_until(
            [&] {
                found = FindWindowW(L"MirabundForm", L"Mirabund");
                DWORD owner = 0;
                GetWindowThreadProcessId(found, &owner);
                return found && owner == process.dwProcessId;
            },
            10000);
        return found;
    }

    DWORD exit_code() const
    {
        DWORD code = 1;
        if (WaitForSingleObject(process.hProcess, 5000) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
};

} // namespace

TEST_CASE("started minimised, the window opens at its designed place and size when restored")
{
    Started program(SW_SHOWMINNOACTIVE);
    REQUIRE(program.process.hProcess);
    const HWND exercise = program.exercise_window();
    REQUIRE(exercise);
    CHECK(win32_test::pump_until([&] { return IsIconic(exercise) != FALSE; }));
    CHECK(GetForegroundWindow() != exercise);

    // As the taskbar button restores it.
    PostMessageW(exercise, WM_SYSCOMMAND, SC_RESTORE, 0);
    const RECT designed{783, 247, 783 + 464, 247 + 503};
    RECT place{};
    CHECK(win32_test::pump_until([&] {
        GetWindowRect(exercise, &place);
        return !IsIconic(exercise) && EqualRect(&place, &designed);
    }));
    CAPTURE(place.left);
    CAPTURE(place.top);
    CAPTURE(place.right);
    CAPTURE(place.bottom);
    CHECK(IsWindowVisible(exercise));

    PostMessageW(exercise, WM_CLOSE, 0, 0);
    CHECK(program.exit_code() == 0);
}
