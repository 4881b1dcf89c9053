// Prints the frame that Wine gives a resizable window with a title bar (the program's windows'
// style) at the prefix's dpi, as left, top, right and bottom borders in pixels: Wine's frame
// differs between its versions, and the rows under Wine take it from here instead of assuming one.
//   wine_frame.exe
#include <windows.h>

#include <cstdio>

int main()
{
    // As the program's manifest makes it: system-DPI aware, so the frame is scaled as its is.
    SetProcessDPIAware();
    RECT frame{0, 0, 0, 0};
    if (!AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0))
        return 1;
    std::printf("%ld %ld %ld %ld\n", -frame.left, -frame.top, frame.right, frame.bottom);
    return 0;
}
