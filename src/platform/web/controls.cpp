#include "platform/controls.h"

#include "platform/backend.h"
#include "platform/error_box.h"
#include "platform/web/native.h"
#include "platform/web/picture_view.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

using web::val;

namespace web {

namespace {

std::string px(int length)
{
    return std::to_string(length) + "px";
}

void place(val element, Point corner)
{
    val style = element["style"];
    style.set("left", px(corner.x));
    style.set("top", px(corner.y));
}

void place(val element, Rect rect)
{
    place(element, Point{rect.left, rect.top});
    element["style"].set("width", px(rect.width));
    element["style"].set("height", px(rect.height));
}

} // namespace

// The control's element, made in the window's client area at its designed place, with its
// design name as its id.
template <class Place>
std::unique_ptr<Control::Native> made(const Form& form, const char* tag, Place where, const char* name)
{
    val element = make(tag, form.native().client);
    element.set("id", val(name));
    place(element, where);
    return std::make_unique<Control::Native>(element, form.native());
}

} // namespace web

namespace {

void run_change_handlers(Control::Native& field)
{
    for (const Handler& handler : field.on_change)
        guarded(handler);
}

} // namespace

// The digit keyboard for a tap: the program's fields take counts.
TextField::TextField(Form& form, Rect place, const char* name)
    : Control(web::made(form, "input", place, name))
{
    val input = web::element(*this);
    input.set("type", val("text"));
    input.set("inputMode", val("numeric"));
    input.set("autocomplete", val("off"));
    input.set("spellcheck", false);
    Native& field = native();
    web::listen(input, "input", [&field](val) {
        std::string now = field.element["value"].as<std::string>();
        if (now == field.text)
            return;
        field.text = std::move(now);
        run_change_handlers(field);
    });
    web::listen(input, "pointerdown", [&field](val) { field.pressed = true; });
    web::listen(input, "pointerup", [&field](val) { field.pressed = false; });
    web::listen(input, "focus", [&field](val) {
        if (!field.pressed)
            field.element.call<void>("select");
    });
}

std::string TextField::text() const
{
    return web::element(*this)["value"].as<std::string>();
}

void TextField::set_text(std::string_view text)
{
    Native& field = native();
    if (text == field.text)
        return;
    field.text = std::string(text);
    field.element.set("value", val(field.text));
    field.element.call<void>("setSelectionRange", 0, 0);
    run_change_handlers(field);
}

void TextField::on_change(Handler handler)
{
    native().on_change.push_back(std::move(handler));
}

void TextField::set_read_only(bool read_only)
{
    web::element(*this).set("readOnly", read_only);
}

namespace {

std::string css_colour(Colour colour)
{
    return "rgb(" + std::to_string(colour.red) + " " + std::to_string(colour.green) + " " + std::to_string(colour.blue)
        + ")";
}

} // namespace

// Kept under forced colours too; the selection shows inverted (the page's style sheet).
void TextField::paint_own_background(Colour background, Colour text)
{
    val style = web::element(*this)["style"];
    style.call<void>("setProperty", val("--own-background"), val(css_colour(background)));
    style.call<void>("setProperty", val("--own-text"), val(css_colour(text)));
    web::element(*this)["classList"].call<void>("add", val("own-colours"));
}

// Enter and the space bar press the button as the browser's own button does; a held Enter
// presses it once.
Button::Button(Form& form, Rect place, const char* name, std::string_view caption)
    : Control(web::made(form, "button", place, name))
{
    val button = web::element(*this);
    button.set("type", val("button"));
    button.set("textContent", web::text(caption));
    web::listen(button, "keydown", [](val event) {
        if (event["repeat"].as<bool>() && event["key"].as<std::string>() == "Enter")
            event.call<void>("preventDefault");
    });
}

void Button::set_caption(std::string_view caption)
{
    web::element(*this).set("textContent", web::text(caption));
}

void Button::on_click(Handler handler)
{
    web::listen(web::element(*this), "click", [handler = std::move(handler)](val) { handler(); });
}

Label::Label(Form& form, Rect place, const char* name, std::string_view caption)
    : Control(web::made(form, "span", place, name))
{
    web::element(*this).set("textContent", web::text(caption));
}

// Sized to its text on one line, by the style sheet.
Label::Label(Form& form, Point place, const char* name, std::string_view caption)
    : Control(web::made(form, "span", place, name))
{
    web::element(*this)["classList"].call<void>("add", val("sized-to-text"));
    web::element(*this).set("textContent", web::text(caption));
}

void Label::set_caption(std::string_view caption)
{
    web::element(*this).set("textContent", web::text(caption));
}

// A clickable line is a link for screen readers, out of the tab order as on the desktop.
void Label::on_click(Handler handler)
{
    val label = web::element(*this);
    label.call<void>("setAttribute", val("role"), val("link"));
    web::listen(label, "click", [handler = std::move(handler)](val) { handler(); });
}

