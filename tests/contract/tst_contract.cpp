// What every backend of the platform's interface must do, stated once and run against each
// backend through its driver: real input into real controls, read back as the user sees them.
#include "window_test.h"

#include "core/failure.h"
#include "platform/controls.h"
#include "platform/window.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using driver::Key;
using driver::Selection;

namespace {

// A window with a text field, two buttons and a second field, in a tab order that differs from
// the order in which they are made.
struct Controls {
    platform::Form form{{100, 100, 300, 200}, "Form"};
    platform::Button second{form, {100, 60, 75, 25}, "Second", "Zwei"};
    platform::TextField field{form, {10, 10, 100, 30}, "Field"};
    platform::Button first{form, {10, 60, 75, 25}, "First", "Eins"};
    platform::TextField other{form, {10, 100, 60, 24}, "Other"};
    // The text the field held at each change event, seen from inside the event.
    std::vector<std::string> changes;
    int first_clicks = 0;
    int second_clicks = 0;

    Controls()
    {
        form.set_tab_order({&field, &first, &second, &other});
        field.on_change([this] { changes.push_back(field.text()); });
        first.on_click([this] { ++first_clicks; });
        second.on_click([this] { ++second_clicks; });
    }
};

} // namespace

TEST_CASE("a text field runs its change event once for every change, the program's writes included")
{
    Controls window;
    REQUIRE(driver::open(window.form));
    const struct Step {
        const char* what;
        std::function<void()> act;
        std::string text;
        std::size_t events;
        Selection selection;
    } steps[] = {
        {"the program writes", [&] { window.field.set_text("?"); }, "?", 1, {0, 0}},
        {"the program writes the same text", [&] { window.field.set_text("?"); }, "?", 1, {0, 0}},
        {"the program gives the focus",
         [&] {
             window.first.set_focus();
             window.field.set_focus();
         },
         "?",
         1,
         {0, 1}},
        {"the program writes while the field has the focus", [&] { window.field.set_text("??"); }, "??", 2, {0, 0}},
        {"a typed digit goes in front", [] { driver::type("7"); }, "7??", 3, {1, 1}},
        {"a digit on the keypad", [] { driver::type_on_keypad("3"); }, "73??", 4, {2, 2}},
        {"Delete", [] { driver::press(Key::delete_forward); }, "73?", 5, {2, 2}},
        {"a paste", [] { driver::paste("ab"); }, "73ab?", 6, {4, 4}},
        {"the program writes the same text with the insertion point inside",
         [&] { window.field.set_text("73ab?"); },
         "73ab?",
         6,
         {4, 4}},
    };
    for (const Step& step : steps) {
        CAPTURE(std::string(step.what));
        step.act();
        CHECK(window.field.text() == step.text);
        CHECK(driver::text(window.form, "Field") == step.text);
        CHECK(window.changes.size() == step.events);
        CHECK(window.changes.back() == step.text);
        CHECK(driver::selection(window.form, "Field") == step.selection);
    }
}

TEST_CASE("a write from inside the change event runs the event again, nested")
{
    platform::Form form{{100, 100, 300, 200}, "Form"};
    platform::TextField field{form, {10, 10, 100, 30}, "Field"};
    std::vector<std::string> changes;
    field.on_change([&] {
        changes.push_back(field.text());
        if (field.text() == "4")
            field.set_text("??");
    });
    field.set_text("4");
    CHECK(changes == std::vector<std::string>{"4", "??"});
    CHECK(field.text() == "??");
}

TEST_CASE("the focus from the keyboard or the program selects the whole text, a click does not")
{
    const struct Row {
        const char* how;
        const char* from;
        std::function<void(Controls&)> focus;
        bool whole_selected;
    } rows[] = {
        {"the program", "First", [](Controls& window) { window.field.set_focus(); }, true},
        {"Tab round from the last", "Other", [](Controls&) { driver::press(Key::tab); }, true},
        {"Shift+Tab back", "First", [](Controls&) { driver::press(Key::back_tab); }, true},
        {"a click", "First", [](Controls& window) { driver::click(window.form, "Field"); }, false},
    };
    for (const Row& row : rows) {
        CAPTURE(std::string(row.how));
        Controls window;
        REQUIRE(driver::open(window.form));
        window.field.set_text("??");
        (std::string(row.from) == "First" ? window.first : static_cast<platform::Control&>(window.other)).set_focus();
        REQUIRE(driver::focused(window.form) == row.from);
        row.focus(window);
        REQUIRE(driver::focused(window.form) == "Field");
        const Selection selected = driver::selection(window.form, "Field");
        if (row.whole_selected)
            CHECK(selected == Selection{0, 2});
        else
            CHECK(selected.start == selected.end);
    }
}

TEST_CASE("Tab follows the tab order that was set, Shift+Tab goes back")
{
    Controls window;
    REQUIRE(driver::open(window.form));
    // The first in tab order has the focus when the window opens.
    CHECK(driver::focused(window.form) == "Field");
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        driver::press(Key::tab);
        order.push_back(driver::focused(window.form));
    }
    CHECK(order == std::vector<std::string>{"First", "Second", "Other", "Field"});
    driver::press(Key::back_tab);
    CHECK(driver::focused(window.form) == "Other");
}

