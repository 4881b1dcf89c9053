#include "platform/window.h"

#include "platform/error_box.h"
#include "platform/web/fonts.h"
#include "platform/web/native.h"

#include <algorithm>
#include <vector>

namespace platform {

using web::val;

namespace {

// The page's place for the windows, side by side; the page itself where it has none.
val desktop()
{
    val place = web::document().call<val>("getElementById", val("desktop"));
    return place.isNull() ? web::document()["body"] : place;
}

std::string px(int length)
{
    return std::to_string(length) + "px";
}

// The window's controls that Tab reaches, in the page's order: of a group's radios the checked one.
std::vector<val> tab_stops(const Form::Native& form)
{
    val found = form.client.call<val>("querySelectorAll",
                                      val("input:not([disabled]):not([type=radio]), input[type=radio]:checked, "
                                          "button:not([disabled]), textarea:not([disabled])"));
    std::vector<val> stops;
    for (int index = 0; index < found["length"].as<int>(); ++index)
        if (found[index].call<val>("getClientRects")["length"].as<int>() > 0)
            stops.push_back(found[index]);
    return stops;
}

// Tab goes round inside the window, as in a desktop window: from its last control to its first,
// and back with Shift, and from the window itself, which holds the focus while none of its
// controls does, to its first or last; the page would leave the window.
void wrap_tab(const Form::Native& form, val event)
{
    if (event["key"].as<std::string>() != "Tab" || event["ctrlKey"].as<bool>() || event["altKey"].as<bool>())
        return;
    const std::vector<val> stops = tab_stops(form);
    if (stops.empty())
        return;
    const bool back = event["shiftKey"].as<bool>();
    val active = web::document()["activeElement"];
    if (!(active == form.window) && !(active == (back ? stops.front() : stops.back())))
        return;
    event.call<void>("preventDefault");
    (back ? stops.back() : stops.front()).call<void>("focus");
}

// Focus given back keeps a text field's selection, as a desktop window's activation does; only
// the keyboard's focus selects the whole text.
void refocus(val control)
{
    if (control["selectionStart"].isUndefined() || control["selectionStart"].isNull()) {
        control.call<void>("focus");
        return;
    }
    val start = control["selectionStart"];
    val end = control["selectionEnd"];
    val direction = control["selectionDirection"];
    control.call<void>("focus");
    control.call<void>("setSelectionRange", start, end, direction);
}

} // namespace

// A window of the designed outer size, its title bar included. The main window is a region of
// the page named by its title, a window with an owner a non-modal dialog beside it.
Form::Form(Rect designed, const char* name, Form* owner)
    : native_(std::make_unique<Native>())
{
    Native& form = *native_;
    form.main = !owner;
    form.window = web::make("section", desktop());
    form.window.set("id", val(name));
    form.window["classList"].call<void>("add", val("window"));
    form.window.call<void>("setAttribute", val("role"), val(owner ? "dialog" : "region"));
    form.window.call<void>("setAttribute", val("aria-labelledby"), val(std::string(name) + "_title"));
    form.window["style"].set("width", px(designed.width));
    form.window["style"].set("height", px(designed.height));
    form.window.set("hidden", true);
    form.title = web::make("h2", form.window);
    form.title.set("id", val(std::string(name) + "_title"));
    form.client = web::make("div", form.window);
    form.client["classList"].call<void>("add", val("client"));
    form.announcer = web::make("div", form.window);
    form.announcer["classList"].call<void>("add", val("announcer"));
    form.announcer.call<void>("setAttribute", val("role"), val("status"));
    form.window.set("tabIndex", -1);
    web::listen(form.window, "focusin", [&form](val event) {
        if (!(event["target"] == form.window))
            form.focus = event["target"];
    });
    web::listen(form.window, "keydown", [&form](val event) { wrap_tab(form, event); });
}

Form::~Form()
{
    native_->window.call<void>("remove");
}

// The main window's title is the page's, as a tab shows it.
void Form::set_title(std::string_view title)
{
    native_->title.set("textContent", web::text(title));
    if (native_->main)
        web::document().set("title", web::text(title));
}

void Form::set_font(const Font& font)
{
    native_->client["style"].set("font", web::css_font(font));
}

// The page's order is the tab order: the controls move to the end of their window in turn.
void Form::set_tab_order(std::initializer_list<Control*> controls)
{
    for (const Control* control : controls)
        native_->client.call<void>("append", web::element(*control));
}

void Form::show_in_front()
{
    Native& form = *native_;
    const bool opening = form.window["hidden"].as<bool>();
    form.window.set("hidden", false);
    if (opening)
        for (const Handler& handler : form.on_open)
            guarded(handler);
    // A window opened later may stand below the fold on a narrow screen.
    if (opening && !form.main) {
        val nearest = val::object();
        nearest.set("block", val("nearest"));
        form.window.call<void>("scrollIntoView", nearest);
    }
    // The window gives the focus back to the control that had it, or else, as a desktop window,
    // to its first control; without one it holds the focus itself.
    const bool has_focus = form.window.call<bool>("contains", web::document()["activeElement"]);
    if (has_focus)
        return;
    const std::vector<val> stops = tab_stops(form);
    const bool focus_kept
        = std::any_of(stops.begin(), stops.end(), [&](const val& stop) { return stop == form.focus; });
    if (focus_kept)
        refocus(form.focus);
    else
        (stops.empty() ? form.window : stops.front()).call<void>("focus");
}

// The main window ends the program with its tab, where the browser lets a page close itself.
void Form::close()
{
    if (native_->main)
        val::global("window").call<void>("close");
    else
        native_->window.set("hidden", true);
}

bool Form::visible() const
{
    return !native_->window["hidden"].as<bool>();
}

void Form::on_open(Handler handler)
{
    native_->on_open.push_back(std::move(handler));
}

} // namespace platform
