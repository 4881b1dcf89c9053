// The licence window as it is opened from the exercise window and used, through the backend's
// driver.
#include "window_test.h"

#include "exercise/Unit_mirabund.h"
#include "licence/UnitmainLizenz.h"

#include <string>
#include <vector>

using driver::Key;

namespace {

// Both windows, wired as the program does.
struct Windows {
    Windows() { Form1.set_licence_window(FormLizenz); }

    // Whether the exercise window opened, and then the licence window from its copyright line.
    [[nodiscard]] bool open_both()
    {
        if (!driver::open(Form1))
            return false;
        driver::click(Form1, "Label3");
        return driver::wait_until([&] { return driver::active(FormLizenz); });
    }

    std::string memo() const { return driver::text(FormLizenz, "Memo1"); }

    WorkingFolder here;
    ErrorBoxes box;
    Unit_mirabund::TForm1 Form1;
    UnitmainLizenz::TFormLizenz FormLizenz{Form1};
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> found{{}};
    for (char c : text)
        if (c == '\n')
            found.emplace_back();
        else
            found.back() += c;
    return found;
}

} // namespace

TEST_CASE("the licence window has its initial state")
{
    Windows windows;
    REQUIRE(driver::open(windows.Form1));
    UnitmainLizenz::TFormLizenz& form = windows.FormLizenz;
    CHECK(!form.visible());
    CHECK(driver::title(form) == "Lizenzbedingungen");
    CHECK(driver::place(form, "Memo1") == platform::Rect{8, 8, 393, 233});
    CHECK(driver::font_pixel_size(form, "Memo1") == 11);
    CHECK(driver::place(form, "BtClose") == platform::Rect{328, 248, 75, 25});
    CHECK(driver::text(form, "BtClose") == "Schließen");

    // Open and smaller than its controls, the window scrolls.
    REQUIRE(driver::open(form));
    driver::resize_client(form, 300, 200);
    CHECK(driver::wait_until([&] { return driver::scroll_bars(form) == driver::ScrollBars{true, true}; }));
}

TEST_CASE("the licence window shows the licence text")
{
    const std::vector<std::string> expected{
        "Lizenz",
        "----------",
        "Mirabund ist geistiges Eigentum von Lena und Tom Birkholz",
        "und gehört zur Programmfamilie \"Rechenzwerge\".",
        "",
        " ,  ",
        " ",
        "",
        "Dieses Programm ist entstanden, um als Hilfe zum Rechnenlernen zu dienen. ",
        " ",
        "",
        "",
        "",
        "",
        "© 2024–2026 Lena und Tom Birkholz",
        "https://rechenzwerge.example",
        "post@rechenzwerge.example",
        // The seventeenth line ends in a line break too.
        "",
    };
    Windows windows;
    CHECK(lines(windows.memo()) == expected);
}

TEST_CASE("the copyright line opens the licence window once, with the focus in its text")
{
    Windows windows;
    REQUIRE(windows.open_both());
    CHECK(windows.FormLizenz.visible());
    CHECK(driver::focused(windows.FormLizenz) == "Memo1");
    // Open, it only comes forward again.
    REQUIRE(driver::open(windows.Form1));
    driver::click(windows.Form1, "Label3");
    CHECK(windows.FormLizenz.visible());
    CHECK(windows.box.shown.empty());
}

TEST_CASE("closing the licence window hides it and keeps what was typed")
{
    Windows windows;
    REQUIRE(windows.open_both());
    driver::type("Hallo");
    const std::string typed = windows.memo();
    CHECK(typed.starts_with("HalloLizenz\n"));

    // Where the frame is thicker than the one the window was designed in (Wine 10's own), its
    // scroll bars cover the button: the window is made to hold its controls, as a child would
    // drag it larger, before the click.
    driver::resize_client(windows.FormLizenz, 403, 273);
    driver::click(windows.FormLizenz, "BtClose");
    CHECK(!windows.FormLizenz.visible());
    CHECK(windows.Form1.visible());

    REQUIRE(driver::open(windows.Form1));
    driver::click(windows.Form1, "Label3");
    REQUIRE(driver::wait_until([&] { return driver::active(windows.FormLizenz); }));
    CHECK(windows.memo() == typed);
    CHECK(driver::focused(windows.FormLizenz) == "Memo1");

    // The close box only hides it as well.
    windows.FormLizenz.close();
    CHECK(!windows.FormLizenz.visible());
    CHECK(windows.memo() == typed);
}

