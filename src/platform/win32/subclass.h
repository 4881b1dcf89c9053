#pragma once

#include <windows.h>

namespace platform::win32 {

// A procedure of ours in front of a standard control's own, found through the window's
// GWLP_USERDATA, which the standard controls leave to the program: Owner::subclass_procedure
// takes each message and passes on what it leaves with own(). Done by hand rather than with
// comctl32's SetWindowSubclass, which keeps its chain in a window property: Wine asks its server
// for that property twice for every message, a round trip each. Made after the window's
// accessible annotation, whose procedure it then passes on to; gone before the window is.
template <class Owner>
class Subclass {
public:
    Subclass(HWND window, Owner& owner)
        : hwnd(window)
        , owner_(owner)
    {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        own_procedure
            = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure)));
    }
    Subclass(const Subclass&) = delete;
    Subclass& operator=(const Subclass&) = delete;
    ~Subclass()
    {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own_procedure));
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }

    LRESULT own(UINT message, WPARAM wparam, LPARAM lparam) const
    {
        return CallWindowProcW(own_procedure, hwnd, message, wparam, lparam);
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        auto* self = reinterpret_cast<Subclass*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return self->owner_.subclass_procedure(message, wparam, lparam);
    }

    const HWND hwnd;
    Owner& owner_;
    WNDPROC own_procedure = nullptr;
};

} // namespace platform::win32
