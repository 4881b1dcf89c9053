#pragma once

// What the tests on the driver share: the error box recorded instead of shown, readable failures,
// and a working folder with the built pictures. Plain C++, for every backend.

#include "driver.h"

#include "platform/error_box.h"
#include "platform/geometry.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace platform {

inline bool operator==(Colour a, Colour b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline bool operator==(Rect a, Rect b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

} // namespace platform

template <>
struct doctest::StringMaker<std::vector<std::string>> {
    static doctest::String convert(const std::vector<std::string>& texts)
    {
        std::ostringstream text;
        text << '{';
        for (std::size_t i = 0; i < texts.size(); ++i)
            text << (i ? ", " : "") << '"' << texts[i] << '"';
        text << '}';
        return text.str().c_str();
    }
};

template <>
struct doctest::StringMaker<driver::Selection> {
    static doctest::String convert(const driver::Selection& selection)
    {
        std::ostringstream text;
        text << '{' << selection.start << ", " << selection.end << '}';
        return text.str().c_str();
    }
};

template <>
struct doctest::StringMaker<std::vector<driver::Item>> {
    static doctest::String convert(const std::vector<driver::Item>& items)
    {
        std::string text;
        for (const driver::Item& item : items)
            text += item.caption + (item.checked ? "* " : " ");
        return text.c_str();
    }
};

template <>
struct doctest::StringMaker<driver::ScrollBars> {
    static doctest::String convert(const driver::ScrollBars& bars)
    {
        std::ostringstream text;
        text << (bars.horizontal ? "horizontal" : "no horizontal") << ", "
             << (bars.vertical ? "vertical" : "no vertical");
        return text.str().c_str();
    }
};

template <>
struct doctest::StringMaker<platform::Colour> {
    static doctest::String convert(const platform::Colour& colour)
    {
        std::ostringstream text;
        text << "rgb(" << int(colour.red) << ", " << int(colour.green) << ", " << int(colour.blue) << ')';
        return text.str().c_str();
    }
};

template <>
struct doctest::StringMaker<platform::Rect> {
    static doctest::String convert(const platform::Rect& place)
    {
        std::ostringstream text;
        text << place.left << ", " << place.top << ", " << place.width << " x " << place.height;
        return text.str().c_str();
    }
};

// Records what would be shown in the error box, instead of blocking on it, and runs `while_shown`
// where the box would show; the box in place before comes back at the end.
class ErrorBoxes {
public:
    explicit ErrorBoxes(std::function<void()> while_shown = {})
        : previous(platform::replace_error_box([this, while_shown](const std::string& text) {
            shown.push_back(text);
            if (while_shown)
                while_shown();
        }))
    {
    }
    ~ErrorBoxes() { platform::replace_error_box(std::move(previous)); }
    ErrorBoxes(const ErrorBoxes&) = delete;
    ErrorBoxes& operator=(const ErrorBoxes&) = delete;

    std::vector<std::string> shown;

private:
    platform::ErrorBox previous;
};

// A working folder of the test's own under the system's temporary folder, with a copy of the
// built pictures in bilder/ unless told otherwise; the old working folder comes back at the end,
// and the folder goes.
class WorkingFolder {
public:
    explicit WorkingFolder(bool with_pictures = true)
        : previous(std::filesystem::current_path())
        , built(std::filesystem::absolute(MIRABUND_BILDER_DIR))
        , path(made())
    {
        std::filesystem::current_path(path);
        if (with_pictures)
            std::filesystem::copy(built, path / "bilder");
    }
    ~WorkingFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // A picture of the folder, by the path the exercise loads it from (".\bilder\name").
    static std::filesystem::path picture(const std::string& designed)
    {
        std::string path = designed;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        return std::filesystem::absolute(path);
    }

private:
    static std::filesystem::path made()
    {
        std::random_device random;
        for (;;) {
            std::filesystem::path made
                = std::filesystem::temp_directory_path() / ("mirabund-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(made))
                return made;
        }
    }

    const std::filesystem::path previous;
    const std::filesystem::path built;
    const std::filesystem::path path;
};
