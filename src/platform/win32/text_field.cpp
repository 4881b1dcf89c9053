// The single-line text field on the standard EDIT control, with the behaviour the exercise
// relies on: one change event for every change of the text, the program's own writes included
// and a write of the same text excluded; the insertion point at the start after a write; the
// whole text selected when the focus comes from the keyboard or the program, not from a click.
#include "platform/controls.h"

#include "platform/win32/accessibility.h"
#include "platform/win32/native.h"
#include "platform/win32/subclass.h"
#include "platform/win32/text.h"

#include <commctrl.h>
#include <oleacc.h>

#include <optional>

namespace platform {

namespace {

struct TextFieldNative : Control::Native {
    TextFieldNative(Form& owner, Rect place, const char* design_name)
        : Native(owner, place, design_name)
    {
        adopt(make_window(WC_EDITW, WS_VISIBLE | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, L""));
        win32::set_accessible_role(hwnd, ROLE_SYSTEM_TEXT);
        subclass.emplace(hwnd, *this);
        // No length limit: EDIT takes at most 30000 or 32767 characters until told otherwise.
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
    }

    // Whatever EN_CHANGE reports, the event runs only when the text differs from the last one
    // seen: typing a character over the same selected character is no change.
    void text_may_have_changed()
    {
        std::wstring now = win32::window_text(hwnd);
        if (now == last_text)
            return;
        last_text = std::move(now);
        if (change)
            guarded(change);
    }

    void write(const std::wstring& text)
    {
        if (text == win32::window_text(hwnd))
            return;
        writing = true;
        SetWindowTextW(hwnd, text.c_str());
        writing = false;
        SendMessageW(hwnd, EM_SETSEL, 0, 0);
        text_may_have_changed();
    }

    void command(HWND, WORD code) override
    {
        if (code == EN_CHANGE && !writing)
            text_may_have_changed();
    }

    HBRUSH colour(HDC dc) override
    {
        if (background) {
            SetTextColor(dc, text_colour);
            SetBkColor(dc, background_colour);
            return background->get();
        }
        if (read_only) {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return GetSysColorBrush(COLOR_WINDOW);
        }
        return nullptr;
    }

    LRESULT subclass_procedure(UINT message, WPARAM wparam, LPARAM lparam)
    {
        switch (message) {
        case WM_LBUTTONDOWN: {
            // The click sets the focus inside the default handling, before it places the caret.
            clicking = true;
            const LRESULT result = subclass->own(message, wparam, lparam);
            clicking = false;
            return result;
        }
        case WM_SETFOCUS: {
            const LRESULT result = subclass->own(message, wparam, lparam);
            if (!clicking)
                SendMessageW(hwnd, EM_SETSEL, 0, -1);
            return result;
        }
        }
        return subclass->own(message, wparam, lparam);
    }

    Handler change;
    std::wstring last_text;
    bool writing = false;
    bool clicking = false;
    bool read_only = false;
    std::optional<win32::Brush> background;
    COLORREF background_colour = 0;
    COLORREF text_colour = 0;
    std::optional<win32::Subclass<TextFieldNative>> subclass;
};

TextFieldNative& field_of(const TextField& field)
{
    return static_cast<TextFieldNative&>(field.native());
}

} // namespace

TextField::TextField(Form& form, Rect place, const char* name)
    : Control(std::make_unique<TextFieldNative>(form, place, name))
{
}

std::string TextField::text() const
{
    return win32::narrow(win32::window_text(native().hwnd));
}

void TextField::set_text(std::string_view text)
{
    field_of(*this).write(win32::widen(text));
}

void TextField::on_change(Handler handler)
{
    field_of(*this).change = std::move(handler);
}

void TextField::set_read_only(bool read_only)
{
    field_of(*this).read_only = read_only;
    SendMessageW(native().hwnd, EM_SETREADONLY, read_only, 0);
}

void TextField::paint_own_background(Colour background, Colour text)
{
    TextFieldNative& field = field_of(*this);
    field.background_colour = RGB(background.red, background.green, background.blue);
    field.text_colour = RGB(text.red, text.green, text.blue);
    field.background = win32::Brush(CreateSolidBrush(field.background_colour));
    InvalidateRect(field.hwnd, nullptr, TRUE);
}

} // namespace platform
