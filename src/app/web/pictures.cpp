// The names of the pictures that the served page fetches from bilder/ before main: the exercise's
// own, from its rules, written as the page's relative paths.
#include "core/rules.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <string>

namespace {

std::string page_path(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path.starts_with("./") ? path.substr(2) : path;
}

emscripten::val picture_paths()
{
    emscripten::val paths = emscripten::val::array();
    const auto add = [&paths](const std::string& path) { paths.call<void>("push", page_path(path)); };
    add(core::start_picture);
    for (int quantity = 0; quantity <= core::largest_quantity; ++quantity)
        add(core::quantity_picture(quantity));
    // A reward at each pause and at the end, which is the last.
    for (int right = 1;; ++right) {
        const core::Progress progress = core::progress_after(right);
        if (progress != core::Progress::next_question)
            add(core::reward_picture(right));
        if (progress == core::Progress::finished)
            break;
    }
    return paths;
}

} // namespace

EMSCRIPTEN_BINDINGS(mirabund_pictures)
{
    emscripten::function("picture_paths", &picture_paths);
}
