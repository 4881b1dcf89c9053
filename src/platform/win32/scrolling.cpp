// A window smaller than its visible controls shows scroll bars; scrolling moves the controls.
#include "platform/win32/native.h"
#include "platform/win32/scale.h"

#include <algorithm>

namespace platform {

namespace {

// The right and bottom edges of the visible controls.
SIZE extent_of(const std::vector<Control::Native*>& controls)
{
    SIZE extent{0, 0};
    for (const Control::Native* control : controls)
        if (control->visible()) {
            const RECT bounds = control->bounds();
            extent.cx = std::max(extent.cx, bounds.right);
            extent.cy = std::max(extent.cy, bounds.bottom);
        }
    return extent;
}

SCROLLINFO scroll_info(UINT mask, int maximum = 0, UINT page = 0, int position = 0)
{
    return {sizeof(SCROLLINFO), mask, 0, maximum, page, position, 0};
}

// The client area as it would be without the scroll bars now shown: a window grown to hold its
// controls loses its bars, although the bars themselves still take part of the room.
RECT client_without_bars(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if (style & WS_VSCROLL)
        client.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        client.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return client;
}

int scroll_position(HWND window, int bar)
{
    SCROLLINFO info = scroll_info(SIF_POS);
    return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

} // namespace

// Nothing shows a hidden window's controls: they are fitted once when it is shown, rather than
// after each of the many changes while a window is built (at Mirabund's start under Wine, those
// rounds cost 15 ms).
void Form::Native::controls_changed()
{
    if (hwnd && IsWindowVisible(hwnd))
        fit_controls();
}

// Showing or hiding a scroll bar changes the client area and so the other bar: the bars are
// fitted again until neither changes, first to the room without any bar, which takes at most
// three rounds.
void Form::Native::fit_controls()
{
    if (fitting_scroll_bars)
        return;
    fitting_scroll_bars = true;
    const SIZE extent = extent_of(controls);
    RECT client = client_without_bars(hwnd);
    for (int round = 0; round < 3; ++round) {
        const SCROLLINFO horizontal = scroll_info(SIF_RANGE | SIF_PAGE, int(extent.cx) - 1, UINT(client.right));
        const SCROLLINFO vertical = scroll_info(SIF_RANGE | SIF_PAGE, int(extent.cy) - 1, UINT(client.bottom));
        SetScrollInfo(hwnd, SB_HORZ, &horizontal, TRUE);
        SetScrollInfo(hwnd, SB_VERT, &vertical, TRUE);
        RECT after;
        GetClientRect(hwnd, &after);
        if (EqualRect(&client, &after))
            break;
        client = after;
    }
    fitting_scroll_bars = false;
    const POINT position{scroll_position(hwnd, SB_HORZ), scroll_position(hwnd, SB_VERT)};
    if (position.x != scroll.x || position.y != scroll.y) {
        scroll = position;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    for (Control::Native* control : controls)
        control->place(scroll);
}

void Form::Native::scroll_to(int bar, int position)
{
    SCROLLINFO info = scroll_info(SIF_POS, 0, 0, position);
    SetScrollInfo(hwnd, bar, &info, TRUE);
    const POINT now{scroll_position(hwnd, SB_HORZ), scroll_position(hwnd, SB_VERT)};
    if (now.x == scroll.x && now.y == scroll.y)
        return;
    scroll = now;
    for (Control::Native* control : controls)
        control->place(scroll);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Form::Native::scroll_by(int bar, int amount)
{
    scroll_to(bar, scroll_position(hwnd, bar) + amount);
}

void Form::Native::on_scroll(int bar, WORD request)
{
    SCROLLINFO info = scroll_info(SIF_ALL);
    GetScrollInfo(hwnd, bar, &info);
    const int line = win32::scaled(16);
    switch (request) {
    case SB_LINEUP:
        scroll_by(bar, -line);
        break;
    case SB_LINEDOWN:
        scroll_by(bar, line);
        break;
    case SB_PAGEUP:
        scroll_by(bar, -int(info.nPage));
        break;
    case SB_PAGEDOWN:
        scroll_by(bar, int(info.nPage));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        scroll_to(bar, info.nTrackPos);
        break;
    case SB_TOP:
        scroll_to(bar, info.nMin);
        break;
    case SB_BOTTOM:
        scroll_to(bar, info.nMax);
        break;
    }
}

} // namespace platform
