#pragma once

#include <windows.h>

#include <utility>

namespace platform::win32 {

// Owns one GDI object (a font, a brush) and deletes it with itself.
template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle)
        : object(handle)
    {
    }
    GdiObject(GdiObject&& other) noexcept
        : object(std::exchange(other.object, nullptr))
    {
    }
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }
    ~GdiObject()
    {
        if (object)
            DeleteObject(object);
    }

    Handle get() const { return object; }

private:
    Handle object = nullptr;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;

// Selects an object into a device context for as long as it lives.
class Selected {
public:
    Selected(HDC context, HGDIOBJ object)
        : dc(context)
        , previous(SelectObject(context, object))
    {
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    ~Selected() { SelectObject(dc, previous); }

private:
    HDC dc;
    HGDIOBJ previous;
};

// The screen's device context, released with itself.
class ScreenDc {
public:
    ScreenDc()
        : dc(GetDC(nullptr))
    {
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    ~ScreenDc() { ReleaseDC(nullptr, dc); }

    HDC get() const { return dc; }

private:
    HDC dc;
};

} // namespace platform::win32
