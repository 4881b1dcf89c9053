// The exercise window as the learner uses it, through the backend's driver: keys, clicks and
// pastes, and what the window shows afterwards.
#include "window_test.h"

#include "core/rules.h"
#include "exercise/Unit_mirabund.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using driver::Key;
using Unit_mirabund::aktuelle_zahl;
using Unit_mirabund::anzahl_richtige;
using Names = std::vector<std::string>;

namespace {

// A digit that the exercise judges wrong at once while `asked` is on screen: not the quantity,
// nor the "1" that waits for the second digit of ten.
std::string wrong_digit(int asked)
{
    return std::to_string(asked == 10 ? 0 : (asked + 1) % 10);
}

// The exercise window in a working folder with the pictures, driven by keys and clicks.
struct Exercise {
    [[nodiscard]] bool open() { return driver::open(form); }

    std::string answer() const { return driver::text(form, "Edit1"); }
    std::string count() const { return driver::text(form, "Edit2"); }
    std::string focused() const { return driver::focused(form); }
    Names shown() const { return driver::visible_controls(form); }

    void choose_bound(int bound) { driver::click_item(form, "RGAuswahl", bound - core::smallest_bound); }
    void start() { driver::click(form, "BtStart"); }
    void stop() { driver::click(form, "BtStop"); }

    void answer_right() { driver::type(std::to_string(aktuelle_zahl)); }
    void answer_wrong() { driver::type(wrong_digit(aktuelle_zahl)); }
    // Goes on with "Weiter" after each pause.
    void answer_right_times(int times)
    {
        for (int i = 0; i < times; ++i) {
            if (!driver::visible(form, "Edit1"))
                start();
            answer_right();
        }
    }

    WorkingFolder here;
    ErrorBoxes box;
    Unit_mirabund::TForm1 form;
};

const Names start_screen_state{"BtStart", "Image1", "Label3", "RGAuswahl"};
const Names question_state{"BtStop", "Edit1", "Edit2", "Image1", "Label1", "Label2", "Label3"};
const Names pause_state{"BtStart", "BtStop", "Edit2", "Image1", "Label1", "Label2", "Label3"};
const Names finished_state{"BtStart", "BtStop", "Image1", "Label2", "Label3"};
// A Start whose picture failed to load: the question's controls shown, the start screen's kept.
const Names half_started_state{"BtStart", "BtStop", "Edit1",  "Edit2",    "Image1",
                               "Label1",  "Label2", "Label3", "RGAuswahl"};

} // namespace

TEST_CASE("the exercise window has its initial state")
{
    Exercise e;
    REQUIRE(e.open());
    CHECK(e.box.shown.empty());
    CHECK(driver::title(e.form) == "Mirabund");
    CHECK(e.shown() == start_screen_state);
    CHECK(driver::text(e.form, "BtStart") == "Start");
    CHECK(e.focused() == "BtStart");
    CHECK(driver::text(e.form, "Label2") == "Tipp` ein geschwind wie viel da sind?");
    CHECK(driver::text(e.form, "Label1") == "Richtige");
    CHECK(driver::text(e.form, "Label3").starts_with("© 2024"));
    CHECK(e.answer().empty());
    CHECK(driver::colours(e.form, "Edit1").background == platform::Colour{255, 255, 0});
    CHECK(driver::colours(e.form, "Edit1").text == platform::Colour{0, 0, 0});
    CHECK(anzahl_richtige == 0);
    CHECK(Unit_mirabund::bild_tabelle[0] == ".\\bilder\\fzb_00_blau.bmp");
    CHECK(Unit_mirabund::bild_tabelle[10] == ".\\bilder\\fzb_10_blau.bmp");
    std::vector<driver::Item> items;
    for (const char* item : {"3", "4", "5", "6", "7", "8", "9", "10"})
        items.push_back({item, items.empty()});
    CHECK(driver::items(e.form, "RGAuswahl") == items);
}

TEST_CASE("the exercise window's controls have their designed places and fonts")
{
    Exercise e;
    REQUIRE(e.open());
    e.start();
    const struct Row {
        const char* name;
        platform::Rect place;
        int pixel_size;
    } rows[] = {
        {"Image1", {32, 48, 400, 225}, 11},
        {"Edit1", {192, 304, 49, 40}, 27},
        {"BtStop", {280, 304, 75, 25}, 13},
        {"Edit2", {64, 384, 33, 24}, 13},
        {"Label1", {64, 416, 39, 13}, 11},
        // Labels sized to their text keep their left and top edges.
        {"Label2", {80, 16, -1, -1}, 19},
        {"Label3", {88, 448, -1, -1}, 11},
    };
    for (const Row& row : rows) {
        CAPTURE(std::string(row.name));
        const platform::Rect place = driver::place(e.form, row.name);
        if (row.place.width < 0) {
            CHECK(place.left == row.place.left);
            CHECK(place.top == row.place.top);
            CHECK(place.width > 0);
        } else {
            CHECK(place == row.place);
        }
        // Faces drawn as bitmaps come in a few sizes: the nearest within 3 pixels stands in.
        CHECK(std::abs(driver::font_pixel_size(e.form, row.name) - row.pixel_size) <= 3);
    }
}

