// The driver in the browser: the input is real, sent by the page's runner through Chromium's
// DevTools protocol (tests/web/run_driver_test.mjs), since events made inside the page are
// untrusted and type nothing; the program waits for it, and for its conditions, with Asyncify
// handing the page's events meanwhile. What the window shows is read from the DOM.
#include "driver.h"

#include "platform/web/native.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace driver {

using platform::web::val;

namespace {

// The runner's binding, called with the kind of input and what it needs, awaited until Chromium
// has delivered it.
EM_ASYNC_JS(void, send_input, (const char* kind, const char* argument),
            { await window.mirabund_input(UTF8ToString(kind), UTF8ToString(argument)); });

void send(const char* kind, const std::string& argument)
{
    send_input(kind, argument.c_str());
}

val window_of(const platform::Form& form)
{
    return form.native().window;
}

val client(const platform::Form& form)
{
    return form.native().client;
}

val find(const platform::Form& form, const char* name)
{
    return client(form).call<val>("querySelector", val("[id='" + std::string(name) + "']"));
}

val control(const platform::Form& form, const char* name)
{
    val found = find(form, name);
    if (found.isNull())
        throw std::runtime_error(std::string("no control named ") + name);
    return found;
}

val style(val element)
{
    return val::global("window").call<val>("getComputedStyle", element);
}

std::string tag(val element)
{
    return element["tagName"].as<std::string>();
}

bool is_text_field(val element)
{
    return tag(element) == "INPUT" || tag(element) == "TEXTAREA";
}

// A click at a point of the element, in the page's coordinates: the desktop may be zoomed down
// as one piece on a narrow screen.
void click_at(val element, double x, double y)
{
    val box = element.call<val>("getBoundingClientRect");
    const double scale = box["width"].as<double>() / std::max(element["offsetWidth"].as<double>(), 1.0);
    char point[64];
    std::snprintf(point, sizeof point, "%f %f", box["left"].as<double>() + x * scale,
                  box["top"].as<double>() + y * scale);
    send("click", point);
}

platform::Colour colour(const std::string& css)
{
    unsigned red = 0, green = 0, blue = 0;
    if (std::sscanf(css.c_str(), "rgb%*[a(]%u, %u, %u", &red, &green, &blue) != 3)
        throw std::runtime_error("no colour in " + css);
    return {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)};
}

val radios(const platform::Form& form, const char* name)
{
    return control(form, name).call<val>("querySelectorAll", val("input"));
}

} // namespace

int finish(int code)
{
    emscripten_force_exit(code);
    return code;
}

bool wait_until(const std::function<bool()>& done, int milliseconds)
{
    const double end = emscripten_get_now() + milliseconds;
    while (!done()) {
        if (emscripten_get_now() > end)
            return done();
        emscripten_sleep(5);
    }
    return true;
}

bool open(platform::Form& form)
{
    form.show_in_front();
    return wait_until([&] { return active(form); });
}

// A window is active in the page while it holds the keyboard focus.
bool active(const platform::Form& form)
{
    return window_of(form).call<bool>("contains", platform::web::document()["activeElement"]);
}

bool takes_input(const platform::Form& form)
{
    const bool modal = !platform::web::document().call<val>("querySelector", val("dialog:modal")).isNull();
    return !modal && window_of(form).call<val>("closest", val("[inert]")).isNull();
}

std::string title(const platform::Form& form)
{
    return form.native().title["textContent"].as<std::string>();
}

// The keys by the names that the runner's keyboard knows.
void press(Key key)
{
    static constexpr struct {
        Key key;
        const char* name;
    } names[] = {
        {Key::tab, "Tab"},
        {Key::back_tab, "Shift+Tab"},
        {Key::enter, "Enter"},
        {Key::keypad_enter, "NumpadEnter"},
        {Key::space, " "},
        {Key::escape, "Escape"},
        {Key::home, "Home"},
        {Key::end, "End"},
        {Key::select_to_end, "Shift+End"},
        {Key::delete_forward, "Delete"},
    };
    for (const auto& named : names)
        if (named.key == key)
            return send("press", named.name);
}

void type(const std::string& text)
{
    send("type", text);
}

void type_on_keypad(const std::string& digits)
{
    for (const char digit : digits)
        send("keypad", std::string(1, digit));
}

void paste(const std::string& text)
{
    send("paste", text);
}

void click(const platform::Form& form, const char* name)
{
    val element = control(form, name);
    click_at(element, element["offsetWidth"].as<double>() / 2, element["offsetHeight"].as<double>() / 2);
}

