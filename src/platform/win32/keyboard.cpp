#include "platform/win32/application.h"
#include "platform/win32/native.h"

#include <commctrl.h>

namespace platform::win32 {

namespace {

Form::Native* program_window_of(HWND window)
{
    const HWND root = GetAncestor(window, GA_ROOT);
    for (Form::Native* form : program_windows())
        if (form->window() == root)
            return form;
    return nullptr;
}

bool is_push_button(HWND window)
{
    wchar_t window_class[16];
    if (!window || !GetClassNameW(window, window_class, int(std::size(window_class)))
        || lstrcmpiW(window_class, WC_BUTTONW) != 0)
        return false;
    const auto type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool pressed(const MSG& message, WPARAM key)
{
    return message.message == WM_KEYDOWN && message.wParam == key;
}

bool held(int key)
{
    return GetKeyState(key) & 0x8000;
}

} // namespace

// The dialog manager (IsDialogMessage) would make Enter press the window's default button, Tab
// skip what is not in our order, and Escape close the window from a multi-line field, which posts
// WM_CLOSE for it in a dialog: those keys are taken first, Escape doing nothing; the rest goes to
// it.
bool keyboard_interface(MSG& message)
{
    // Only the keyboard's messages concern the dialog manager; finding the window and the focus
    // for each of the others would cost Wine round trips for nothing.
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST)
        return false;
    Form::Native* form = program_window_of(message.hwnd);
    if (!form)
        return false;
    const HWND focus = GetFocus();
    if (pressed(message, VK_RETURN) && is_push_button(focus)) {
        SendMessageW(focus, BM_CLICK, 0, 0);
        return true;
    }
    if (pressed(message, VK_TAB) && !held(VK_CONTROL) && !held(VK_MENU)) {
        form->tab(held(VK_SHIFT));
        return true;
    }
    if (pressed(message, VK_ESCAPE))
        return true;
    return IsDialogMessageW(form->window(), &message);
}

} // namespace platform::win32