TEST_CASE("Start asks a quantity")
{
    Exercise e;
    REQUIRE(e.open());
    REQUIRE(e.focused() == "BtStart");
    driver::press(Key::enter);
    CHECK(e.shown() == question_state);
    CHECK(e.focused() == "Edit1");
    CHECK(e.answer() == "?");
    CHECK(driver::selection(e.form, "Edit1") == driver::Selection{0, 0});
    CHECK(e.count() == "0");
    CHECK(aktuelle_zahl >= 0);
    CHECK(aktuelle_zahl <= 3);
}

TEST_CASE("a right digit counts and the next question follows")
{
    Exercise e;
    REQUIRE(e.open());
    e.start();
    for (int right = 1; right <= 5; ++right) {
        e.answer_right();
        CHECK(e.count() == std::to_string(right));
        CHECK(e.answer() == "?");
        CHECK(driver::selection(e.form, "Edit1") == driver::Selection{0, 0});
    }
    CHECK(e.box.shown.empty());
}

// At every quantity, ten included, under the smallest bound that holds it; each in a run of its
// own.
TEST_CASE("a wrong digit is marked and can be corrected")
{
    Exercise e;
    REQUIRE(e.open());
    for (int asked = 0; asked <= 10; ++asked) {
        CAPTURE(asked);
        if (asked > 0)
            e.stop();
        e.form.set_random_source([asked](int) { return asked; });
        e.choose_bound(std::max(asked, 3));
        e.start();
        REQUIRE(aktuelle_zahl == asked);
        e.answer_wrong();
        CHECK(e.answer() == "??");
        CHECK(e.focused() == "Edit1");
        CHECK(e.count() == "0");
        CHECK(aktuelle_zahl == asked);
        e.answer_wrong();
        CHECK(e.answer() == "??");
        e.answer_right();
        CHECK(e.count() == "1");
        CHECK(e.answer() == "?");
    }
}

TEST_CASE("no digit in front is no answer")
{
    const struct Row {
        const char* keys;
        bool behind;
        const char* text;
    } rows[] = {{"x", false, "x?"}, {" ", false, " ?"}, {"3", true, "?3"}};
    for (const Row& row : rows) {
        CAPTURE(std::string(row.keys));
        Exercise e;
        REQUIRE(e.open());
        e.start();
        const int asked = aktuelle_zahl;
        if (row.behind)
            driver::press(Key::end);
        driver::type(row.keys);
        CHECK(e.answer() == row.text);
        CHECK(e.count() == "0");
        CHECK(aktuelle_zahl == asked);

        driver::press(Key::home);
        driver::press(Key::select_to_end);
        driver::press(Key::delete_forward);
        CHECK(e.answer().empty());
        CHECK(e.count() == "0");
        CHECK(e.box.shown.empty());
    }
}

TEST_CASE("a pasted answer is judged by its first character")
{
    for (std::size_t length : {std::size_t(4), std::size_t(40000)}) {
        CAPTURE(length);
        Exercise e;
        REQUIRE(e.open());
        e.start();
        driver::paste(std::to_string(aktuelle_zahl % 10) + std::string(length - 1, 'x'));
        CHECK(e.count() == (aktuelle_zahl == 10 ? "0" : "1"));
    }
}

// A field with a length limit would refuse the digit in front of a long text.
TEST_CASE("a digit in front of a long text counts")
{
    Exercise e;
    REQUIRE(e.open());
    e.start();
    driver::paste(std::string(40000, 'x'));
    CHECK(e.answer().size() == 40001);
    driver::press(Key::home);
    e.answer_right();
    CHECK(e.count() == "1");
    CHECK(e.answer() == "?");
}

TEST_CASE("ten is typed as two digits")
{
    const struct Row {
        const char* what;
        const char* keys;
        bool keypad;
        const char* text;
        const char* count;
    } rows[] = {
        {"one waits", "1", false, "1?", "0"},
        {"ten is right", "10", false, "?", "1"},
        {"ten on the keypad is right", "10", true, "?", "1"},
        {"fifteen is wrong", "15", false, "??", "0"},
        {"seven is wrong", "7", false, "??", "0"},
        {"ten after a wrong mark", "710", false, "?", "1"},
    };
    Exercise e;
    REQUIRE(e.open());
    e.form.set_random_source([](int n) { return n - 1; });
    e.choose_bound(10);
    for (const Row& row : rows) {
        CAPTURE(std::string(row.what));
        // Each in a run of its own.
        if (driver::visible(e.form, "BtStop"))
            e.stop();
        e.start();
        REQUIRE(aktuelle_zahl == 10);
        if (row.keypad)
            driver::type_on_keypad(row.keys);
        else
            driver::type(row.keys);
        CHECK(e.answer() == row.text);
        CHECK(e.count() == row.count);
    }
}

