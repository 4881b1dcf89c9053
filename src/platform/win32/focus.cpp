// Where the keyboard focus goes in a window: the tab order, Tab itself, and the focus that a
// window keeps while another one is active.
#include "platform/win32/native.h"

#include <commctrl.h>

#include <algorithm>

namespace platform {

namespace {

bool can_take_focus(HWND window)
{
    return window && IsWindowVisible(window) && IsWindowEnabled(window);
}

bool is_single_line_field(HWND window)
{
    wchar_t window_class[16];
    return GetClassNameW(window, window_class, int(std::size(window_class))) && lstrcmpiW(window_class, WC_EDITW) == 0
        && !(GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE);
}

// A single-line field selects its whole text when it takes the focus; given the focus back by its
// window's activation, it keeps the selection and insertion point it had, which it holds while it
// has no focus.
void give_focus_back(HWND window)
{
    if (!is_single_line_field(window)) {
        SetFocus(window);
        return;
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SetFocus(window);
    SendMessageW(window, EM_SETSEL, start, end);
}

} // namespace

// Tab follows the order of the windows (their z-order), visiting those with WS_TABSTOP; each
// control starts a group of its own, so the arrow keys stay within a radio group. The controls
// out of the tab order go below the others first: the windows are made in tab order mostly, and
// then few of them move, where each move costs Wine a round of messages (2 ms for moving all
// thirteen of the exercise window).
void Form::Native::set_tab_order(const std::vector<Control::Native*>& order)
{
    tab_order = order;
    for (Control::Native* control : controls)
        if (std::find(order.begin(), order.end(), control) == order.end())
            for (HWND part : control->windows())
                SetWindowPos(part, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND after = nullptr;
    for (Control::Native* control : order) {
        for (HWND part : control->windows()) {
            if (GetWindow(part, GW_HWNDPREV) != after)
                SetWindowPos(part, after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            after = part;
        }
        win32::set_style_bit(control->tab_stop(), WS_TABSTOP, true);
    }
}

void Form::Native::tab(bool backward)
{
    const HWND focused = GetFocus();
    HWND next = GetNextDlgTabItem(hwnd, focused && IsChild(hwnd, focused) ? focused : nullptr, backward);
    if (!next)
        return;
    if (Control::Native* control = control_for(next))
        next = control->focus_target();
    SetFocus(next);
}

void Form::Native::focus(HWND target)
{
    if (active())
        SetFocus(target);
    else
        saved_focus = target;
}

void Form::Native::focus_first()
{
    for (Control::Native* control : tab_order)
        if (can_take_focus(control->focus_target())) {
            SetFocus(control->focus_target());
            return;
        }
    SetFocus(hwnd);
}

void Form::Native::drop_focus_of(const Control::Native& control)
{
    if (control.contains(saved_focus))
        saved_focus = nullptr;
    if (control.contains(GetFocus()))
        SetFocus(hwnd);
}

void Form::Native::remember_focus()
{
    const HWND focused = GetFocus();
    saved_focus = focused && IsChild(hwnd, focused) ? focused : nullptr;
}

// A window that had no focused control when it was left gives the focus to the first control in
// tab order.
void Form::Native::restore_focus()
{
    if (can_take_focus(saved_focus) && IsChild(hwnd, saved_focus))
        give_focus_back(saved_focus);
    else
        focus_first();
}

} // namespace platform
