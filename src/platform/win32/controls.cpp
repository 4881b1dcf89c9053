#include "platform/controls.h"
#include "platform/backend.h"

#include "platform/win32/accessibility.h"
#include "platform/win32/native.h"
#include "platform/win32/scale.h"
#include "platform/win32/subclass.h"
#include "platform/win32/text.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

// Puts a control's window at `place` in its parent's client area. One that is there already is
// left alone: moving it costs Wine a round of messages all the same, for every control at every
// fitting of the window.
void move_window(HWND window, RECT place)
{
    RECT now;
    GetWindowRect(window, &now);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&now), 2);
    if (!EqualRect(&now, &place))
        SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// ---- Every control --------------------------------------------------------------------------

Control::Native::Native(Form& owner, Rect place, const char* design_name)
    : form(owner.native())
    , designed(place)
    , name(win32::widen(design_name))
    , id(owner.native().next_id())
{
    form.add(*this);
}

Control::Native::~Native()
{
    form.remove(*this);
    if (hwnd) {
        win32::clear_design_name(hwnd);
        DestroyWindow(hwnd);
    }
}

HWND Control::Native::make_window(const wchar_t* window_class, DWORD style, DWORD ex_style, const std::wstring& text)
{
    return form.make_child(window_class, style, ex_style, text, id, win32::scaled(designed));
}

void Control::Native::adopt(HWND window)
{
    hwnd = window;
    win32::set_design_name(hwnd, name);
    apply_font(form.font());
    form.controls_changed();
}

bool Control::Native::contains(HWND window) const
{
    if (!window)
        return false;
    for (HWND part : windows())
        if (part == window)
            return true;
    return false;
}

RECT Control::Native::bounds() const
{
    return win32::scaled(designed);
}

void Control::Native::place(POINT scroll)
{
    RECT at = bounds();
    OffsetRect(&at, -scroll.x, -scroll.y);
    move_window(hwnd, at);
}

