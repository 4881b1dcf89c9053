// The yardstick for Mirabund.exe's start under Wine, as startup_bare.cpp is for the Qt program:
// the least a Win32 program does to show a window like the exercise window at its start, with
// the same nine standard controls in the same places, the same ones hidden, the start picture
// read by the system's own loader, the system's default font. Closed, the program ends, as
// Mirabund.exe does, so that the benchmark sees and ends both alike. Started with "empty", it
// shows the window without controls: the least any window costs, beside which the controls' cost shows.
#include <windows.h>

namespace {

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND control(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, RECT place)
{
    HWND made = CreateWindowExW(0, window_class, text, WS_CHILD | style, place.left, place.top, place.right,
                                place.bottom, parent, nullptr, nullptr, nullptr);
    SendMessageW(made, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return made;
}

void add_controls(HWND window)
{
    HWND picture = control(window, L"STATIC", nullptr, WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, {32, 48, 400, 225});
    SendMessageW(
        picture, STM_SETIMAGE, IMAGE_BITMAP,
        LPARAM(LoadImageW(nullptr, L".\\bilder\\bild_start_mirabund.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    control(window, L"EDIT", nullptr, WS_BORDER, {192, 304, 49, 40});
    control(window, L"BUTTON", L"Start", WS_VISIBLE | BS_PUSHBUTTON, {64, 304, 75, 25});
    control(window, L"BUTTON", L"Stop", BS_PUSHBUTTON, {280, 304, 75, 25});
    control(window, L"EDIT", nullptr, WS_BORDER, {64, 384, 33, 24});
    control(window, L"STATIC", L"Richtige", 0, {64, 416, 39, 13});
    control(window, L"STATIC", L"Tipp` ein geschwind wie viel da sind?", 0, {80, 16, 200, 19});
    control(window, L"STATIC", L"\u00a9 2024\u20132026 Lena und Tom Birkholz \"Rechenzwerge\"", WS_VISIBLE,
            {88, 448, 304, 13});
    HWND choice = control(window, L"BUTTON", L"Auswahl", WS_VISIBLE | BS_GROUPBOX, {384, 288, 65, 153});
    const wchar_t* const items[] = {L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10"};
    for (int i = 0; i < 8; ++i) {
        HWND item = control(choice, L"BUTTON", items[i], WS_VISIBLE | BS_AUTORADIOBUTTON, {10, 20 + i * 16, 50, 16});
        SendMessageW(item, BM_SETCHECK, i == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int show)
{
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.lpszClassName = L"BareWindow";
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, L"BareWindow", L"Bare", WS_OVERLAPPEDWINDOW, 783, 247, 464, 503, nullptr, nullptr,
                                  instance, nullptr);
    if (lstrcmpW(command_line, L"empty") != 0)
        add_controls(window);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