void click(const platform::Form& form, const char* name, platform::Point at)
{
    click_at(control(form, name), at.x, at.y);
}

void click_item(const platform::Form& form, const char* name, int index)
{
    val found = radios(form, name);
    if (index < 0 || index >= found["length"].as<int>())
        throw std::runtime_error(std::string(name) + " has no item " + std::to_string(index));
    val item = found[index];
    click_at(item, item["offsetWidth"].as<double>() / 2, item["offsetHeight"].as<double>() / 2);
}

bool exists(const platform::Form& form, const char* name)
{
    return !find(form, name).isNull();
}

std::string text(const platform::Form& form, const char* name)
{
    val element = control(form, name);
    if (is_text_field(element))
        return element["value"].as<std::string>();
    if (tag(element) == "FIELDSET")
        return element.call<val>("querySelector", val("legend"))["textContent"].as<std::string>();
    return element["textContent"].as<std::string>();
}

bool visible(const platform::Form& form, const char* name)
{
    val element = control(form, name);
    return element.call<val>("getClientRects")["length"].as<int>() > 0
        && style(element)["visibility"].as<std::string>() != "hidden";
}

// The window's controls are its client's children that carry a name; a tooltip is none of them.
std::vector<std::string> visible_controls(const platform::Form& form)
{
    std::vector<std::string> names;
    val children = client(form)["children"];
    for (int index = 0; index < children["length"].as<int>(); ++index) {
        const std::string name = children[index]["id"].as<std::string>();
        if (!children[index]["classList"].call<bool>("contains", val("tooltip")) && visible(form, name.c_str()))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string focused(const platform::Form& form)
{
    val focus = platform::web::document()["activeElement"];
    val inside = client(form);
    while (!focus.isNull() && !focus["parentElement"].isNull() && !(focus["parentElement"] == inside))
        focus = focus["parentElement"];
    return !focus.isNull() && !focus["parentElement"].isNull() ? focus["id"].as<std::string>() : std::string();
}

Selection selection(const platform::Form& form, const char* name)
{
    val element = control(form, name);
    if (!is_text_field(element))
        throw std::runtime_error(std::string(name) + " is no text field");
    return {element["selectionStart"].as<int>(), element["selectionEnd"].as<int>()};
}

std::vector<Item> items(const platform::Form& form, const char* name)
{
    std::vector<Item> found;
    val all = radios(form, name);
    for (int index = 0; index < all["length"].as<int>(); ++index)
        found.push_back(
            {all[index]["parentElement"]["textContent"].as<std::string>(), all[index]["checked"].as<bool>()});
    return found;
}

Colours colours(const platform::Form& form, const char* name)
{
    val painted = style(control(form, name));
    return {colour(painted["backgroundColor"].as<std::string>()), colour(painted["color"].as<std::string>())};
}

int font_pixel_size(const platform::Form& form, const char* name)
{
    return int(std::lround(std::stod(style(control(form, name))["fontSize"].as<std::string>())));
}

// In a hidden window, as the control was placed.
platform::Rect place(const platform::Form& form, const char* name)
{
    val element = control(form, name);
    if (element.call<val>("getClientRects")["length"].as<int>() == 0) {
        val placed = element["style"];
        const auto length = [&](const char* side) { return std::atoi(placed[side].as<std::string>().c_str()); };
        return {length("left"), length("top"), length("width"), length("height")};
    }
    return {element["offsetLeft"].as<int>(), element["offsetTop"].as<int>(), element["offsetWidth"].as<int>(),
            element["offsetHeight"].as<int>()};
}

// The window grows or shrinks by as much as its client area should, its frame and title bar kept.
void resize_client(platform::Form& form, int width, int height)
{
    val outer = window_of(form);
    val inner = client(form);
    const auto length = [](int pixels) { return val(std::to_string(pixels) + "px"); };
    outer["style"].set("width", length(outer["offsetWidth"].as<int>() - inner["offsetWidth"].as<int>() + width));
    outer["style"].set("height", length(outer["offsetHeight"].as<int>() - inner["offsetHeight"].as<int>() + height));
}

// A bar takes its room from the client's inside.
ScrollBars scroll_bars(const platform::Form& form)
{
    val inside = client(form);
    return {inside["offsetHeight"].as<int>() > inside["clientHeight"].as<int>(),
            inside["offsetWidth"].as<int>() > inside["clientWidth"].as<int>()};
}

} // namespace driver
