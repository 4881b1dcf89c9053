#include "exercise/Unit_mirabund.h"
#include "licence/UnitmainLizenz.h"

#include "test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

using platform::qt::client;
using platform::qt::widget;
using UnitmainLizenz::TFormLizenz;

namespace {

// Both windows, wired as the program does.
class Windows {
public:
    Windows() { Form1.set_licence_window(FormLizenz); }

    // Whether the exercise window opened and is on screen.
    [[nodiscard]] bool open_exercise()
    {
        widget(Form1)->show();
        return QTest::qWaitForWindowExposed(widget(Form1));
    }

    QPlainTextEdit* memo() const { return widget(FormLizenz)->findChild<QPlainTextEdit*>("Memo1"); }
    QPushButton* close_button() const { return widget(FormLizenz)->findChild<QPushButton*>("BtClose"); }

    // A click where the copyright line is on screen, delivered to the window as a user's.
    void click_copyright_line()
    {
        const QLabel* line = widget(Form1)->findChild<QLabel*>("Label3");
        QTest::mouseClick(widget(Form1)->windowHandle(), Qt::LeftButton, {},
                          line->mapTo(widget(Form1), line->rect().center()));
    }

    // Licence windows on screen, however they came there.
    static int open_licence_windows()
    {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += window->objectName() == "FormLizenz" && window->isVisible();
        return count;
    }

    WorkingDirectory here;
    ErrorBoxSpy box;
    Unit_mirabund::TForm1 Form1;
    TFormLizenz FormLizenz{Form1};
};

} // namespace

class TstLicenceOnQt : public QObject {
    Q_OBJECT

private slots:
    void has_initial_state();
    void opens_once_from_copyright_line();
};

void TstLicenceOnQt::has_initial_state()
{
    Windows windows;
    QVERIFY(windows.open_exercise());
    TFormLizenz& form = windows.FormLizenz;
    QVERIFY(!widget(form)->isVisible());
    QCOMPARE(widget(form)->windowTitle(), "Lizenzbedingungen");
    QCOMPARE(widget(form)->font().pixelSize(), 11);
    // Without a window manager there is no frame: the client takes the designed outer size.
    QCOMPARE(widget(form)->geometry(), QRect(192, 107, 417, 303));
    QCOMPARE(widget(form)->windowHandle()->transientParent(), widget(windows.Form1)->windowHandle());
    QVERIFY(widget(form)->windowFlags() & Qt::WindowMinMaxButtonsHint);
    QVERIFY(!widget(form)->isModal());

    QPlainTextEdit* memo = windows.memo();
    QCOMPARE(memo->parentWidget(), client(form));
    QCOMPARE(memo->geometry(), QRect(8, 8, 393, 233));
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    QPushButton* button = windows.close_button();
    QCOMPARE(button->parentWidget(), client(form));
    QCOMPARE(button->geometry(), QRect(328, 248, 75, 25));
    QCOMPARE(button->text(), "Schließen");
    QVERIFY(!button->isDefault() && !button->autoDefault());

    // Open and smaller than its controls, the window scrolls.
    widget(form)->show();
    widget(form)->resize(300, 200);
    QCOMPARE(client(form)->minimumSize(), QSize(403, 273));
    QTRY_VERIFY(widget(form)->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(widget(form)->verticalScrollBar()->isVisible());
}

// However often the line is clicked, one licence window is on screen.
void TstLicenceOnQt::opens_once_from_copyright_line()
{
    Windows windows;
    QVERIFY(windows.open_exercise());
    windows.click_copyright_line();
    QCOMPARE(widget(windows.FormLizenz)->pos(), QPoint(192, 107));
    windows.click_copyright_line();
    windows.click_copyright_line();
    QCOMPARE(Windows::open_licence_windows(), 1);
}

QTEST_MAIN(TstLicenceOnQt)
#include "tst_licence_on_qt.moc"