namespace {

// A tooltip that shows once the pointer has rested wake_up_ms on its label, for duration_ms.
class Tooltip {
public:
    Tooltip(val label, val tip, int wake_up_ms, int duration_ms)
        : label_(label)
        , tip_(tip)
        , wake_up_ms_(wake_up_ms)
        , duration_ms_(duration_ms)
    {
    }

    void rest(val event)
    {
        end();
        const int x = event["offsetX"].as<int>();
        timer_ = web::after(wake_up_ms_, [this, x] { show(x); });
    }

    void end()
    {
        web::clear_timer(timer_);
        tip_.set("hidden", true);
    }

private:
    void show(int x)
    {
        val style = tip_["style"];
        style.set("left", std::to_string(label_["offsetLeft"].as<int>() + x) + "px");
        style.set("top", std::to_string(label_["offsetTop"].as<int>() + label_["offsetHeight"].as<int>() + 4) + "px");
        tip_.set("hidden", false);
        timer_ = web::after(duration_ms_, [this] { tip_.set("hidden", true); });
    }

    val label_;
    val tip_;
    const int wake_up_ms_;
    const int duration_ms_;
    val timer_ = val::undefined();
};

} // namespace

void Label::set_tooltip(std::string_view text, int wake_up_ms, int duration_ms)
{
    val label = web::element(*this);
    val tip = web::make("span", native().form.client);
    tip.set("id", label["id"].as<std::string>() + "_tooltip");
    tip.call<void>("setAttribute", val("role"), val("tooltip"));
    tip["classList"].call<void>("add", val("tooltip"));
    tip.set("textContent", web::text(text));
    tip.set("hidden", true);
    // Lives as long as the page, as the label does.
    auto* tooltip = new Tooltip(label, tip, wake_up_ms, duration_ms);
    web::listen(label, "pointerenter", [tooltip](val event) { tooltip->rest(event); });
    web::listen(label, "pointerleave", [tooltip](val) { tooltip->end(); });
    web::listen(label, "pointerdown", [tooltip](val) { tooltip->end(); });
}

// The items are radios of one name, so that the arrow keys move the choice and Tab enters at the
// checked one. Their places are relative to the group's padding box, inside its border of 1 pixel:
// the design's frame of 3 leaves 2 more inside it, the caption stands on its top line.
RadioGroup::RadioGroup(Form& form, Rect place, const char* name, std::string_view caption,
                       std::initializer_list<std::string_view> items)
    : Control(web::made(form, "fieldset", place, name))
{
    val group = web::element(*this);
    web::make("legend", group).set("textContent", web::text(caption));
    constexpr int caption_height = 14;
    constexpr int inside_border = 2;
    const Rect inner{inside_border, caption_height, place.width - 3 * inside_border,
                     place.height - caption_height - 2 * inside_border};
    const std::vector<Rect> places = backend::radio_item_places(
        inner, [](int length) { return length; }, int(items.size()));
    int index = 0;
    for (std::string_view item : items) {
        const Rect& at = places[std::size_t(index)];
        val line = web::make("label", group);
        line["style"].set("left", web::px(at.left));
        line["style"].set("top", web::px(at.top));
        line["style"].set("width", web::px(at.width));
        line["style"].set("height", web::px(at.height));
        val radio = web::make("input", line);
        radio.set("type", val("radio"));
        radio.set("name", val(name));
        radio.set("id", std::string(name) + "_" + std::to_string(index));
        web::make("span", line).set("textContent", web::text(item));
        ++index;
    }
    set_item_index(0);
}

int RadioGroup::item_index() const
{
    val radios = web::element(*this).call<val>("querySelectorAll", val("input"));
    const int count = radios["length"].as<int>();
    for (int index = 0; index < count; ++index)
        if (radios[index]["checked"].as<bool>())
            return index;
    return -1;
}

void RadioGroup::set_item_index(int index)
{
    val radios = web::element(*this).call<val>("querySelectorAll", val("input"));
    if (index >= 0 && index < radios["length"].as<int>())
        radios[index].set("checked", true);
}

// Tab moves the focus on, as in every browser's text area; the style sheet hides scroll bars.
TextArea::TextArea(Form& form, Rect place, const char* name, std::string_view text)
    : Control(web::made(form, "textarea", place, name))
{
    web::element(*this).set("value", web::text(text));
    // The insertion point at the start, as after every program write; the page puts it at the end.
    web::element(*this).call<void>("setSelectionRange", 0, 0);
    web::element(*this).set("spellcheck", false);
}

std::string TextArea::text() const
{
    return web::element(*this)["value"].as<std::string>();
}

PictureView::PictureView(Form& form, Rect place, const char* name)
    : Control(web::made(form, "canvas", place, name))
{
    web::element(*this).call<void>("setAttribute", val("role"), val("img"));
    web::prepare_picture(native());
}

void PictureView::load(const std::string& path)
{
    web::load_picture(native(), path);
}

} // namespace platform
