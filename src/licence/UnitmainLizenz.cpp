#include "licence/UnitmainLizenz.h"

#include "platform/accessibility.h"
#include "platform/error_box.h"
#include "platform/fonts.h"

#include <QShowEvent>
#include <QWindow>

namespace UnitmainLizenz {

namespace {

// Seventeen lines, each ending in a line break; the blanks belong to the text.
const QString lizenz_text
    = QStringLiteral("Lizenz\n"
                     "----------\n"
                     "Mirabund ist geistiges Eigentum von Lena und Tom Birkholz\n"
                     "und gehört zur Programmfamilie \"Rechenzwerge\".\n"
                     "\n"
                     " ,  \n"
                     " \n"
                     "\n"
                     "Dieses Programm ist entstanden, um als Hilfe zum Rechnenlernen zu dienen. \n"
                     " \n"
                     "\n"
                     "\n"
                     "\n"
                     "\n"
                     "© 2024–2026 Lena und Tom Birkholz\n"
                     "https://rechenzwerge.example\n"
                     "post@rechenzwerge.example\n");

// The window as designed, for 96 pixels per inch: left, top, width, height.
namespace layout {
constexpr QRect window{192, 107, 417, 303};
constexpr QRect Memo1{8, 8, 393, 233};
constexpr QRect BtClose{328, 248, 75, 25};
} // namespace layout

} // namespace

TFormLizenz::TFormLizenz(QWidget* owner)
    : platform::Form(layout::window)
    , Memo1(platform::placed(new platform::TextArea(lizenz_text, client()), layout::Memo1, "Memo1"))
    , BtClose(platform::placed(new platform::Button(QStringLiteral("Schließen"), client()), layout::BtClose, "BtClose"))
{
    setObjectName(QStringLiteral("FormLizenz"));
    setWindowTitle(QStringLiteral("Lizenzbedingungen"));
    setFont(platform::design_font(platform::sans_serif, 11));

    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    platform::describe(Memo1, QStringLiteral("Lizenzbedingungen"),
                       QStringLiteral("Die Bedingungen, unter denen Mirabund benutzt werden darf"));
    setTabOrder(Memo1, BtClose);

    // Qt names the owner to an X11 window manager only for a dialog; the hints give it the
    // ordinary frame all the same, with minimise and maximise boxes.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    create();
    owner->winId();
    windowHandle()->setTransientParent(owner->windowHandle());

    platform::connect_guarded(BtClose, &QPushButton::clicked, this, &TFormLizenz::BtCloseClick);
}

// Every opening starts in the licence text; a window brought back from the taskbar keeps its focus.
void TFormLizenz::showEvent(QShowEvent* event)
{
    platform::Form::showEvent(event);
    if (!event->spontaneous())
        Memo1->setFocus();
}

void TFormLizenz::BtCloseClick()
{
    close();
}

} // namespace UnitmainLizenz
