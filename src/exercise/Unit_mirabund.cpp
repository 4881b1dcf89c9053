#include "exercise/Unit_mirabund.h"

#include "core/rules.h"
#include "platform/accessibility.h"
#include "platform/colours.h"
#include "platform/error_box.h"
#include "platform/fonts.h"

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
constexpr QRect window{783, 247, 464, 503};
constexpr QRect Image1{32, 48, 400, 225};
constexpr QRect Edit1{192, 304, 49, 40};
constexpr QRect BtStart{64, 304, 75, 25};
constexpr QRect BtStop{280, 304, 75, 25};
constexpr QRect Edit2{64, 384, 33, 24};
constexpr QRect Label1{64, 416, 39, 13};
constexpr QPoint Label2{80, 16};
constexpr QPoint Label3{88, 448};
constexpr QRect RGAuswahl{384, 288, 65, 153};
} // namespace layout

const QString copyright = QStringLiteral("© 2024–2026 Lena und Tom Birkholz \"Rechenzwerge\"");

} // namespace

using platform::arial;
using platform::design_font;
using platform::placed;
using platform::sans_serif;

TForm1::TForm1()
    : platform::Form(layout::window)
    , Image1(placed(new platform::PictureView(client()), layout::Image1, "Image1"))
    , Edit1(placed(new platform::TextField(client()), layout::Edit1, "Edit1"))
    , BtStart(placed(new platform::Button(QStringLiteral("Start"), client()), layout::BtStart, "BtStart"))
    , BtStop(placed(new platform::Button(QStringLiteral("Stop"), client()), layout::BtStop, "BtStop"))
    , Edit2(placed(new platform::TextField(client()), layout::Edit2, "Edit2"))
    , Label1(placed(new platform::Label(QStringLiteral("Richtige"), client()), layout::Label1, "Label1"))
    , Label2(placed(new platform::Label(client()), layout::Label2, "Label2"))
    , Label3(placed(new platform::ClickLabel(client()), layout::Label3, "Label3"))
    , RGAuswahl(placed(
          new platform::RadioGroup(QStringLiteral("Auswahl"), {"3", "4", "5", "6", "7", "8", "9", "10"}, client()),
          layout::RGAuswahl, "RGAuswahl"))
    , random_source(below_from_generator)
{
    setObjectName(QStringLiteral("Form1"));
    // The designed title stands until FormCreate gives the real one, so the title the window
    // opens with comes from the creation handler alone: a step lost there shows as "Form1"
    // instead of passing unnoticed.
    setWindowTitle(QStringLiteral("Form1"));
    setFont(design_font(sans_serif, 11));
    for (QWidget* hidden : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(BtStop), static_cast<QWidget*>(Edit2),
                            static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
        hidden->hide();

    // Dark text, cursor and selection on the yellow whatever the scheme: under a dark one the
    // desktop's text colour is near white and left the answer field blank on its yellow.
    platform::paint_own_background(Edit1, QColor(255, 255, 0), Qt::black);
    Edit1->setFont(design_font(arial, 27, true));
    BtStart->setFont(design_font(sans_serif, 13, true));
    BtStop->setFont(design_font(sans_serif, 13, true));
    Edit2->setFont(design_font(sans_serif, 13));
    Edit2->setReadOnly(true);
    Label2->setFont(design_font(sans_serif, 19));
    Label3->setText(copyright);
    Label3->adjustSize();
    Label3->set_tooltip(QStringLiteral("Lizenzbedingungen"), 500, 2500);

    describe_for_assistive_tools();

    setTabOrder(Edit1, BtStart);
    setTabOrder(BtStart, BtStop);
    setTabOrder(BtStop, Edit2);
    setTabOrder(Edit2, RGAuswahl);
    BtStart->setFocus();

    platform::connect_guarded(BtStart, &QPushButton::clicked, this, &TForm1::BtStartClick);
    platform::connect_guarded(Edit1, &platform::TextField::changed, this, &TForm1::Edit1Change);
    platform::connect_guarded(BtStop, &QPushButton::clicked, this, &TForm1::BtStopClick);
    platform::connect_guarded(Label3, &platform::ClickLabel::clicked, this, &TForm1::Label3Click);

    platform::guarded([this] { FormCreate(); });
}

void TForm1::describe_for_assistive_tools()
{
    platform::describe(Image1, QStringLiteral("Bild mit Dingen zum Zählen"),
                       QStringLiteral("Wie viele blaue Dinge sind auf dem Bild?"));
    platform::describe(Edit1, QStringLiteral("Antwort"), QStringLiteral("Tippe die Anzahl der blauen Dinge ein"));
    platform::describe(Edit2, QStringLiteral("Richtige Antworten"),
                       QStringLiteral("So viele Antworten waren in dieser Runde richtig"));
    platform::describe(RGAuswahl, QStringLiteral("Auswahl"),
                       QStringLiteral("Die größte Anzahl, nach der gefragt wird"));
    // Buttons and labels are named by their captions, which change during a run.
    BtStart->setAccessibleDescription(QStringLiteral("Beginnt eine Runde oder setzt sie fort"));
    BtStop->setAccessibleDescription(QStringLiteral("Beendet die Runde"));
    Label1->setAccessibleDescription(QStringLiteral("Beschriftung der richtigen Antworten"));
    Label2->setAccessibleDescription(QStringLiteral("Die Aufgabe"));
    Label3->setAccessibleDescription(QStringLiteral("Öffnet die Lizenzbedingungen"));
}

void TForm1::FormCreate()
{
    setWindowTitle(QStringLiteral("Mirabund"));
    Label2->setText(QStringLiteral("Tipp` ein geschwind wie viel da sind?"));
    Label2->adjustSize();
    for (int quantity = 0; quantity < int(bild_tabelle.size()); ++quantity)
        bild_tabelle[quantity] = core::quantity_picture(quantity);
    Image1->load(core::start_picture);
    anzahl_richtige = 0;
}

int TForm1::get_bild_nr() const
{
    return core::draw_quantity(RGAuswahl->item_index() + core::smallest_bound, random_source);
}

void TForm1::draw_quantity_and_load_picture()
{
    aktuelle_zahl = get_bild_nr();
    Image1->load(bild_tabelle[aktuelle_zahl]);
}

// In the handlers of Start, an answer and Stop below, the steps run in the designed order; a
// picture that fails to load skips the rest.
void TForm1::BtStartClick()
{
    // The clock alone repeats a seed where it is coarse or read at the same moment after
    // start-up, as by a script; the random device keeps such runs apart, and the clock still
    // varies the seed where the random device gives a fixed sequence.
    generator.seed(std::random_device{}() ^ std::chrono::steady_clock::now().time_since_epoch().count());
    Label1->show();
    Label2->show();
    Edit2->show();
    BtStop->show();
    Edit1->show();
    Edit1->setFocus();
    draw_quantity_and_load_picture();
    Edit1->set_text(QStringLiteral("?"));
    Edit2->set_text(QString::number(anzahl_richtige));
    BtStart->hide();
    RGAuswahl->hide();
}

void TForm1::Edit1Change()
{
    switch (core::judge_answer(Edit1->text().toStdString(), aktuelle_zahl)) {
    case core::Verdict::none:
    case core::Verdict::wait:
        return;
    case core::Verdict::wrong:
        platform::announce(Edit1, QStringLiteral("Leider falsch, versuch es noch einmal"));
        Edit1->set_text(QStringLiteral("??"));
        Edit1->setFocus();
        return;
    case core::Verdict::right:
        break;
    }
    ++anzahl_richtige;
    // One announcement for each answer: a screen reader reads it when it gets to it, and so would
    // hear the last text of several made at once.
    const QString verdict = QStringLiteral("Richtig! Richtige: %1").arg(anzahl_richtige);
    Edit2->set_text(QString::number(anzahl_richtige));
    switch (core::progress_after(anzahl_richtige)) {
    case core::Progress::pause:
        Image1->load(core::reward_picture(anzahl_richtige));
        Edit1->hide();
        BtStart->setText(QStringLiteral("Weiter"));
        BtStart->show();
        BtStart->setFocus();
        // After the focus has moved: a screen reader speaks the new focus, then this.
        platform::announce(BtStart, verdict + QStringLiteral(". Pause, mit Weiter geht es weiter"));
        break;
    case core::Progress::finished:
        Image1->load(core::reward_picture(anzahl_richtige));
        Edit1->hide();
        BtStart->setText(QStringLiteral("Start"));
        BtStart->show();
        anzahl_richtige = 0;
        Edit2->set_text(QStringLiteral("0"));
        Edit2->hide();
        Label1->hide();
        BtStart->setFocus();
        platform::announce(BtStart,
                           verdict + QStringLiteral(". Geschafft, die Runde ist zu Ende! Mit Start beginnt eine neue"));
        break;
    case core::Progress::next_question:
        platform::announce(Edit1, verdict);
        draw_quantity_and_load_picture();
        Edit1->set_text(QStringLiteral("?"));
        break;
    }
}

void TForm1::BtStopClick()
{
    Image1->load(core::start_picture);
    BtStart->setText(QStringLiteral("Start"));
    Label1->hide();
    Label2->hide();
    Edit2->hide();
    BtStop->hide();
    Edit1->hide();
    BtStart->show();
    anzahl_richtige = 0;
    RGAuswahl->show();
}

void TForm1::Label3Click()
{
    if (!licence_window)
        return;
    licence_window->show();
    licence_window->raise();
    licence_window->activateWindow();
}

} // namespace Unit_mirabund
