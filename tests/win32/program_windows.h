#pragma once

#include "win32_test.h"

#include "exercise/Unit_mirabund.h"
#include "licence/UnitmainLizenz.h"
#include "platform/error_box.h"
#include "platform/win32/text.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The program's two windows as the program makes them, its pictures read from the working
// directory; an error box is recorded instead of shown.
namespace win32_test {

// The window of the control with this design name in the window, or none.
inline HWND control_named(HWND form, const std::wstring& name)
{
    struct Search {
        const std::wstring& name;
        HWND found = nullptr;
    } search{name};
    EnumChildWindows(
        form,
        [](HWND child, LPARAM data) {
            auto& wanted = *reinterpret_cast<Search*>(data);
            wchar_t text[64] = L"";
            const auto atom = ATOM(reinterpret_cast<std::uintptr_t>(GetPropW(child, L"MirabundName")));
            if (atom && GlobalGetAtomNameW(atom, text, int(std::size(text))) && wanted.name == text) {
                wanted.found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The radio buttons of the windows, in their order.
inline std::vector<HWND> radio_buttons(HWND form)
{
    std::vector<HWND> found;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            found.push_back(child);
    return found;
}

struct ErrorBoxesRecorded {
    ErrorBoxesRecorded()
        : previous(platform::replace_error_box([this](const std::string& text) { shown.push_back(text); }))
    {
    }
    ~ErrorBoxesRecorded() { platform::replace_error_box(std::move(previous)); }
    ErrorBoxesRecorded(const ErrorBoxesRecorded&) = delete;
    ErrorBoxesRecorded& operator=(const ErrorBoxesRecorded&) = delete;

    std::vector<std::string> shown;
    platform::ErrorBox previous;
};

struct ProgramWindows {
    ProgramWindows() { Form1.set_licence_window(FormLizenz); }

    // A control of either window by its design name.
    HWND control(const std::wstring& name) const
    {
        const HWND in_exercise = control_named(window_of(Form1), name);
        return in_exercise ? in_exercise : control_named(window_of(FormLizenz), name);
    }
    std::wstring text_of(const std::wstring& name) const { return platform::win32::window_text(control(name)); }

    ErrorBoxesRecorded boxes;
    Unit_mirabund::TForm1 Form1;
    UnitmainLizenz::TFormLizenz FormLizenz{Form1};
};

} // namespace win32_test