TEST_CASE("keys in the licence window")
{
    const struct Row {
        const char* what;
        const char* focus;
        const char* text_starts;
        const char* focus_after;
        Key key;
        bool open_after;
    } rows[] = {
        {"Enter in the text breaks the line", "Memo1", "\nLizenz\n", "Memo1", Key::enter, true},
        {"Tab moves on to the button", "Memo1", "Lizenz\n", "BtClose", Key::tab, true},
        {"Shift+Tab goes round to the button", "Memo1", "Lizenz\n", "BtClose", Key::back_tab, true},
        {"Tab on the button goes back", "BtClose", "Lizenz\n", "Memo1", Key::tab, true},
        {"Escape on the button does nothing", "BtClose", "Lizenz\n", "BtClose", Key::escape, true},
        {"Enter on the button closes", "BtClose", "Lizenz\n", "", Key::enter, false},
    };
    for (const Row& row : rows) {
        CAPTURE(std::string(row.what));
        Windows windows;
        REQUIRE(windows.open_both());
        if (std::string(row.focus) == "BtClose")
            driver::press(Key::tab);
        REQUIRE(driver::focused(windows.FormLizenz) == row.focus);
        driver::press(row.key);
        CHECK(windows.memo().starts_with(row.text_starts));
        CHECK(windows.FormLizenz.visible() == row.open_after);
        if (row.open_after)
            CHECK(driver::focused(windows.FormLizenz) == row.focus_after);
    }
}

// Ends on Enter, which the licence text takes as a new line, rather than on a pause.
TEST_CASE("Escape in the licence text does nothing")
{
    Windows windows;
    REQUIRE(windows.open_both());
    REQUIRE(driver::focused(windows.FormLizenz) == "Memo1");
    driver::press(Key::escape);
    driver::press(Key::enter);
    CHECK(windows.memo().starts_with("\nLizenz\n"));
    CHECK(windows.FormLizenz.visible());
}

TEST_CASE("the exercise goes on beside the licence window")
{
    Windows windows;
    REQUIRE(windows.open_both());
    REQUIRE(driver::open(windows.Form1));
    driver::click(windows.Form1, "BtStart");
    CHECK(driver::visible(windows.Form1, "Edit1"));
    CHECK(driver::text(windows.Form1, "Edit1") == "?");
    CHECK(windows.FormLizenz.visible());
    CHECK(windows.box.shown.empty());
}

// The plain text offered goes in whole at the insertion point, nothing into the read-only count
// field; a very long text as well.
TEST_CASE("a pasted text goes into every text field but the count")
{
    std::string long_text;
    while (long_text.size() < 40'000)
        long_text += "Äpfel und Birnen, zehn Stück. ";
    for (const std::string& pasted : {std::string("Äpfel 7"), long_text})
        for (const char* field : {"Edit1", "Edit2", "Memo1"}) {
            CAPTURE(std::string(field));
            CAPTURE(pasted.size());
            Windows windows;
            REQUIRE(driver::open(windows.Form1));
            driver::click(windows.Form1, "BtStart");
            platform::Form& form
                = std::string(field) == "Memo1" ? static_cast<platform::Form&>(windows.FormLizenz) : windows.Form1;
            REQUIRE(driver::open(form));
            driver::click(form, field, {2, 4});
            REQUIRE(driver::focused(form) == field);
            std::string expected = driver::text(form, field);
            if (std::string(field) != "Edit2")
                expected.insert(0, pasted);
            driver::press(Key::home);
            driver::paste(pasted);
            CHECK(driver::text(form, field).size() == expected.size());
            CHECK(driver::text(form, field) == expected);
        }
}
