// The picture view: a window of its own class that paints the decoded picture at its own size,
// centred, cut at the edges when larger, on the window's background when smaller.
#include "platform/controls.h"

#include "core/bitmap.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/native.h"
#include "platform/win32/scale.h"

#include <oleacc.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// One pixel of a picture with alpha, over the background colour.
std::uint32_t over(std::uint32_t pixel, COLORREF background)
{
    const std::uint32_t alpha = pixel >> 24;
    const auto channel = [alpha](std::uint32_t top, std::uint32_t bottom) {
        return (top * alpha + bottom * (255 - alpha) + 127) / 255;
    };
    return channel((pixel >> 16) & 0xff, GetRValue(background)) << 16
        | channel((pixel >> 8) & 0xff, GetGValue(background)) << 8 | channel(pixel & 0xff, GetBValue(background));
}

struct PictureWindow : win32::BaseWindow<PictureWindow> {
    static const wchar_t* class_name() { return L"MirabundPicture"; }
    static void fill_class(WNDCLASSEXW&) { }

    HWND make(HWND parent, int id, RECT place)
    {
        return create(0, L"", WS_CHILD | WS_VISIBLE | WS_GROUP, place, parent,
                      reinterpret_cast<HMENU>(std::intptr_t(id)));
    }

    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam)
    {
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(hwnd, &paint);
            draw(dc);
            EndPaint(hwnd, &paint);
            return 0;
        }
        }
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }

    // The visible part of the picture is copied row by row into a buffer of the area's size, so
    // that a huge picture costs no more than the area it is cut to.
    void draw(HDC dc) const
    {
        RECT area;
        GetClientRect(hwnd, &area);
        FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
        if (picture.empty())
            return;
        // Half the difference, rounded toward zero: an odd leftover pixel falls to the right or bottom.
        const int left = (area.right - picture.width) / 2;
        const int top = (area.bottom - picture.height) / 2;
        const int x0 = std::max(left, 0);
        const int y0 = std::max(top, 0);
        const int width = std::min<int>(area.right, left + picture.width) - x0;
        const int height = std::min<int>(area.bottom, top + picture.height) - y0;
        if (width <= 0 || height <= 0)
            return;
        const COLORREF background = GetSysColor(COLOR_BTNFACE);
        std::vector<std::uint32_t> rows(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* source = picture.pixels.data() + std::size_t(y0 - top + y) * std::size_t(picture.width)
                + std::size_t(x0 - left);
            std::uint32_t* target = rows.data() + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x)
                target[x] = picture.has_alpha ? over(source[x], background) : source[x] & 0xffffff;
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // rows from the top down, as the core gives them
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, x0, y0, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), rows.data(), &info,
                          DIB_RGB_COLORS);
    }

    core::Bitmap picture;
};

struct PictureViewNative : Control::Native {
    PictureViewNative(Form& owner, Rect place, const char* design_name)
        : Native(owner, place, design_name)
    {
        adopt(view.make(form.window(), id, win32::scaled(designed)));
        win32::set_accessible_role(hwnd, ROLE_SYSTEM_GRAPHIC);
    }

    ~PictureViewNative() override
    {
        win32::clear_design_name(hwnd);
        DestroyWindow(hwnd);
        hwnd = nullptr;
    }

    PictureWindow view;
};

} // namespace

PictureView::PictureView(Form& form, Rect place, const char* name)
    : Control(std::make_unique<PictureViewNative>(form, place, name))
{
}

// The picture is taken over only once the whole file has been decoded: a failure leaves the old one.
void PictureView::load(const std::string& path)
{
    auto& native = static_cast<PictureViewNative&>(this->native());
    native.view.picture = core::read_bitmap_file(path);
    InvalidateRect(native.hwnd, nullptr, FALSE);
}

} // namespace platform