void Control::Native::apply_font(HFONT font)
{
    // A hidden window is drawn anew when it is shown: redrawing it now would cost Wine a round trip
    // for each control.
    const BOOL redraw = IsWindowVisible(form.window());
    for (HWND part : windows())
        SendMessageW(part, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

HFONT Control::Native::current_font() const
{
    return own_font ? own_font : form.font();
}

bool Control::Native::visible() const
{
    return GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE;
}

void Control::Native::set_visible(bool show)
{
    if (!show)
        form.drop_focus_of(*this);
    // In a hidden window the style alone shows or hides a control: ShowWindow would cost Wine a
    // change of the control's place with its messages and round trips, for nothing on the screen.
    const bool on_screen = IsWindowVisible(form.window());
    for (HWND part : windows())
        if (on_screen)
            ShowWindow(part, show ? SW_SHOWNA : SW_HIDE);
        else
            win32::set_style_bit(part, WS_VISIBLE, show);
    form.controls_changed();
}

Control::Control(std::unique_ptr<Native> native)
    : native_(std::move(native))
{
}

Control::~Control() = default;

void Control::show()
{
    native_->set_visible(true);
}

void Control::hide()
{
    native_->set_visible(false);
}

bool Control::visible() const
{
    return native_->visible();
}

void Control::set_focus()
{
    if (native_->visible())
        native_->form.focus(native_->focus_target());
}

void Control::set_font(const Font& font)
{
    native_->own_font = win32::font_for(font);
    native_->apply_font(native_->own_font);
    native_->form.controls_changed();
}

void Control::set_accessible_name(std::string_view name)
{
    if (!native_->named_by_caption())
        win32::set_accessible_name(native_->hwnd, win32::widen(name));
}

void Control::set_accessible_description(std::string_view description)
{
    win32::set_accessible_description(native_->hwnd, win32::widen(description));
}

void Control::announce(std::string_view message)
{
    win32::announce(native_->hwnd, win32::widen(message));
}

namespace {

// Each control starts a group of its own: the arrow keys move within a radio group only.
constexpr DWORD control_style = WS_CHILD | WS_VISIBLE | WS_GROUP;

// ---- Button ---------------------------------------------------------------------------------

struct ButtonNative : Control::Native {
    ButtonNative(Form& owner, Rect place, const char* design_name, std::string_view caption)
        : Native(owner, place, design_name)
    {
        adopt(make_window(WC_BUTTONW, control_style | BS_PUSHBUTTON, 0, win32::widen(caption)));
        win32::set_accessible_role(hwnd, ROLE_SYSTEM_PUSHBUTTON);
    }

    void command(HWND, WORD code) override
    {
        if (code == BN_CLICKED && click)
            guarded(click);
    }
    bool named_by_caption() const override { return true; }

    Handler click;
};

// ---- Label ----------------------------------------------------------------------------------

struct LabelNative : Control::Native {
    LabelNative(Form& owner, Rect place, bool fits_text, const char* design_name, std::string_view caption)
        : Native(owner, place, design_name)
        , sized_to_text(fits_text)
    {
        // SS_NOTIFY: clicks, and the mouse messages that the tooltip watches.
        adopt(make_window(WC_STATICW, control_style | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, win32::widen(caption)));
        win32::set_accessible_role(hwnd, ROLE_SYSTEM_STATICTEXT);
    }

    RECT bounds() const override
    {
        RECT at = Native::bounds();
        if (sized_to_text) {
            const SIZE text = text_size();
            at.right = at.left + text.cx;
            at.bottom = at.top + text.cy;
        }
        return at;
    }

    SIZE text_size() const { return win32::text_extent(current_font(), win32::window_text(hwnd)); }

    void command(HWND, WORD code) override
    {
        if (code == STN_CLICKED && click)
            guarded(click);
    }
    bool named_by_caption() const override { return true; }

    const bool sized_to_text;
    Handler click;
    std::wstring tooltip_text;
};

// ---- Radio group ----------------------------------------------------------------------------

struct RadioGroupNative : Control::Native {
    RadioGroupNative(Form& owner, Rect place, const char* design_name, std::string_view caption,
                     std::initializer_list<std::string_view> labels)
        : Native(owner, place, design_name)
    {
        const HWND frame = make_window(WC_BUTTONW, control_style | BS_GROUPBOX, 0, win32::widen(caption));
        const std::vector<RECT> places = item_places(bounds(), int(labels.size()));
        DWORD style = control_style;
        for (std::string_view label : labels) {
            items.push_back(form.make_child(WC_BUTTONW, style | BS_AUTORADIOBUTTON, 0, win32::widen(label),
                                            form.next_id(), places[items.size()]));
            // Checked while it is the only item: checking an item unchecks the rest of its group,
            // found by walks over all the window's controls (2 ms under Wine with eight items).
            if (items.size() == 1)
                SendMessageW(items[0], BM_SETCHECK, BST_CHECKED, 0);
            style = WS_CHILD | WS_VISIBLE;
        }
        adopt(frame);
        win32::set_accessible_role(frame, ROLE_SYSTEM_GROUPING);
        for (HWND item : items)
            win32::set_accessible_role(item, ROLE_SYSTEM_RADIOBUTTON);
    }

    ~RadioGroupNative() override
    {
        for (HWND item : items)
            DestroyWindow(item);
    }

    std::vector<HWND> windows() const override
    {
        std::vector<HWND> parts{hwnd};
        parts.insert(parts.end(), items.begin(), items.end());
        return parts;
    }
    HWND focus_target() const override { return items.at(std::size_t(selected())); }
    HWND tab_stop() const override { return items.at(0); }

    // Inside the frame's edge of 3 pixels and below the caption, which stands on its top line.
    std::vector<RECT> item_places(RECT frame, int count) const
    {
        const int edge = win32::scaled(3);
        const int top = win32::text_extent(current_font(), L"0").cy + win32::scaled(1);
        const Rect inner{frame.left + edge, frame.top + top, frame.right - frame.left - 2 * edge,
                         frame.bottom - frame.top - top - edge};
        std::vector<RECT> places;
        for (const Rect& at : backend::radio_item_places(
                 inner, [](int length) { return win32::scaled(length); }, count))
            places.push_back({at.left, at.top, at.left + at.width, at.top + at.height});
        return places;
    }

    void place(POINT scroll) override
    {
        Native::place(scroll);
        const std::vector<RECT> places = item_places(bounds(), int(items.size()));
        for (std::size_t index = 0; index < items.size(); ++index) {
            RECT at = places[index];
            OffsetRect(&at, -scroll.x, -scroll.y);
            move_window(items[index], at);
        }
    }

    int selected() const
    {
        for (std::size_t index = 0; index < items.size(); ++index)
            if (SendMessageW(items[index], BM_GETCHECK, 0, 0) == BST_CHECKED)
                return int(index);
        return 0;
    }

    std::vector<HWND> items;
};

// ---- Multi-line text field ------------------------------------------------------------------

// Wine's multi-line field lays out every line it is given before it answers again: about half a
// second for each megabyte in lines, and far longer for one long line that it wraps (100 KB:
// 3 s). A long paste therefore goes in in pieces, one at each turn of the event loop, so that
// the program answers in between; the whole text arrives, each piece where the caret is, as the
// one before left it.
constexpr std::size_t paste_piece = 8192;
constexpr UINT paste_next_piece = WM_APP;

// The clipboard's text up to its first NUL, as the field's own paste takes it; empty where there
// is none.
std::wstring clipboard_text(HWND owner)
{
    std::wstring text;
    if (!OpenClipboard(owner))
        return text;
    if (const HANDLE memory = GetClipboardData(CF_UNICODETEXT))
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(memory))) {
            text.assign(locked, wcsnlen(locked, GlobalSize(memory) / sizeof(wchar_t)));
            GlobalUnlock(memory);
        }
    CloseClipboard();
    return text;
}

struct TextAreaNative : Control::Native {
    TextAreaNative(Form& owner, Rect place, const char* design_name, std::string_view text)
        : Native(owner, place, design_name)
    {
        // Without ES_AUTOHSCROLL the lines wrap at words; no WS_VSCROLL or WS_HSCROLL: no bars.
        adopt(make_window(WC_EDITW, control_style | ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                          WS_EX_CLIENTEDGE, L""));
        win32::set_accessible_role(hwnd, ROLE_SYSTEM_TEXT);
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0); // no length limit, as the answer field
        // The text comes once the font is set: the field lays its text out anew for each font, which
        // costs Wine 1 ms for the licence text.
        SetWindowTextW(hwnd, win32::with_crlf(win32::widen(text)).c_str());
        subclass.emplace(hwnd, *this);
    }

    // True where the paste goes in in pieces; a short one is left to the field.
    bool paste()
    {
        std::wstring text = clipboard_text(hwnd);
        if (pasting.empty() && text.size() <= paste_piece)
            return false;
        const bool started = pasting.empty();
        pasting.erase(0, pasted);
        pasting += text;
        pasted = 0;
        if (started)
            insert_piece();
        return true;
    }

    // A line break or a character of two units is never torn apart.
    void insert_piece()
    {
        std::size_t length = std::min(paste_piece, pasting.size() - pasted);
        const wchar_t last = pasting[pasted + length - 1];
        if (pasted + length < pasting.size() && (last == L'\r' || IS_HIGH_SURROGATE(last)))
            ++length;
        const std::wstring piece = pasting.substr(pasted, length);
        pasted += length;
        SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(piece.c_str()));
        if (pasted < pasting.size()) {
            PostMessageW(hwnd, paste_next_piece, 0, 0);
            return;
        }
        std::wstring().swap(pasting);
        pasted = 0;
        // Undoing would take back the last piece alone.
        SendMessageW(hwnd, EM_EMPTYUNDOBUFFER, 0, 0);
    }

    LRESULT subclass_procedure(UINT message, WPARAM wparam, LPARAM lparam)
    {
        bool handled = false;
        guarded([&] {
            if (message == WM_PASTE)
                handled = paste();
            else if (message == paste_next_piece && !pasting.empty()) {
                insert_piece();
                handled = true;
            }
        });
        return handled ? 0 : subclass->own(message, wparam, lparam);
    }

    std::optional<win32::Subclass<TextAreaNative>> subclass;
    std::wstring pasting;
    std::size_t pasted = 0;
};

