#include "platform/control.h"

#include "platform/web/fonts.h"
#include "platform/web/native.h"

namespace platform {

using web::val;

Control::Control(std::unique_ptr<Native> native)
    : native_(std::move(native))
{
}

Control::~Control() = default;

void Control::show()
{
    native_->element.set("hidden", false);
}

// Hidden, a focused element gives the focus to its window itself: the window stays the active
// one without a focused control, and Tab starts again at its first (window.cpp).
void Control::hide()
{
    val element = native_->element;
    const bool had_focus = element.call<bool>("contains", web::document()["activeElement"]);
    element.set("hidden", true);
    if (had_focus)
        native_->form.window.call<void>("focus");
}

bool Control::visible() const
{
    return !native_->element["hidden"].as<bool>() && !native_->form.window["hidden"].as<bool>();
}

// A window not shown yet takes the control as the one to focus when it is. A radio group gives
// the focus to its checked item, as the keyboard does.
void Control::set_focus()
{
    val target = native_->element;
    if (target["tagName"].as<std::string>() == "FIELDSET")
        target = target.call<val>("querySelector", val("input:checked"));
    native_->form.focus = target;
    if (!native_->form.window["hidden"].as<bool>())
        target.call<void>("focus");
}

void Control::set_font(const Font& font)
{
    native_->element["style"].set("font", web::css_font(font));
}

void Control::set_accessible_name(std::string_view name)
{
    native_->element.call<void>("setAttribute", val("aria-label"), web::text(name));
}

// A hidden element of the window holds the description, which the control names.
void Control::set_accessible_description(std::string_view description)
{
    const std::string id = native_->element["id"].as<std::string>() + "_description";
    val holder = web::document().call<val>("getElementById", val(id));
    if (holder.isNull()) {
        holder = web::make("span", native_->form.window);
        holder.set("id", id);
        holder.set("hidden", true);
        native_->element.call<void>("setAttribute", val("aria-describedby"), val(id));
    }
    holder.set("textContent", web::text(description));
}

// A new node in the live region each time, so that the same message again is spoken again.
void Control::announce(std::string_view message)
{
    val line = web::document().call<val>("createElement", val("p"));
    line.set("textContent", web::text(message));
    native_->form.announcer.call<void>("replaceChildren", line);
}

} // namespace platform
