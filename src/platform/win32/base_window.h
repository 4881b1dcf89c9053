#pragma once

#include "platform/error_box.h"

#include <windows.h>

namespace platform::win32 {

// A window class whose window procedure hands every message to the object that made the window:
// the object rides in CreateWindowExW's last argument, is kept in GWLP_USERDATA from WM_NCCREATE
// on, and its handle_message runs under a catch, as one delivery of an event.
template <class T>
class BaseWindow {
public:
    HWND window() const { return hwnd; }

protected:
    // Registers T's class once, with T::class_name() and what T::fill_class() sets.
    static void register_class()
    {
        static const bool registered = [] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = window_procedure;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = T::class_name();
            T::fill_class(wc);
            return RegisterClassExW(&wc) != 0;
        }();
        (void)registered;
    }

    HWND create(DWORD ex_style, const wchar_t* title, DWORD style, RECT outer, HWND parent, HMENU menu)
    {
        register_class();
        return CreateWindowExW(ex_style, T::class_name(), title, style, outer.left, outer.top, outer.right - outer.left,
                               outer.bottom - outer.top, parent, menu, GetModuleHandleW(nullptr),
                               static_cast<T*>(this));
    }

    HWND hwnd = nullptr;

private:
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        T* self = nullptr;
        if (message == WM_NCCREATE) {
            self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->hwnd = window;
        } else {
            self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        }
        if (!self)
            return DefWindowProcW(window, message, wparam, lparam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->hwnd = nullptr;
            return DefWindowProcW(window, message, wparam, lparam);
        }
        LRESULT result = 0;
        guarded([&] { result = self->handle_message(message, wparam, lparam); });
        return result;
    }
};

} // namespace platform::win32