template <class Kind>
Kind& kind_of(const Control& control)
{
    return static_cast<Kind&>(control.native());
}

} // namespace

Button::Button(Form& form, Rect place, const char* name, std::string_view caption)
    : Control(std::make_unique<ButtonNative>(form, place, name, caption))
{
}

void Button::set_caption(std::string_view caption)
{
    SetWindowTextW(native().hwnd, win32::widen(caption).c_str());
}

void Button::on_click(Handler handler)
{
    kind_of<ButtonNative>(*this).click = std::move(handler);
}

Label::Label(Form& form, Rect place, const char* name, std::string_view caption)
    : Control(std::make_unique<LabelNative>(form, place, false, name, caption))
{
}

Label::Label(Form& form, Point place, const char* name, std::string_view caption)
    : Control(std::make_unique<LabelNative>(form, Rect{place.x, place.y, 0, 0}, true, name, caption))
{
}

void Label::set_caption(std::string_view caption)
{
    SetWindowTextW(native().hwnd, win32::widen(caption).c_str());
    native().form.controls_changed();
}

void Label::on_click(Handler handler)
{
    kind_of<LabelNative>(*this).click = std::move(handler);
    win32::set_accessible_click(native().hwnd);
}

void Label::set_tooltip(std::string_view text, int wake_up_ms, int duration_ms)
{
    LabelNative& label = kind_of<LabelNative>(*this);
    label.tooltip_text = win32::widen(text);
    // The tooltip window costs Mirabund's start under Wine 6 ms; it is not needed before the mouse
    // can reach the label.
    label.form.after_shown([&label, wake_up_ms, duration_ms] {
        const HWND tooltip = label.form.tooltip();
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = label.form.window();
        tool.uId = reinterpret_cast<UINT_PTR>(label.hwnd);
        tool.lpszText = label.tooltip_text.data();
        SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(wake_up_ms, 0));
        SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(duration_ms, 0));
    });
}

RadioGroup::RadioGroup(Form& form, Rect place, const char* name, std::string_view caption,
                       std::initializer_list<std::string_view> items)
    : Control(std::make_unique<RadioGroupNative>(form, place, name, caption, items))
{
}

int RadioGroup::item_index() const
{
    return kind_of<RadioGroupNative>(*this).selected();
}

void RadioGroup::set_item_index(int index)
{
    const auto& items = kind_of<RadioGroupNative>(*this).items;
    if (index < 0 || index >= int(items.size()))
        return;
    for (std::size_t item = 0; item < items.size(); ++item)
        SendMessageW(items[item], BM_SETCHECK, int(item) == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

TextArea::TextArea(Form& form, Rect place, const char* name, std::string_view text)
    : Control(std::make_unique<TextAreaNative>(form, place, name, text))
{
}

std::string TextArea::text() const
{
    return win32::narrow(win32::without_cr(win32::window_text(native().hwnd)));
}

} // namespace platform