TEST_CASE("the run pauses after every ten and ends after fifty")
{
    Exercise e;
    REQUIRE(e.open());
    e.choose_bound(5);
    e.start();
    for (int pause_at : {10, 20, 30, 40}) {
        CAPTURE(pause_at);
        while (anzahl_richtige < pause_at)
            e.answer_right();
        CHECK(e.shown() == pause_state);
        CHECK(driver::text(e.form, "BtStart") == "Weiter");
        CHECK(e.focused() == "BtStart");
        CHECK(e.count() == std::to_string(pause_at));
        driver::press(Key::space);
        REQUIRE(e.shown() == question_state);
        CHECK(e.count() == std::to_string(pause_at));
        e.answer_right();
        CHECK(e.count() == std::to_string(pause_at + 1));
    }
    while (anzahl_richtige != 0)
        e.answer_right();
    CHECK(e.shown() == finished_state);
    CHECK(driver::text(e.form, "BtStart") == "Start");
    CHECK(e.focused() == "BtStart");

    driver::press(Key::enter);
    CHECK(e.shown() == question_state);
    CHECK(e.count() == "0");
    CHECK(e.form.get_bild_nr() <= 5);
    CHECK(e.box.shown.empty());
}

TEST_CASE("Stop returns to the start screen")
{
    for (int right_answers : {3, 10, 50}) {
        CAPTURE(right_answers);
        Exercise e;
        REQUIRE(e.open());
        e.start();
        e.answer_right_times(right_answers);
        e.stop();
        CHECK(e.shown() == start_screen_state);
        CHECK(driver::text(e.form, "BtStart") == "Start");
        CHECK(anzahl_richtige == 0);
        CHECK(e.focused().empty());

        e.start();
        CHECK(e.count() == "0");
    }
}

TEST_CASE("Start after Stop selects the placeholder")
{
    Exercise e;
    REQUIRE(e.open());
    e.start();
    e.stop();
    e.start();
    CHECK(e.answer() == "?");
    CHECK(driver::selection(e.form, "Edit1") == driver::Selection{0, 1});
    e.answer_right();
    CHECK(e.count() == "1");
}

// After Stop no control has the focus; activating the window anew gives it to BtStart.
TEST_CASE("the window's next activation gives the focus back")
{
    Exercise e;
    REQUIRE(e.open());
    platform::Form other{{0, 0, 200, 100}, "Other"};
    e.start();
    e.stop();
    REQUIRE(e.focused().empty());
    REQUIRE(driver::open(other));
    REQUIRE(e.open());
    CHECK(e.focused() == "BtStart");

    e.start();
    driver::press(Key::end);
    REQUIRE(driver::open(other));
    REQUIRE(e.open());
    CHECK(e.focused() == "Edit1");
}

// The answer field given the focus back by the window's activation keeps its text as the learner
// left it: only focus from the keyboard or the program selects the whole text.
TEST_CASE("the answer field keeps its insertion point when the window is activated anew")
{
    Exercise e;
    REQUIRE(e.open());
    platform::Form other{{0, 0, 200, 100}, "Other"};
    e.start();
    driver::press(Key::end);
    REQUIRE(driver::selection(e.form, "Edit1") == driver::Selection{1, 1});
    REQUIRE(driver::open(other));
    REQUIRE(e.open());
    REQUIRE(e.focused() == "Edit1");
    CHECK(driver::selection(e.form, "Edit1") == driver::Selection{1, 1});
}

TEST_CASE("the bound limits the quantities")
{
    Exercise e;
    REQUIRE(e.open());
    e.start();
    for (int i = 0; i < 39; ++i) {
        CHECK(aktuelle_zahl >= 0);
        CHECK(aktuelle_zahl <= 3);
        e.answer_right_times(1);
    }
}

TEST_CASE("Tab moves through the question's controls")
{
    Exercise e;
    REQUIRE(e.open());
    e.start();
    Names order;
    for (int i = 0; i < 3; ++i) {
        driver::press(Key::tab);
        order.push_back(e.focused());
    }
    CHECK(order == Names{"BtStop", "Edit2", "Edit1"});
}

namespace {

// The step of a run whose picture fails to load.
enum class Step { start, right_answer, stop };

// A step whose picture fails to load, what leads to it, the state after the failure, and the
// state after the learner's next digit.
struct FailedLoad {
    const char* what;
    Step step;
    int right_before;
    std::string picture;

