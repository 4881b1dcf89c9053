#include "platform/win32/native.h"
#include "platform/win32/scale.h"
#include "platform/win32/text.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace platform {

namespace win32 {

namespace {

std::vector<Form::Native*>& windows_of_program()
{
    static std::vector<Form::Native*> windows;
    return windows;
}

const wchar_t* const design_name_property = L"MirabundName";

// Posted when the window is shown, so that what waits for it runs after the showing.
constexpr UINT shown_message = WM_APP;
// Sent to itself by a window restored for the first time after a minimised start.
constexpr UINT place_as_designed = WM_APP + 1;

} // namespace

const std::vector<Form::Native*>& program_windows()
{
    return windows_of_program();
}

Form::Native* main_window()
{
    for (Form::Native* window : windows_of_program())
        if (!window->owner)
            return window;
    return nullptr;
}

void set_design_name(HWND window, const std::wstring& name)
{
    SetPropW(window, design_name_property, reinterpret_cast<HANDLE>(std::uintptr_t(GlobalAddAtomW(name.c_str()))));
}

void clear_design_name(HWND window)
{
    const auto atom = ATOM(reinterpret_cast<std::uintptr_t>(RemovePropW(window, design_name_property)));
    if (atom)
        GlobalDeleteAtom(atom);
}

void set_style_bit(HWND window, LONG_PTR bit, bool on)
{
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, on ? style | bit : style & ~bit);
}

} // namespace win32

namespace {

// The outer rectangle: its corner in the screen's pixels, its size scaled.
RECT outer_rectangle(const Rect& designed)
{
    return {designed.left, designed.top, designed.left + win32::scaled(designed.width),
            designed.top + win32::scaled(designed.height)};
}

} // namespace

Form::Native::Native(Rect outer, const char* design_name, Form* owner_form)
    : designed(outer)
    , owner(owner_form ? &owner_form->native() : nullptr)
    , window_font(win32::font_for(platform::Font{}))
{
    // An owned window has no taskbar button of its own and is hidden and shown with its owner.
    create(0, L"", WS_OVERLAPPEDWINDOW, outer_rectangle(outer), owner ? owner->hwnd : nullptr, nullptr);
    win32::set_design_name(hwnd, win32::widen(design_name));
    win32::windows_of_program().push_back(this);
}

Form::Native::~Native()
{
    auto& windows = win32::windows_of_program();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (hwnd) {
        win32::clear_design_name(hwnd);
        DestroyWindow(hwnd);
    }
}

void Form::Native::fill_class(WNDCLASSEXW& window_class)
{
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.hIcon = LoadIconW(window_class.hInstance, L"MAINICON");
    window_class.hIconSm
        = static_cast<HICON>(LoadImageW(window_class.hInstance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                        GetSystemMetrics(SM_CYSMICON), 0));
}

HWND Form::Native::make_child(const wchar_t* window_class, DWORD style, DWORD ex_style, const std::wstring& text,
                              int child_id, RECT place)
{
    return CreateWindowExW(ex_style, window_class, text.c_str(), WS_CHILD | style, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, hwnd,
                           reinterpret_cast<HMENU>(std::intptr_t(child_id)), GetModuleHandleW(nullptr), nullptr);
}

void Form::Native::add(Control::Native& control)
{
    controls.push_back(&control);
}

void Form::Native::remove(Control::Native& control)
{
    controls.erase(std::remove(controls.begin(), controls.end(), &control), controls.end());
    tab_order.erase(std::remove(tab_order.begin(), tab_order.end(), &control), tab_order.end());
}

Control::Native* Form::Native::control_for(HWND window) const
{
    for (Control::Native* control : controls)
        if (control->contains(window))
            return control;
    return nullptr;
}

void Form::Native::set_font(const platform::Font& font)
{
    // The same font again changes nothing: giving it to the controls again costs Wine a layout
    // of the licence text among others.
    const HFONT chosen = win32::font_for(font);
    if (chosen == window_font)
        return;
    window_font = chosen;
    for (Control::Native* control : controls)
        if (!control->own_font)
            control->apply_font(window_font);
    controls_changed();
}

