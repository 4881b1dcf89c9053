// Pastes a long text into the running Mirabund.exe's licence text and measures how long the
// program leaves a question unanswered meanwhile, and when the whole text is in.
//
//     paste_probe.exe MEGABYTES lines|line
//
// "lines" pastes the text in short lines, "line" as one line. Asks the field for its length again
// and again, each time waiting for the answer; prints the longest wait and the time until the
// field holds all of it, in seconds, or "incomplete" after two minutes.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

double now()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return double(count.QuadPart) / double(frequency.QuadPart);
}

std::wstring long_text(std::size_t megabytes, bool in_lines)
{
    const std::wstring unit = in_lines ? L"Äpfel und Birnen, zehn Stück.\r\n" : L"Äpfel und Birnen, zehn Stück. ";
    std::wstring text;
    text.reserve(megabytes * 1'000'000 + unit.size());
    while (text.size() < megabytes * 1'000'000)
        text += unit;
    return text;
}

bool put_on_clipboard(const std::wstring& text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    const bool put = SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    return put;
}

// The field's length, and how long the program took to answer.
LRESULT length_of(HWND field, double& waited)
{
    const double asked = now();
    DWORD_PTR length = 0;
    SendMessageTimeoutW(field, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 120'000, &length);
    waited = now() - asked;
    return LRESULT(length);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const HWND licence = FindWindowW(L"MirabundForm", L"Lizenzbedingungen");
    const HWND field = licence ? FindWindowExW(licence, nullptr, L"Edit", nullptr) : nullptr;
    if (!field) {
        std::puts("no licence text found");
        return 1;
    }
    const std::wstring text = long_text(std::size_t(_wtoi(argv[1])), std::wcscmp(argv[2], L"lines") == 0);
    if (!put_on_clipboard(text)) {
        std::puts("clipboard refused the text");
        return 1;
    }
    ShowWindow(licence, SW_SHOWNA);
    double waited = 0;
    const LRESULT before = length_of(field, waited);
    const double start = now();
    PostMessageW(field, WM_PASTE, 0, 0);
    double longest = 0;
    for (;;) {
        const LRESULT length = length_of(field, waited);
        longest = std::max(longest, waited);
        if (std::size_t(length - before) >= text.size()) {
            std::printf("%.3f %.3f\n", longest, now() - start);
            return 0;
        }
        if (now() - start > 120) {
            std::printf("%.3f incomplete\n", longest);
            return 0;
        }
        Sleep(10);
    }
}