    Names shown;
    std::string answer;
    int count;
    int asked;
    std::string count_shown;
    std::string caption;

    Names shown_after_next_digit;
    int count_after_next_digit;
};

} // namespace

// The error box shows the failure, the step's remaining actions are skipped and nothing is
// undone; the run then goes on from there.
TEST_CASE("a picture that fails to load skips the rest of the step")
{
    // Every quantity drawn before the failing step is 1, every one from it on is 2.
    const FailedLoad rows[] = {
        {"at Start", Step::start, 0, core::quantity_picture(2), half_started_state, "", 0, 2, "", "Start",
         half_started_state, 1},
        {"at the next question", Step::right_answer, 0, core::quantity_picture(2), question_state, "1?", 1, 2, "1",
         "Start", question_state, 2},
        {"at the pause after 10", Step::right_answer, 9, core::reward_picture(10), question_state, "1?", 10, 1, "10",
         "Start", question_state, 11},
        // "Weiter" is left on the hidden button from the pause at 40.
        {"at the end after 50", Step::right_answer, 49, core::reward_picture(50), question_state, "1?", 50, 1, "50",
         "Weiter", question_state, 51},
        {"at Stop", Step::stop, 3, core::start_picture, question_state, "?", 3, 1, "3", "Start", question_state, 4},
    };
    for (const FailedLoad& load : rows) {
        CAPTURE(std::string(load.what));
        Exercise e;
        REQUIRE(e.open());
        int next_quantity = 1;
        e.form.set_random_source([&](int) { return next_quantity; });
        if (load.step != Step::start) {
            e.start();
            e.answer_right_times(load.right_before);
        }
        next_quantity = 2;
        const std::filesystem::path picture = WorkingFolder::picture(load.picture);
        const std::filesystem::path away = picture.string() + ".away";
        std::filesystem::rename(picture, away);
        switch (load.step) {
        case Step::start:
            e.start();
            break;
        case Step::right_answer:
            e.answer_right();
            break;
        case Step::stop:
            e.stop();
            break;
        }
        REQUIRE(e.box.shown.size() == 1);
        CHECK(e.box.shown[0].find(picture.filename().string() + " kann nicht geöffnet werden") != std::string::npos);
        CHECK(e.shown() == load.shown);
        CHECK(e.answer() == load.answer);
        CHECK(anzahl_richtige == load.count);
        CHECK(e.count() == load.count_shown);
        CHECK(driver::text(e.form, "BtStart") == load.caption);
        CHECK(aktuelle_zahl == load.asked);

        // With the picture back, the learner clicks in front of the field's text and types the
        // quantity now asked.
        std::filesystem::rename(away, picture);
        driver::click(e.form, "Edit1", {3, 20});
        driver::type(std::to_string(load.asked));
        CHECK(anzahl_richtige == load.count_after_next_digit);
        CHECK(e.count() == std::to_string(load.count_after_next_digit));
        CHECK(e.answer() == "?");
        CHECK(e.shown() == load.shown_after_next_digit);
        CHECK(e.box.shown.size() == 1);
    }
}

namespace {

// The exercise window made in a working folder without pictures, or with all of them but a
// damaged start picture.
struct StartedWithout {
    explicit StartedWithout(bool damaged)
        : here(damaged)
        , damaged_picture(damaged && write_damaged_picture())
    {
    }

    static bool write_damaged_picture()
    {
        std::ofstream(WorkingFolder::picture(core::start_picture), std::ios::binary)
            << "BM and then nothing that makes sense";
        return true;
    }

    WorkingFolder here;
    const bool damaged_picture;
    ErrorBoxes box;
    Unit_mirabund::TForm1 form;
};

} // namespace

TEST_CASE("the window opens after the error box when the start picture cannot be read")
{
    StartedWithout started(false);
    REQUIRE(started.box.shown.size() == 1);
    const std::string& shown = started.box.shown[0];
    CHECK(shown.starts_with("Datei "));
    CHECK(shown.find("bild_start_mirabund.bmp kann nicht geöffnet werden. ") != std::string::npos);
    REQUIRE(driver::open(started.form));
    CHECK(driver::title(started.form) == "Mirabund");
    CHECK(driver::text(started.form, "Label2") == "Tipp` ein geschwind wie viel da sind?");
    CHECK(driver::visible_controls(started.form) == start_screen_state);
}

TEST_CASE("after the error box at start-up, Enter starts a run")
{
    StartedWithout started(true);
    REQUIRE(started.box.shown == std::vector<std::string>{"Bitmap ist ungültig."});
    REQUIRE(driver::open(started.form));
    CHECK(driver::focused(started.form) == "BtStart");
    driver::press(Key::enter);
    CHECK(driver::visible_controls(started.form) == question_state);
    CHECK(driver::focused(started.form) == "Edit1");
}
