#include "exercise/Unit_mirabund.h"

#include "core/rules.h"
#include "platform/error_box.h"

#include <chrono>
#include <random>

namespace Unit_mirabund {

std::array<std::string, 11> bild_tabelle;
std::int32_t anzahl_richtige = 0;
std::int32_t aktuelle_zahl = 0;

namespace {

std::mt19937 generator;

int below_from_generator(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(generator);
}

// The window as designed, for 96 pixels per inch: left, top, width, height.
namespace layout {
constexpr platform::Rect window{783, 247, 464, 503};
constexpr platform::Rect Image1{32, 48, 400, 225};
constexpr platform::Rect Edit1{192, 304, 49, 40};
constexpr platform::Rect BtStart{64, 304, 75, 25};
constexpr platform::Rect BtStop{280, 304, 75, 25};
constexpr platform::Rect Edit2{64, 384, 33, 24};
constexpr platform::Rect Label1{64, 416, 39, 13};
constexpr platform::Point Label2{80, 16};
constexpr platform::Point Label3{88, 448};
constexpr platform::Rect RGAuswahl{384, 288, 65, 153};
} // namespace layout

namespace fonts {
using platform::Face;
constexpr platform::Font window{Face::sans_serif, 11};
constexpr platform::Font Edit1{Face::arial, 27, true};
constexpr platform::Font buttons{Face::sans_serif, 13, true};
constexpr platform::Font Edit2{Face::sans_serif, 13};
constexpr platform::Font Label2{Face::sans_serif, 19};
} // namespace fonts

const char* const copyright = "© 2024–2026 Lena und Tom Birkholz \"Rechenzwerge\"";

} // namespace

TForm1::TForm1()
    : platform::Form(layout::window, "Form1")
    , Image1(*this, layout::Image1, "Image1")
    , Edit1(*this, layout::Edit1, "Edit1")
    , BtStart(*this, layout::BtStart, "BtStart", "Start")
    , BtStop(*this, layout::BtStop, "BtStop", "Stop")
    , Edit2(*this, layout::Edit2, "Edit2")
    , Label1(*this, layout::Label1, "Label1", "Richtige")
    , Label2(*this, layout::Label2, "Label2")
    , Label3(*this, layout::Label3, "Label3", copyright)
    , RGAuswahl(*this, layout::RGAuswahl, "RGAuswahl", "Auswahl", {"3", "4", "5", "6", "7", "8", "9", "10"})
    , random_source(below_from_generator)
{
    // The designed title stands until FormCreate gives the real one, so the title the window
    // opens with comes from the creation handler alone: a step lost there shows as "Form1"
    // instead of passing unnoticed.
    set_title("Form1");
    set_font(fonts::window);
    for (platform::Control* hidden :
         std::initializer_list<platform::Control*>{&Edit1, &BtStop, &Edit2, &Label1, &Label2})
        hidden->hide();

    // Dark text, cursor and selection on the yellow whatever the scheme: under a dark one the
    // desktop's text colour is near white and left the answer field blank on its yellow.
    Edit1.paint_own_background({255, 255, 0}, {0, 0, 0});
    Edit1.set_font(fonts::Edit1);
    BtStart.set_font(fonts::buttons);
    BtStop.set_font(fonts::buttons);
    Edit2.set_font(fonts::Edit2);
    Edit2.set_read_only(true);
    Label2.set_font(fonts::Label2);
    Label3.set_tooltip("Lizenzbedingungen", 500, 2500);

    describe_for_assistive_tools();

    set_tab_order({&Edit1, &BtStart, &BtStop, &Edit2, &RGAuswahl});
    BtStart.set_focus();

    BtStart.on_click([this] { BtStartClick(); });
    Edit1.on_change([this] { Edit1Change(); });
    BtStop.on_click([this] { BtStopClick(); });
    Label3.on_click([this] { Label3Click(); });

    platform::guarded([this] { FormCreate(); });
}

void TForm1::describe_for_assistive_tools()
{
    Image1.set_accessible_name("Bild mit Dingen zum Zählen");
    Image1.set_accessible_description("Wie viele blaue Dinge sind auf dem Bild?");
    Edit1.set_accessible_name("Antwort");
    Edit1.set_accessible_description("Tippe die Anzahl der blauen Dinge ein");
    Edit2.set_accessible_name("Richtige Antworten");
    Edit2.set_accessible_description("So viele Antworten waren in dieser Runde richtig");
    RGAuswahl.set_accessible_name("Auswahl");
    RGAuswahl.set_accessible_description("Die größte Anzahl, nach der gefragt wird");
    // Buttons and labels are named by their captions, which change during a run.
    BtStart.set_accessible_description("Beginnt eine Runde oder setzt sie fort");
    BtStop.set_accessible_description("Beendet die Runde");
    Label1.set_accessible_description("Beschriftung der richtigen Antworten");
    Label2.set_accessible_description("Die Aufgabe");
    Label3.set_accessible_description("Öffnet die Lizenzbedingungen");
}

void TForm1::FormCreate()
{
    set_title("Mirabund");
    Label2.set_caption("Tipp` ein geschwind wie viel da sind?");
    for (int quantity = 0; quantity < int(bild_tabelle.size()); ++quantity)
        bild_tabelle[quantity] = core::quantity_picture(quantity);
    Image1.load(core::start_picture);
    anzahl_richtige = 0;
}

int TForm1::get_bild_nr() const
{
    return core::draw_quantity(RGAuswahl.item_index() + core::smallest_bound, random_source);
}

void TForm1::draw_quantity_and_load_picture()
{
    aktuelle_zahl = get_bild_nr();
    Image1.load(bild_tabelle[aktuelle_zahl]);
}

// In the handlers of Start, an answer and Stop below, the steps run in the designed order; a
// picture that fails to load skips the rest.
void TForm1::BtStartClick()
{
    // The clock alone repeats a seed where it is coarse or read at the same moment after
    // start-up, as by a script; the random device keeps such runs apart, and the clock still
    // varies the seed where the random device gives a fixed sequence.
    generator.seed(std::random_device{}() ^ std::chrono::steady_clock::now().time_since_epoch().count());
    Label1.show();
    Label2.show();
    Edit2.show();
    BtStop.show();
    Edit1.show();
    Edit1.set_focus();
    draw_quantity_and_load_picture();
    Edit1.set_text("?");
    Edit2.set_text(std::to_string(anzahl_richtige));
    BtStart.hide();
    RGAuswahl.hide();
}

void TForm1::Edit1Change()
{
    switch (core::judge_answer(Edit1.text(), aktuelle_zahl)) {
    case core::Verdict::none:
    case core::Verdict::wait:
        return;
    case core::Verdict::wrong:
        Edit1.announce("Leider falsch, versuch es noch einmal");
        Edit1.set_text("??");
        Edit1.set_focus();
        return;
    case core::Verdict::right:
        break;
    }
    ++anzahl_richtige;
    // One announcement for each answer: a screen reader reads it when it gets to it, and so would
    // hear the last text of several made at once.
    const std::string verdict = "Richtig! Richtige: " + std::to_string(anzahl_richtige);
    Edit2.set_text(std::to_string(anzahl_richtige));
    switch (core::progress_after(anzahl_richtige)) {
    case core::Progress::pause:
        Image1.load(core::reward_picture(anzahl_richtige));
        Edit1.hide();
        BtStart.set_caption("Weiter");
        BtStart.show();
        BtStart.set_focus();
        // After the focus has moved: a screen reader speaks the new focus, then this.
        BtStart.announce(verdict + ". Pause, mit Weiter geht es weiter");
        break;
    case core::Progress::finished:
        Image1.load(core::reward_picture(anzahl_richtige));
        Edit1.hide();
        BtStart.set_caption("Start");
        BtStart.show();
        anzahl_richtige = 0;
        Edit2.set_text("0");
        Edit2.hide();
        Label1.hide();
        BtStart.set_focus();
        BtStart.announce(verdict + ". Geschafft, die Runde ist zu Ende! Mit Start beginnt eine neue");
        break;
    case core::Progress::next_question:
        Edit1.announce(verdict);
        draw_quantity_and_load_picture();
        Edit1.set_text("?");
        break;
    }
}

void TForm1::BtStopClick()
{
    Image1.load(core::start_picture);
    BtStart.set_caption("Start");
    Label1.hide();
    Label2.hide();
    Edit2.hide();
    BtStop.hide();
    Edit1.hide();
    BtStart.show();
    anzahl_richtige = 0;
    RGAuswahl.show();
}

void TForm1::Label3Click()
{
    if (licence_window)
        licence_window->show_in_front();
}

} // namespace Unit_mirabund
