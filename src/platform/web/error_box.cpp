// The error box: a modal alert dialog in the page with the stop sign and OK, captioned with the
// program's name. While it shows, the rest of the page takes no input; after OK the focus goes
// back to where it was. The page cannot wait for OK, so boxes that come meanwhile wait their turn.
#include "platform/web/error_box.h"
#include "core/titles.h"
#include "platform/backend.h"
#include "platform/web/native.h"

#include <deque>
#include <utility>
#include <vector>

namespace platform::web {

std::string application_title()
{
    return core::application_title(MIRABUND_PROGRAM_FILE);
}

namespace {

struct Boxes {
    val dialog = val::null();
    val text = val::null();
    val focus_before = val::null();
    std::deque<std::string> waiting;
    std::vector<std::function<void()>> after_last;
};

Boxes& boxes()
{
    static Boxes all;
    return all;
}

void show_next()
{
    Boxes& all = boxes();
    all.text.set("textContent", val(all.waiting.front()));
    all.dialog.call<void>("showModal");
}

void restore_focus()
{
    Boxes& all = boxes();
    if (!all.focus_before.isNull() && all.focus_before["isConnected"].as<bool>())
        all.focus_before.call<void>("focus");
    all.focus_before = val::null();
}

void closed()
{
    Boxes& all = boxes();
    all.waiting.pop_front();
    if (!all.waiting.empty()) {
        show_next();
        return;
    }
    restore_focus();
    for (const std::function<void()>& then : std::exchange(all.after_last, {}))
        then();
}

void make_dialog()
{
    Boxes& all = boxes();
    all.dialog = make("dialog", document()["body"]);
    all.dialog.set("id", val("error_box"));
    all.dialog.call<void>("setAttribute", val("role"), val("alertdialog"));
    all.dialog.call<void>("setAttribute", val("aria-labelledby"), val("error_box_caption"));
    all.dialog.call<void>("setAttribute", val("aria-describedby"), val("error_box_text"));
    val caption = make("h2", all.dialog);
    caption.set("id", val("error_box_caption"));
    caption.set("textContent", val(application_title()));
    val stop = make("span", all.dialog);
    stop["classList"].call<void>("add", val("stop"));
    stop.call<void>("setAttribute", val("aria-hidden"), val("true"));
    all.text = make("p", all.dialog);
    all.text.set("id", val("error_box_text"));
    val form = make("form", all.dialog);
    form.set("method", val("dialog"));
    val ok = make("button", form);
    ok.set("id", val("error_box_ok"));
    ok.set("textContent", val("OK"));
    listen(all.dialog, "close", [](val) { closed(); });
}

// Every window of the program made inert, or taking input again.
void set_windows_inert(bool inert)
{
    val windows = document().call<val>("querySelectorAll", val(".window"));
    const int count = windows["length"].as<int>();
    for (int index = 0; index < count; ++index)
        windows[index].set("inert", inert);
}

} // namespace

void when_no_error_box(std::function<void()> then)
{
    if (boxes().waiting.empty())
        then();
    else
        boxes().after_last.push_back(std::move(then));
}

} // namespace platform::web

namespace platform::backend {

void show_native_error_box(const std::string& text)
{
    web::Boxes& all = web::boxes();
    if (all.dialog.isNull())
        web::make_dialog();
    all.waiting.push_back(text);
    if (all.waiting.size() == 1)
        web::show_next();
}

// The windows are inert while the box runs, so that also a box that returns at once, as a test's
// does, finds them refusing input; the modal dialog keeps the rest of the page inert until OK.
// The focus returns after the last box of a queue, or at once when no dialog stays open.
void around_error_box(const std::function<void()>& box)
{
    web::Boxes& all = web::boxes();
    if (all.waiting.empty())
        all.focus_before = web::document()["activeElement"];
    web::set_windows_inert(true);
    box();
    web::set_windows_inert(false);
    if (all.waiting.empty())
        web::restore_focus();
}

} // namespace platform::backend
