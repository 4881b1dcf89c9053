// Ten is the one answer of two digits: typed into the answer field, "1" waits for the next key,
// which decides; every other quantity is judged at its first digit.
#include "program_windows.h"

#include <doctest.h>

using win32_test::ProgramWindows;
using win32_test::window_of;

TEST_CASE("ten is answered by typing 1 and 0, and 1 then another digit is wrong")
{
    struct Row {
        WORD second_key;
        int right_answers;
        const wchar_t* answer_field;
    };
    for (const Row& row : {Row{'0', 1, L"?"}, Row{'5', 0, L"??"}}) {
        CAPTURE(row.second_key);
        ProgramWindows windows;
        windows.Form1.set_random_source([](int) { return 10; });
        REQUIRE(win32_test::shown_and_active(windows.Form1));
        SendMessageW(win32_test::radio_buttons(window_of(windows.Form1)).back(), BM_CLICK, 0, 0);
        SendMessageW(windows.control(L"BtStart"), BM_CLICK, 0, 0);
        REQUIRE(Unit_mirabund::aktuelle_zahl == 10);
        REQUIRE(GetFocus() == windows.control(L"Edit1"));

        // Typed in front of the "?" that Start wrote.
        win32_test::press('1');
        win32_test::settle();
        CHECK(windows.text_of(L"Edit1") == L"1?");
        CHECK(Unit_mirabund::anzahl_richtige == 0);
        win32_test::press(row.second_key);
        win32_test::settle();
        CHECK(Unit_mirabund::anzahl_richtige == row.right_answers);
        CHECK(windows.text_of(L"Edit1") == row.answer_field);
        CHECK(windows.boxes.shown.empty());
    }
}
