// What a screen reader finds through the controls' accessible objects (MSAA): every control of
// both windows with its German name and its role.
#include "program_windows.h"

#include <doctest.h>

#include <oleacc.h>

#include <string>

using win32_test::ProgramWindows;

namespace {

struct Told {
    std::wstring name;
    long role = 0;
    std::wstring description;
    std::wstring default_action;
};

std::wstring taken(BSTR text)
{
    std::wstring copy = text ? text : L"";
    SysFreeString(text);
    return copy;
}

// What the window's accessible object tells of itself, as a screen reader asks for it.
Told told_by(HWND window)
{
    Told told;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))))
        return told;
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK)
        told.name = taken(text);
    VARIANT role;
    VariantInit(&role);
    if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
        told.role = role.lVal;
    text = nullptr;
    if (object->get_accDescription(self, &text) == S_OK)
        told.description = taken(text);
    text = nullptr;
    if (object->get_accDefaultAction(self, &text) == S_OK)
        told.default_action = taken(text);
    object->Release();
    return told;
}

struct Expected {
    const wchar_t* control;
    const wchar_t* name; // none: the caption
    long role;
};

} // namespace

TEST_CASE("every control has its German name and role")
{
    ProgramWindows windows;
    const Expected table[] = {
        {L"Image1", L"Bild mit Dingen zum Zählen", ROLE_SYSTEM_GRAPHIC},
        {L"Edit1", L"Antwort", ROLE_SYSTEM_TEXT},
        {L"Edit2", L"Richtige Antworten", ROLE_SYSTEM_TEXT},
        {L"BtStart", L"Start", ROLE_SYSTEM_PUSHBUTTON},
        {L"BtStop", L"Stop", ROLE_SYSTEM_PUSHBUTTON},
        {L"Label1", L"Richtige", ROLE_SYSTEM_STATICTEXT},
        {L"Label2", L"Tipp` ein geschwind wie viel da sind?", ROLE_SYSTEM_STATICTEXT},
        {L"Label3", nullptr, ROLE_SYSTEM_STATICTEXT},
        {L"RGAuswahl", L"Auswahl", ROLE_SYSTEM_GROUPING},
        {L"Memo1", L"Lizenzbedingungen", ROLE_SYSTEM_TEXT},
        {L"BtClose", L"Schließen", ROLE_SYSTEM_PUSHBUTTON},
    };
    for (const Expected& row : table) {
        CAPTURE(platform::win32::narrow(row.control));
        const HWND control = windows.control(row.control);
        REQUIRE(control);
        const Told told = told_by(control);
        CHECK(told.name == (row.name ? row.name : windows.text_of(row.control)));
        CHECK(told.role == row.role);
    }
    CHECK(windows.text_of(L"Label3").starts_with(L"©"));
    CHECK(told_by(windows.control(L"Edit1")).description == L"Tippe die Anzahl der blauen Dinge ein");

    const std::vector<HWND> items = win32_test::radio_buttons(win32_test::window_of(windows.Form1));
    REQUIRE(items.size() == 8);
    for (int quantity = 3; quantity <= 10; ++quantity) {
        CAPTURE(quantity);
        const Told told = told_by(items[std::size_t(quantity - 3)]);
        CHECK(told.name == std::to_wstring(quantity));
        CHECK(told.role == ROLE_SYSTEM_RADIOBUTTON);
    }
}

TEST_CASE("the copyright line's default action opens the licence window")
{
    ProgramWindows windows;
    const HWND line = windows.control(L"Label3");
    CHECK(told_by(line).default_action == L"Klicken");
    IAccessible* object = nullptr;
    REQUIRE(SUCCEEDED(
        AccessibleObjectFromWindow(line, DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&object))));
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    CHECK(object->accDoDefaultAction(self) == S_OK);
    object->Release();
    CHECK(win32_test::pump_until([&] { return windows.FormLizenz.visible(); }));
}

// Wine has no UiaRaiseNotificationEvent, as Windows before 10 1709: the announcement does nothing.
TEST_CASE("an announcement where UI Automation lacks its notification does nothing")
{
    platform::Form form{{100, 100, 300, 200}, "Form"};
    platform::Button button{form, {10, 10, 75, 25}, "Button", "Knopf"};
    button.announce("Richtig! Richtige: 1");
    CHECK(IsWindow(win32_test::window_of(button)));
}
