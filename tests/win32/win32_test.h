#pragma once

#include "platform/controls.h"
#include "platform/win32/application.h"
#include "platform/win32/native.h"
#include "platform/window.h"

#include <windows.h>

#include <functional>

// Real input through the system's input queue, and the program's own handling of it.
namespace win32_test {

// Takes and dispatches the messages waiting, as the program's event loop does; returns how many.
inline int pump()
{
    int handled = 0;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!platform::win32::keyboard_interface(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        ++handled;
    }
    return handled;
}

// Pumps messages until `done` holds or the time (two seconds unless told) has passed; returns
// whether it holds.
inline bool pump_until(const std::function<bool()>& done, ULONGLONG milliseconds = 2000)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        pump();
        if (done())
            return true;
        if (GetTickCount64() > end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Lets the messages of the last input arrive and be handled: pumps until the queue has stayed
// empty for 50 ms, since what an input sets off comes in bursts (Wine's round trips to the X
// server among them); two seconds at most.
inline void settle()
{
    ULONGLONG last = GetTickCount64();
    pump_until([&last] {
        if (pump() > 0)
            last = GetTickCount64();
        return GetTickCount64() - last >= 50;
    });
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

// A key, with a modifier held (VK_CONTROL, VK_SHIFT) unless none is given.
inline void press(WORD key, WORD modifier = 0)
{
    INPUT strokes[4]{};
    int count = 0;
    const auto stroke = [&](WORD virtual_key, DWORD flags) {
        strokes[count].type = INPUT_KEYBOARD;
        strokes[count].ki.wVk = virtual_key;
        strokes[count++].ki.dwFlags = flags;
    };
    if (modifier)
        stroke(modifier, 0);
    stroke(key, 0);
    stroke(key, KEYEVENTF_KEYUP);
    if (modifier)
        stroke(modifier, KEYEVENTF_KEYUP);
    SendInput(UINT(count), strokes, sizeof(INPUT));
    settle();
}

// A left click in the middle of the window, as the mouse makes it.
inline void click(HWND window)
{
    RECT place;
    GetWindowRect(window, &place);
    SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    INPUT buttons[2]{};
    buttons[0].type = buttons[1].type = INPUT_MOUSE;
    buttons[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    buttons[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, buttons, sizeof(INPUT));
    settle();
}

struct Selection {
    DWORD start = 0;
    DWORD end = 0;
    bool operator==(const Selection&) const = default;
};

inline Selection selection_of(const platform::TextField& field)
{
    Selection selection;
    SendMessageW(window_of(field), EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                 reinterpret_cast<LPARAM>(&selection.end));
    return selection;
}

} // namespace win32_test
