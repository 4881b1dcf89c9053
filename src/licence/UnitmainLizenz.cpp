#include "licence/UnitmainLizenz.h"

// Seventeen lines from lizenz.txt, each ending in a line break; the blanks belong to the text.
#include "lizenz_text.h"

namespace UnitmainLizenz {

namespace {

// The window as designed, for 96 pixels per inch: left, top, width, height.
namespace layout {
constexpr platform::Rect window{192, 107, 417, 303};
constexpr platform::Rect Memo1{8, 8, 393, 233};
constexpr platform::Rect BtClose{328, 248, 75, 25};
} // namespace layout

} // namespace

TFormLizenz::TFormLizenz(platform::Form& owner)
    : platform::Form(layout::window, "FormLizenz", &owner)
    , Memo1(*this, layout::Memo1, "Memo1", lizenz_text)
    , BtClose(*this, layout::BtClose, "BtClose", "Schließen")
{
    set_title("Lizenzbedingungen");
    set_font({platform::Face::sans_serif, 11});
    Memo1.set_accessible_name("Lizenzbedingungen");
    Memo1.set_accessible_description("Die Bedingungen, unter denen Mirabund benutzt werden darf");
    set_tab_order({&Memo1, &BtClose});
    // Every opening starts in the licence text; a window brought back from the taskbar keeps its focus.
    on_open([this] { Memo1.set_focus(); });
    BtClose.on_click([this] { BtCloseClick(); });
}

void TFormLizenz::BtCloseClick()
{
    close();
}

} // namespace UnitmainLizenz
