#include "platform/error_box.h"
#include "platform/web/native.h"

#include <emscripten/bind.h>

#include <utility>

namespace platform::web {

namespace {

// The one way from the page into C++: the glue wraps a Delivery into a JavaScript function that
// calls deliver with the event.
class Delivery {
public:
    explicit Delivery(std::function<void(val)> handler)
        : handler_(std::move(handler))
    {
    }

    void deliver(val event) const
    {
        guarded([&] { handler_(event); });
    }

private:
    std::function<void(val)> handler_;
};

} // namespace

EMSCRIPTEN_BINDINGS(mirabund_dispatch)
{
    emscripten::class_<Delivery>("Delivery").function("deliver", &Delivery::deliver);
}

val callback(std::function<void(val)> handler)
{
    return val::module_property("mirabund")["dispatch"](Delivery(std::move(handler)));
}

val document()
{
    return val::global("document");
}

val make(const char* tag, val parent)
{
    val made = document().call<val>("createElement", val(tag));
    parent.call<void>("append", made);
    return made;
}

val text(std::string_view utf8)
{
    return val(std::string(utf8));
}

void listen(val target, const char* type, std::function<void(val event)> handler)
{
    target.call<void>("addEventListener", val(type), callback(std::move(handler)));
}

val after(int delay_ms, std::function<void()> handler)
{
    return val::global("setTimeout")(callback([handler = std::move(handler)](val) { handler(); }), delay_ms);
}

void clear_timer(val timer)
{
    val::global("clearTimeout")(timer);
}

} // namespace platform::web