// Each press that must press nothing is followed by one that presses the button, so that a late
// click cannot pass unseen.
TEST_CASE("Enter, the keypad's Enter and Space press the focused button; Escape presses none")
{
    Controls window;
    REQUIRE(driver::open(window.form));
    window.first.set_focus();
    driver::press(Key::enter);
    CHECK(window.first_clicks == 1);
    driver::press(Key::keypad_enter);
    CHECK(window.first_clicks == 2);
    driver::press(Key::space);
    CHECK(window.first_clicks == 3);
    driver::press(Key::escape);
    driver::press(Key::space);
    CHECK(window.first_clicks == 4);
    // Nor does Enter in a text field press a button: no button is the window's default.
    window.field.set_focus();
    driver::press(Key::enter);
    window.second.set_focus();
    driver::press(Key::space);
    CHECK(window.first_clicks == 4);
    CHECK(window.second_clicks == 1);
    CHECK(window.form.visible());
}

TEST_CASE("a control hidden with the focus leaves none focused until Tab or the next activation")
{
    Controls window;
    REQUIRE(driver::open(window.form));
    window.second.set_focus();
    window.second.hide();
    CHECK(driver::focused(window.form).empty());
    driver::press(Key::enter);
    driver::press(Key::tab);
    CHECK(driver::focused(window.form) == "Field");
    CHECK(window.second_clicks == 0);

    window.first.set_focus();
    window.first.hide();
    REQUIRE(driver::focused(window.form).empty());
    platform::Form other{{500, 100, 200, 100}, "Other"};
    REQUIRE(driver::open(other));
    REQUIRE(driver::open(window.form));
    CHECK(driver::focused(window.form) == "Field");
}

namespace {

struct Group {
    platform::Form form{{100, 100, 200, 200}, "Form"};
    platform::RadioGroup group{form, {10, 10, 65, 153}, "Group", "Auswahl", {"3", "4", "5"}};

    // How many items are checked.
    int checked() const
    {
        int count = 0;
        for (const driver::Item& item : driver::items(form, "Group"))
            count += item.checked;
        return count;
    }
};

} // namespace

TEST_CASE("a radio group has one item selected, by a click or by the program")
{
    Group window;
    REQUIRE(driver::open(window.form));
    CHECK(driver::text(window.form, "Group") == "Auswahl");
    CHECK(driver::items(window.form, "Group") == std::vector<driver::Item>{{"3", true}, {"4", false}, {"5", false}});
    CHECK(window.group.item_index() == 0);
    driver::click_item(window.form, "Group", 2);
    CHECK(window.group.item_index() == 2);
    CHECK(driver::items(window.form, "Group") == std::vector<driver::Item>{{"3", false}, {"4", false}, {"5", true}});
    window.group.set_item_index(1);
    CHECK(window.group.item_index() == 1);
    CHECK(window.checked() == 1);
}

// The precondition of set_item_index: an index out of range changes nothing.
TEST_CASE("a radio group's selection out of range changes nothing, one item stays checked")
{
    for (int index : {-1, 3, 99}) {
        CAPTURE(index);
        Group window;
        window.group.set_item_index(1);
        window.group.set_item_index(index);
        CHECK(window.group.item_index() == 1);
        CHECK(window.checked() == 1);
    }
}

namespace {

// Two windows, the second belonging to the first; the first's field raises a failure when it is
// given an "x".
struct TwoWindows {
    platform::Form main{{100, 100, 300, 200}, "Main"};
    platform::Button button{main, {10, 10, 75, 25}, "Button", "Knopf"};
    platform::TextField field{main, {10, 60, 60, 24}, "Field"};
    platform::Form second{{500, 100, 200, 150}, "Second", &main};
    platform::Button close{second, {10, 10, 75, 25}, "Close", "Zu"};
    bool went_on = false;

    TwoWindows()
    {
        main.set_tab_order({&button, &field});
        field.on_change([this] {
            if (field.text().starts_with("x"))
                throw core::Failure("Bitmap ist ungültig");
            went_on = true;
        });
    }
};

} // namespace

TEST_CASE("a failure in a handler shows its message with a final \".\" and skips the rest")
{
    TwoWindows windows;
    REQUIRE(driver::open(windows.main));
    windows.field.set_focus();
    ErrorBoxes boxes;
    driver::type("x");
    CHECK(boxes.shown == std::vector<std::string>{"Bitmap ist ungültig."});
    CHECK(!windows.went_on);
    windows.field.set_text("7");
    CHECK(boxes.shown.size() == 1);
    CHECK(windows.went_on);
}

TEST_CASE("after the error box the window that was active is active again, with its focus")
{
    for (const bool second_active : {false, true}) {
        CAPTURE(second_active);
        TwoWindows windows;
        REQUIRE(driver::open(windows.second));
        REQUIRE(driver::open(windows.main));
        windows.field.set_focus();
        if (second_active) {
            REQUIRE(driver::open(windows.second));
            windows.close.set_focus();
        }
        ErrorBoxes boxes;
        platform::guarded([] { throw core::Failure("kaputt"); });
        CHECK(boxes.shown == std::vector<std::string>{"kaputt."});
        CHECK(driver::takes_input(windows.main));
        CHECK(driver::takes_input(windows.second));
        platform::Form& active = second_active ? windows.second : windows.main;
        CHECK(driver::active(active));
        CHECK(driver::focused(active) == (second_active ? "Close" : "Field"));
    }
}

