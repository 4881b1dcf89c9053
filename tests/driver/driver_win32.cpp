// The driver on the Windows API: real input through the system's input queue (SendInput), taken
// and dispatched as the program's event loop does, under Wine.
#include "driver_win32.h"
#include "driver.h"

#include "platform/error_box.h"
#include "platform/win32/application.h"
#include "platform/win32/native.h"
#include "platform/win32/scale.h"
#include "platform/win32/text.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace driver {

using win32::chord;
using win32::deliver;

namespace {

// Sent after every input: the input has been handled once this key, which no control takes, has
// come through the queue behind it.
constexpr WORD marker_key = VK_F24;

bool is_marker(const MSG& message)
{
    return (message.message == WM_KEYDOWN || message.message == WM_KEYUP) && message.wParam == marker_key;
}

// Set when the marker's release comes through.
bool marker_released = false;

// Takes and dispatches what is queued, as the program's event loop does.
void dispatch_queued()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (is_marker(message)) {
            marker_released |= message.message == WM_KEYUP;
            continue;
        }
        platform::guarded([&] {
            if (!platform::win32::keyboard_interface(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        });
    }
}

INPUT key_stroke(WORD key, bool up, DWORD flags = 0)
{
    INPUT stroke{};
    stroke.type = INPUT_KEYBOARD;
    stroke.ki.wVk = key;
    stroke.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
    return stroke;
}

void append(std::vector<INPUT>& to, const std::vector<INPUT>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

std::vector<INPUT> typed(wchar_t character)
{
    const SHORT key = VkKeyScanW(character);
    if (key == -1) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wScan = character;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT up = down;
        up.ki.dwFlags |= KEYEVENTF_KEYUP;
        return {down, up};
    }
    std::vector<WORD> modifiers;
    if (HIBYTE(key) & 1)
        modifiers.push_back(VK_SHIFT);
    if (HIBYTE(key) & 2)
        modifiers.push_back(VK_CONTROL);
    if (HIBYTE(key) & 4)
        modifiers.push_back(VK_MENU);
    std::vector<INPUT> strokes;
    for (WORD modifier : modifiers)
        strokes.push_back(key_stroke(modifier, false));
    append(strokes, chord(LOBYTE(key)));
    for (WORD modifier : modifiers)
        strokes.push_back(key_stroke(modifier, true));
    return strokes;
}

HWND form_window(const platform::Form& form)
{
    return form.native().window();
}

platform::Control::Native* native_named(const platform::Form& form, const char* name)
{
    struct Search {
        const platform::Form::Native& form;
        std::wstring name;
        platform::Control::Native* found = nullptr;
    } search{form.native(), platform::win32::widen(name)};
    EnumChildWindows(
        form_window(form),
        [](HWND child, LPARAM data) {
            auto& wanted = *reinterpret_cast<Search*>(data);
            platform::Control::Native* control = wanted.form.control_for(child);
            if (control && control->name == wanted.name) {
                wanted.found = control;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

platform::Control::Native& native(const platform::Form& form, const char* name)
{
    platform::Control::Native* found = native_named(form, name);
    if (!found)
        throw std::runtime_error(std::string("no control named ") + name);
    return *found;
}

HWND control(const platform::Form& form, const char* name)
{
    return native(form, name).hwnd;
}

bool has_style(HWND window, LONG_PTR style)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & style) == style;
}

bool is_edit(HWND window)
{
    wchar_t window_class[16];
    return GetClassNameW(window, window_class, int(std::size(window_class))) && lstrcmpiW(window_class, L"Edit") == 0;
}

void click_window(HWND window, POINT at)
{
    ClientToScreen(window, &at);
    if (!SetCursorPos(at.x, at.y))
        throw std::runtime_error("the pointer cannot be moved");
    INPUT buttons[2]{};
    buttons[0].type = buttons[1].type = INPUT_MOUSE;
    buttons[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    buttons[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    deliver({buttons[0], buttons[1]});
}

POINT middle(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return {client.right / 2, client.bottom / 2};
}

int unscaled(int pixels)
{
    return MulDiv(pixels, 96, platform::win32::screen_dpi());
}

platform::Colour colour(COLORREF colour)
{
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

bool put_on_clipboard(const std::wstring& text)
{
    if (!OpenClipboard(GetActiveWindow()))
        return false;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool done = false;
    if (memory) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!done)
            GlobalFree(memory);
    }
    CloseClipboard();
    return done;
}

} // namespace

namespace win32 {

void deliver(std::vector<INPUT> input)
{
    input.push_back(key_stroke(marker_key, false));
    input.push_back(key_stroke(marker_key, true));
    if (SendInput(UINT(input.size()), input.data(), sizeof(INPUT)) != input.size())
        throw std::runtime_error("the system took not all of the input");
    marker_released = false;
    if (!wait_until([] { return marker_released; }))
        throw std::runtime_error("the input did not reach the program's window");
    dispatch_queued();
}

std::vector<INPUT> chord(WORD key, std::initializer_list<WORD> modifiers, DWORD flags)
{
    std::vector<INPUT> strokes;
    for (WORD modifier : modifiers)
        strokes.push_back(key_stroke(modifier, false));
    strokes.push_back(key_stroke(key, false, flags));
    strokes.push_back(key_stroke(key, true, flags));
    for (WORD modifier : modifiers)
        strokes.push_back(key_stroke(modifier, true));
    return strokes;
}

} // namespace win32

int finish(int code)
{
    return code;
}

bool wait_until(const std::function<bool()>& done, int milliseconds)
{
    const ULONGLONG end = GetTickCount64() + ULONGLONG(milliseconds);
    for (;;) {
        dispatch_queued();
        if (done())
            return true;
        if (GetTickCount64() > end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

bool open(platform::Form& form)
{
    form.show_in_front();
    return wait_until([&] { return active(form); });
}

bool active(const platform::Form& form)
{
    return GetActiveWindow() == form_window(form);
}

bool takes_input(const platform::Form& form)
{
    return IsWindowEnabled(form_window(form));
}

std::string title(const platform::Form& form)
{
    return platform::win32::narrow(platform::win32::window_text(form_window(form)));
}

void press(Key key)
{
    switch (key) {
    case Key::tab:
        return deliver(chord(VK_TAB));
    case Key::back_tab:
        return deliver(chord(VK_TAB, {VK_SHIFT}));
    case Key::enter:
        return deliver(chord(VK_RETURN));
    case Key::keypad_enter:
        return deliver(chord(VK_RETURN, {}, KEYEVENTF_EXTENDEDKEY));
    case Key::space:
        return deliver(chord(VK_SPACE));
    case Key::escape:
        return deliver(chord(VK_ESCAPE));
    case Key::home:
        return deliver(chord(VK_HOME, {}, KEYEVENTF_EXTENDEDKEY));
    case Key::end:
        return deliver(chord(VK_END, {}, KEYEVENTF_EXTENDEDKEY));
    case Key::select_to_end:
        return deliver(chord(VK_END, {VK_SHIFT}, KEYEVENTF_EXTENDEDKEY));
    case Key::delete_forward:
        return deliver(chord(VK_DELETE, {}, KEYEVENTF_EXTENDEDKEY));
    }
}

void type(const std::string& text)
{
    std::vector<INPUT> strokes;
    for (wchar_t character : platform::win32::widen(text))
        append(strokes, typed(character));
    deliver(strokes);
}

void type_on_keypad(const std::string& digits)
{
    std::vector<INPUT> strokes;
    if (!(GetKeyState(VK_NUMLOCK) & 1))
        append(strokes, chord(VK_NUMLOCK));
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            throw std::runtime_error("the keypad has digits only");
        append(strokes, chord(WORD(VK_NUMPAD0 + (digit - '0'))));
    }
    deliver(strokes);
}

void paste(const std::string& text)
{
    if (!put_on_clipboard(platform::win32::widen(text)))
        throw std::runtime_error("the clipboard took no text");
    deliver(chord('V', {VK_CONTROL}));
}

void click(const platform::Form& form, const char* name)
{
    const HWND window = control(form, name);
    click_window(window, middle(window));
}

void click(const platform::Form& form, const char* name, platform::Point at)
{
    click_window(control(form, name), {platform::win32::scaled(at.x), platform::win32::scaled(at.y)});
}

void click_item(const platform::Form& form, const char* name, int index)
{
    const std::vector<HWND> parts = native(form, name).windows();
    if (index < 0 || std::size_t(index) + 1 >= parts.size())
        throw std::runtime_error(std::string(name) + " has no item " + std::to_string(index));
    const HWND item = parts[std::size_t(index) + 1];
    click_window(item, {platform::win32::scaled(8), middle(item).y});
}

bool exists(const platform::Form& form, const char* name)
{
    return native_named(form, name) != nullptr;
}

std::string text(const platform::Form& form, const char* name)
{
    const HWND window = control(form, name);
    return platform::win32::narrow(platform::win32::without_cr(platform::win32::window_text(window)));
}

bool visible(const platform::Form& form, const char* name)
{
    return IsWindowVisible(control(form, name));
}

std::vector<std::string> visible_controls(const platform::Form& form)
{
    std::vector<std::string> names;
    for (HWND child = GetWindow(form_window(form), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const platform::Control::Native* control = form.native().control_for(child);
        if (control && control->hwnd == child && IsWindowVisible(child))
            names.push_back(platform::win32::narrow(control->name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string focused(const platform::Form& form)
{
    const platform::Control::Native* control = form.native().control_for(GetFocus());
    return control ? platform::win32::narrow(control->name) : std::string();
}

Selection selection(const platform::Form& form, const char* name)
{
    const HWND window = control(form, name);
    if (!is_edit(window))
        throw std::runtime_error(std::string(name) + " is no text field");
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {int(start), int(end)};
}

std::vector<Item> items(const platform::Form& form, const char* name)
{
    std::vector<Item> found;
    const std::vector<HWND> parts = native(form, name).windows();
    for (std::size_t index = 1; index < parts.size(); ++index)
        found.push_back({platform::win32::narrow(platform::win32::window_text(parts[index])),
                         SendMessageW(parts[index], BM_GETCHECK, 0, 0) == BST_CHECKED});
    return found;
}

// What the control is given for painting its text, as it asks its window.
Colours colours(const platform::Form& form, const char* name)
{
    const HWND window = control(form, name);
    const UINT message = is_edit(window) && !has_style(window, ES_READONLY) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    const HDC dc = GetDC(window);
    SendMessageW(GetParent(window), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
    const Colours painted{colour(GetBkColor(dc)), colour(GetTextColor(dc))};
    ReleaseDC(window, dc);
    return painted;
}

int font_pixel_size(const platform::Form& form, const char* name)
{
    const HWND window = control(form, name);
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return unscaled(int(metrics.tmHeight - metrics.tmInternalLeading));
}

platform::Rect place(const platform::Form& form, const char* name)
{
    const HWND window = control(form, name);
    RECT at;
    GetWindowRect(window, &at);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&at), 2);
    return {unscaled(at.left), unscaled(at.top), unscaled(at.right - at.left), unscaled(at.bottom - at.top)};
}

void resize_client(platform::Form& form, int width, int height)
{
    const HWND window = form_window(form);
    RECT outer{0, 0, platform::win32::scaled(width), platform::win32::scaled(height)};
    const auto style = DWORD(GetWindowLongPtrW(window, GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL));
    AdjustWindowRectEx(&outer, style, FALSE, DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

ScrollBars scroll_bars(const platform::Form& form)
{
    const HWND window = form_window(form);
    return {has_style(window, WS_HSCROLL), has_style(window, WS_VSCROLL)};
}

} // namespace driver