HWND Form::Native::tooltip()
{
    if (!tooltip_window)
        tooltip_window = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr,
                                         GetModuleHandleW(nullptr), nullptr);
    return tooltip_window;
}

void Form::Native::after_shown(Handler handler)
{
    if (IsWindowVisible(hwnd))
        handler();
    else
        when_shown.push_back(std::move(handler));
}

void Form::Native::close()
{
    if (!owner)
        PostQuitMessage(0);
    else
        ShowWindow(hwnd, SW_HIDE);
}

void Form::Native::show_in_front()
{
    const bool opening = !IsWindowVisible(hwnd);
    ShowWindow(hwnd, IsIconic(hwnd) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(hwnd);
    BringWindowToTop(hwnd);
    if (opening && open_handler)
        guarded(open_handler);
}

// A window started minimised is mapped by Wine without a position of its own, and a window
// manager such as Openbox then places it by its own rule when it is restored: the first restore
// puts it back at its designed place, once the window manager's own placement has arrived. On
// Windows it is there already.
void Form::Native::show_at_start(int show_command)
{
    placed_at_restore = show_command == SW_SHOWMINNOACTIVE;
    ShowWindow(hwnd, show_command);
}

LRESULT Form::Native::handle_message(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND: {
        // Enter and Escape reach a window as IDOK and IDCANCEL from no control: no button is
        // the window's default or cancel button.
        const auto from = reinterpret_cast<HWND>(lparam);
        if (from && GetDlgCtrlID(from) == LOWORD(wparam))
            if (Control::Native* control = control_for(from))
                control->command(from, HIWORD(wparam));
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (Control::Native* control = control_for(reinterpret_cast<HWND>(lparam)))
            if (HBRUSH brush = control->colour(reinterpret_cast<HDC>(wparam)))
                return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_SIZE:
        if (wparam == SIZE_RESTORED && placed_at_restore) {
            placed_at_restore = false;
            PostMessageW(hwnd, win32::place_as_designed, 0, 0);
        }
        if (wparam != SIZE_MINIMIZED)
            controls_changed();
        return 0;
    case WM_SHOWWINDOW:
        if (wparam) {
            fit_controls();
            if (!when_shown.empty())
                PostMessageW(hwnd, win32::shown_message, 0, 0);
        }
        break;
    case win32::shown_message:
        for (Handler& handler : std::exchange(when_shown, {}))
            guarded(handler);
        return 0;
    case WM_HSCROLL:
        on_scroll(SB_HORZ, LOWORD(wparam));
        return 0;
    case WM_VSCROLL:
        on_scroll(SB_VERT, LOWORD(wparam));
        return 0;
    case WM_MOUSEWHEEL:
        scroll_by(SB_VERT, -MulDiv(GET_WHEEL_DELTA_WPARAM(wparam), win32::scaled(48), WHEEL_DELTA));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE)
            remember_focus();
        else if (!HIWORD(wparam) && IsWindowVisible(hwnd))
            restore_focus();
        // A hidden window is activated when an error box that it owns closes at start-up; its
        // controls take no focus before they show, so it gives the focus once it shows.
        else if (!HIWORD(wparam))
            after_shown([this] {
                if (active())
                    restore_focus();
            });
        return 0;
    case win32::place_as_designed: {
        const RECT outer = outer_rectangle(designed);
        SetWindowPos(hwnd, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_CLOSE:
        close();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wparam)
            PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

Form::Form(Rect designed, const char* name, Form* owner)
    : native_(std::make_unique<Native>(designed, name, owner))
{
}

Form::~Form() = default;

void Form::set_title(std::string_view title)
{
    SetWindowTextW(native_->window(), win32::widen(title).c_str());
}

void Form::set_font(const Font& font)
{
    native_->set_font(font);
}

void Form::set_tab_order(std::initializer_list<Control*> order)
{
    std::vector<Control::Native*> natives;
    for (Control* control : order)
        natives.push_back(&control->native());
    native_->set_tab_order(natives);
}

void Form::show_in_front()
{
    native_->show_in_front();
}

void Form::close()
{
    native_->close();
}

bool Form::visible() const
{
    return IsWindowVisible(native_->window());
}

void Form::on_open(Handler handler)
{
    native_->open_handler = std::move(handler);
}

} // namespace platform
