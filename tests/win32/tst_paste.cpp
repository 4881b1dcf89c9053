// Pasting into every text field of both windows, whatever the clipboard holds: the plain text
// offered goes in whole, nothing where there is none, nothing into the read-only count field,
// and the answer field judges what was pasted by its first character.
#include "program_windows.h"

#include <doctest.h>

#include <cstring>
#include <string>

using win32_test::ProgramWindows;
using win32_test::window_of;

namespace {

// A megabyte of text, in lines for the multi-line field and on one line for the others, which
// take a pasted text up to its first line break only. (Wine's multi-line field wraps one line of
// a megabyte only after minutes.)
std::wstring long_text(bool in_lines)
{
    std::wstring text;
    while (text.size() < 1'000'000)
        text += in_lines ? L"Äpfel und Birnen, zehn Stück.\r\n" : L"Äpfel und Birnen, zehn Stück. ";
    return text;
}

// What the clipboard holds, by name, and the text that a paste of it inserts.
struct Clipboard {
    const char* state;
    std::wstring inserted;
};

bool put_text(const std::wstring& text)
{
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory))
        return true;
    GlobalFree(memory);
    return false;
}

// Whether the clipboard holds the state now; the clipboard is opened for an owner window, without
// which nothing can be put on it.
bool put_on_clipboard(HWND owner, const std::string& state, const std::wstring& long_one = L"")
{
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    bool done = true;
    if (state == "plain text")
        done = put_text(L"Äpfel 7");
    else if (state == "very long text")
        done = put_text(long_one);
    else if (state == "digit first")
        done = put_text(L"7abc");
    else if (state == "only a bitmap")
        done = SetClipboardData(CF_BITMAP, CreateBitmap(4, 4, 1, 32, nullptr)) != nullptr;
    CloseClipboard();
    return done;
}

void paste(HWND field, const std::string& route)
{
    if (route == "WM_PASTE")
        SendMessageW(field, WM_PASTE, 0, 0);
    else
        win32_test::press('V', VK_CONTROL);
}

// Both windows open, a question asked; the field's window in front with the focus on it.
struct Asking : ProgramWindows {
    bool focus_on(const std::wstring& name)
    {
        if (!win32_test::shown_and_active(Form1))
            return false;
        SendMessageW(control(L"BtStart"), BM_CLICK, 0, 0);
        platform::Form& window = name == L"Memo1" ? static_cast<platform::Form&>(FormLizenz) : Form1;
        if (!win32_test::shown_and_active(window))
            return false;
        SetFocus(control(name));
        return GetFocus() == control(name);
    }
};

} // namespace

TEST_CASE("every paste into every field inserts the plain text offered, nothing else")
{
    for (const wchar_t* field : {L"Edit1", L"Edit2", L"Memo1"}) {
        CAPTURE(platform::win32::narrow(field));
        Asking windows;
        const HWND control = windows.control(field);
        REQUIRE(windows.focus_on(field));
        const std::wstring before = windows.text_of(field);
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const bool read_only = GetWindowLongPtrW(control, GWL_STYLE) & ES_READONLY;
        const std::wstring long_one = long_text(field == std::wstring(L"Memo1"));
        const Clipboard states[] = {
            {"nothing copied", L""}, {"plain text", L"Äpfel 7"}, {"very long text", long_one}, {"only a bitmap", L""}};
        for (const char* route : {"WM_PASTE", "Ctrl+V"})
            for (const Clipboard& clipboard : states) {
                CAPTURE(route);
                CAPTURE(clipboard.state);
                SetWindowTextW(control, before.c_str());
                SendMessageW(control, EM_SETSEL, start, end);
                std::wstring expected = before;
                if (!read_only)
                    expected.replace(start, end - start, clipboard.inserted);
                REQUIRE(put_on_clipboard(window_of(windows.Form1), clipboard.state, long_one));
                paste(control, route);
                // A long paste into the licence text arrives in pieces, at the event loop's turns.
                win32_test::pump_until([&] { return windows.text_of(field).size() == expected.size(); }, 20'000);
                REQUIRE(GetFocus() == control);
                CHECK(windows.text_of(field).size() == expected.size());
                CHECK(windows.text_of(field) == expected);
            }
        CHECK(windows.boxes.shown.empty());
    }
}

TEST_CASE("a pasted answer is judged by its first character, once")
{
    struct Row {
        int quantity;
        int right_answers;
        const wchar_t* answer_field;
    };
    for (const char* route : {"WM_PASTE", "Ctrl+V"})
        for (const Row& row : {Row{7, 1, L"?"}, Row{3, 0, L"??"}}) {
            CAPTURE(route);
            CAPTURE(row.quantity);
            Asking windows;
            const int quantity = row.quantity;
            windows.Form1.set_random_source([quantity](int) { return quantity; });
            REQUIRE(win32_test::shown_and_active(windows.Form1));
            // The largest bound, 10, so that 7 can be drawn.
            SendMessageW(win32_test::radio_buttons(window_of(windows.Form1)).back(), BM_CLICK, 0, 0);
            REQUIRE(windows.focus_on(L"Edit1"));
            REQUIRE(Unit_mirabund::aktuelle_zahl == row.quantity);
            REQUIRE(put_on_clipboard(window_of(windows.Form1), "digit first"));
            paste(windows.control(L"Edit1"), route);
            CHECK(Unit_mirabund::anzahl_richtige == row.right_answers);
            CHECK(windows.text_of(L"Edit1") == row.answer_field);
        }
}