TEST_CASE("after the error box the field that had the focus keeps its insertion point")
{
    TwoWindows windows;
    REQUIRE(driver::open(windows.main));
    windows.field.set_text("12");
    windows.field.set_focus();
    driver::press(Key::end);
    REQUIRE(driver::selection(windows.main, "Field") == driver::Selection{2, 2});
    ErrorBoxes boxes;
    platform::guarded([] { throw core::Failure("kaputt"); });
    REQUIRE(boxes.shown.size() == 1);
    CHECK(driver::focused(windows.main) == "Field");
    CHECK(driver::selection(windows.main, "Field") == driver::Selection{2, 2});
}

// Around any box, the one a test puts in place too: a modal box alone would block the windows.
TEST_CASE("while the error box shows every window of the program refuses input")
{
    TwoWindows windows;
    REQUIRE(driver::open(windows.second));
    REQUIRE(driver::open(windows.main));
    std::vector<bool> input_taken;
    ErrorBoxes boxes([&] { input_taken = {driver::takes_input(windows.main), driver::takes_input(windows.second)}; });
    platform::guarded([] { throw core::Failure("kaputt"); });
    REQUIRE(boxes.shown.size() == 1);
    CHECK(!input_taken.at(0));
    CHECK(!input_taken.at(1));
}

TEST_CASE("scroll bars show while the window is smaller than its controls, and go when it holds them")
{
    platform::Form form{{100, 100, 417, 303}, "Form"};
    platform::Button button{form, {328, 248, 75, 25}, "Button", "Schließen"};
    REQUIRE(driver::open(form));
    const struct Row {
        int width;
        int height;
        driver::ScrollBars bars;
    } rows[] = {
        {403, 273, {false, false}},
        {300, 200, {true, true}},
        // Exactly as large as the controls: the bars took room, but without them all fits.
        {403, 273, {false, false}},
        // One pixel too low: the vertical bar takes the width that the controls need.
        {403, 272, {true, true}},
        {500, 400, {false, false}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.width);
        CAPTURE(row.height);
        driver::resize_client(form, row.width, row.height);
        CHECK(driver::wait_until([&] { return driver::scroll_bars(form) == row.bars; }));
        CHECK(driver::scroll_bars(form) == row.bars);
    }
}

TEST_CASE("each control's font has its designed character height")
{
    platform::Form form{{100, 100, 300, 300}, "Form"};
    platform::Label window_font{form, platform::Point{10, 10}, "WindowFont", "Richtige"};
    platform::TextField answer{form, {10, 40, 49, 40}, "Answer"};
    platform::Button button{form, {10, 90, 75, 25}, "Button", "Start"};
    platform::Label heading{form, platform::Point{10, 130}, "Heading", "Tipp` ein"};
    form.set_font({platform::Face::sans_serif, 11});
    answer.set_font({platform::Face::arial, 27, true});
    button.set_font({platform::Face::sans_serif, 13, true});
    heading.set_font({platform::Face::sans_serif, 19});
    REQUIRE(driver::open(form));
    // Faces drawn as bitmaps come in a few sizes only: the nearest within 3 pixels stands in (at
    // 96 dpi, "MS Sans Serif" gives 16 for 19).
    const struct Row {
        const char* name;
        int designed;
    } rows[] = {{"WindowFont", 11}, {"Answer", 27}, {"Button", 13}, {"Heading", 19}};
    for (const Row& row : rows) {
        CAPTURE(std::string(row.name));
        const int size = driver::font_pixel_size(form, row.name);
        CAPTURE(size);
        CHECK(std::abs(size - row.designed) <= 3);
    }
}

TEST_CASE("a field with a background of its own is painted in its colours; a read-only one is not greyed")
{
    platform::Form form{{100, 100, 300, 200}, "Form"};
    platform::TextField answer{form, {10, 10, 49, 40}, "Answer"};
    platform::TextField plain{form, {10, 60, 49, 24}, "Plain"};
    platform::TextField count{form, {10, 100, 33, 24}, "Count"};
    answer.paint_own_background({255, 255, 0}, {0, 0, 0});
    count.set_read_only(true);
    REQUIRE(driver::open(form));
    const driver::Colours own = driver::colours(form, "Answer");
    CHECK(own.background == platform::Colour{255, 255, 0});
    CHECK(own.text == platform::Colour{0, 0, 0});
    const driver::Colours ordinary = driver::colours(form, "Plain");
    const driver::Colours read_only = driver::colours(form, "Count");
    CHECK(read_only.background == ordinary.background);
    CHECK(read_only.text == ordinary.text);
    // Typing into it changes nothing.
    count.set_text("5");
    count.set_focus();
    driver::type("7");
    CHECK(count.text() == "5");
}
