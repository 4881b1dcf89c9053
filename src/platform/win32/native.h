#pragma once

#include "platform/control.h"
#include "platform/win32/base_window.h"
#include "platform/win32/gdi.h"
#include "platform/window.h"

#include <windows.h>

#include <string>
#include <vector>

// What the Windows API backend keeps of the windows and controls; tests of the backend reach
// the real windows through it.
namespace platform {

struct Control::Native {
    Native(Form& owner, Rect place, const char* name);
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    virtual ~Native();

    // The windows that make the control, the first one first; a radio group has more than one.
    virtual std::vector<HWND> windows() const { return {hwnd}; }
    bool contains(HWND window) const;
    // Where the focus goes when the control is given it.
    virtual HWND focus_target() const { return hwnd; }
    // The window that Tab stops at.
    virtual HWND tab_stop() const { return hwnd; }
    // The place in the window's client area, in the screen's pixels, before scrolling.
    virtual RECT bounds() const;
    // Puts the control's windows in place, the client area scrolled by `scroll`.
    virtual void place(POINT scroll);
    virtual void apply_font(HFONT font);
    // A WM_COMMAND notification from one of the control's windows.
    virtual void command(HWND, WORD) { }
    // The brush for WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC, or none for the system's own.
    virtual HBRUSH colour(HDC) { return nullptr; }
    // Buttons and labels are named by their captions.
    virtual bool named_by_caption() const { return false; }

    HFONT current_font() const;
    bool visible() const;
    void set_visible(bool visible);

    Form::Native& form;
    const Rect designed;
    const std::wstring name;
    const int id;
    HWND hwnd = nullptr;
    HFONT own_font = nullptr;

protected:
    // The control's first window, made at its designed place: fitting the window when it is first
    // shown then has nothing to move, where each move costs Wine a round of messages.
    HWND make_window(const wchar_t* window_class, DWORD style, DWORD ex_style, const std::wstring& text);
    // Takes the control's first window once the kind's constructor has made it.
    void adopt(HWND window);
};

struct Form::Native : win32::BaseWindow<Form::Native> {
    Native(Rect outer, const char* design_name, Form* owner);
    ~Native();

    static const wchar_t* class_name() { return L"MirabundForm"; }
    static void fill_class(WNDCLASSEXW& window_class);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);

    HWND make_child(const wchar_t* window_class, DWORD style, DWORD ex_style, const std::wstring& text, int id,
                    RECT place);
    int next_id() { return id_counter++; }
    void add(Control::Native& control);
    void remove(Control::Native& control);
    Control::Native* control_for(HWND window) const;

    void set_tab_order(const std::vector<Control::Native*>& order);
    // Moves the focus on as Tab does (backward: as Shift+Tab).
    void tab(bool backward);
    // The focus for a control: at once while the window is active, else at its next activation.
    void focus(HWND target);
    void focus_first();
    // A control about to be hidden gives the focus up to the window itself.
    void drop_focus_of(const Control::Native& control);
    bool active() const { return GetActiveWindow() == hwnd; }

    // The controls' places or visibility changed: the scroll bars follow.
    void controls_changed();
    HWND tooltip();
    // Runs the handler once the window is on the screen: at once if it is, else just after it is
    // shown.
    void after_shown(Handler handler);
    HFONT font() const { return window_font; }
    void set_font(const platform::Font& font);
    void close();
    void show_in_front();
    // Shows the window as ShowWindow does with the program's start show state.
    void show_at_start(int show_command);

    const Rect designed;
    Form::Native* const owner;
    Handler open_handler;

private:
    void fit_controls();
    void remember_focus();
    void restore_focus();
    void scroll_by(int bar, int amount);
    void scroll_to(int bar, int position);
    void on_scroll(int bar, WORD request);

    std::vector<Control::Native*> controls;
    std::vector<Control::Native*> tab_order;
    HFONT window_font;
    HWND saved_focus = nullptr;
    HWND tooltip_window = nullptr;
    std::vector<Handler> when_shown;
    POINT scroll{0, 0};
    bool fitting_scroll_bars = false;
    bool placed_at_restore = false;
    int id_counter = 100;
};

namespace win32 {

// The program's windows, in the order of their creation; the first without an owner is the
// main window, which alone has a taskbar button.
const std::vector<Form::Native*>& program_windows();
Form::Native* main_window();

// Marks a window with its design name, for tests and tools: the property "MirabundName" holds
// a global atom of the name.
void set_design_name(HWND window, const std::wstring& name);
void clear_design_name(HWND window);

// Sets or clears one bit of the window's style, as a style of its creation would have it.
void set_style_bit(HWND window, LONG_PTR bit, bool on);

} // namespace win32

} // namespace platform
