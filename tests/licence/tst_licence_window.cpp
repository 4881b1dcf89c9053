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

class TstLicenceWindow : public QObject {
    Q_OBJECT

private slots:
    void has_initial_state();
    void shows_licence_text_data();
    void shows_licence_text();
    void opens_once_from_copyright_line();
    void closing_hides_and_keeps_typed_text();
    void keys_in_window_data();
    void keys_in_window();
    void exercise_goes_on_beside_it();
};

void TstLicenceWindow::has_initial_state()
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

void TstLicenceWindow::shows_licence_text_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    const QStringList lines{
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
    for (int i = 0; i < lines.size(); ++i)
        QTest::addRow("line %02d", i + 1) << i << lines[i];
}

void TstLicenceWindow::shows_licence_text()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    Windows windows;
    QVERIFY(windows.open_exercise());
    const QStringList shown = windows.memo()->toPlainText().split(u'\n');
    QCOMPARE(shown.size(), 18);
    QCOMPARE(shown[line], text);
}

void TstLicenceWindow::opens_once_from_copyright_line()
{
    Windows windows;
    QVERIFY(windows.open_exercise());
    windows.click_copyright_line();
    QVERIFY(widget(windows.FormLizenz)->isVisible());
    QCOMPARE(widget(windows.FormLizenz)->focusWidget(), windows.memo());
    QCOMPARE(widget(windows.FormLizenz)->pos(), QPoint(192, 107));

    windows.click_copyright_line();
    windows.click_copyright_line();
    QCOMPARE(Windows::open_licence_windows(), 1);
    QCOMPARE(windows.box.texts, QStringList());
}

void TstLicenceWindow::closing_hides_and_keeps_typed_text()
{
    Windows windows;
    QVERIFY(windows.open_exercise());
    QPointer<QWidget> form = widget(windows.FormLizenz);
    windows.click_copyright_line();
    QTest::keyClicks(windows.memo(), "Hallo");
    const QString typed = windows.memo()->toPlainText();
    QVERIFY(typed.startsWith("HalloLizenz\n"));

    QTest::mouseClick(windows.close_button(), Qt::LeftButton);
    QVERIFY(form && !form->isVisible());
    QVERIFY(widget(windows.Form1)->isVisible());

    windows.click_copyright_line();
    QCOMPARE(windows.memo()->toPlainText(), typed);
    QCOMPARE(form->focusWidget(), windows.memo());

    // The close box only hides it as well.
    QVERIFY(form->close());
    QVERIFY(form && !form->isVisible());
    windows.click_copyright_line();
    QCOMPARE(windows.memo()->toPlainText(), typed);
}

void TstLicenceWindow::keys_in_window_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("text_starts");
    QTest::addColumn<QString>("focus_after");
    QTest::addColumn<bool>("open_after");
    QTest::newRow("Enter in the text breaks the line") << "Memo1" << Qt::Key_Return << "\nLizenz"
                                                       << "Memo1" << true;
    QTest::newRow("Escape in the text does nothing") << "Memo1" << Qt::Key_Escape << "Lizenz"
                                                     << "Memo1" << true;
    QTest::newRow("Tab moves on to the button") << "Memo1" << Qt::Key_Tab << "Lizenz"
                                                << "BtClose" << true;
    QTest::newRow("Backtab goes round to the button") << "Memo1" << Qt::Key_Backtab << "Lizenz"
                                                      << "BtClose" << true;
    QTest::newRow("Tab on the button goes back") << "BtClose" << Qt::Key_Tab << "Lizenz"
                                                 << "Memo1" << true;
    QTest::newRow("Escape on the button does nothing") << "BtClose" << Qt::Key_Escape << "Lizenz"
                                                       << "BtClose" << true;
    QTest::newRow("Enter on the button closes") << "BtClose" << Qt::Key_Return << "Lizenz"
                                                << "BtClose" << false;
}

void TstLicenceWindow::keys_in_window()
{
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(QString, text_starts);
    QFETCH(QString, focus_after);
    QFETCH(bool, open_after);
    Windows windows;
    QVERIFY(windows.open_exercise());
    windows.click_copyright_line();
    auto* control = widget(windows.FormLizenz)->findChild<QWidget*>(focus);
    control->setFocus();

    QTest::keyClick(control, key);
    QVERIFY(windows.memo()->toPlainText().startsWith(text_starts + "\n"));
    QCOMPARE(widget(windows.FormLizenz)->focusWidget()->objectName(), focus_after);
    QCOMPARE(widget(windows.FormLizenz)->isVisible(), open_after);
}

void TstLicenceWindow::exercise_goes_on_beside_it()
{
    Windows windows;
    QVERIFY(windows.open_exercise());
    windows.click_copyright_line();
    QTest::mouseClick(widget(windows.Form1)->findChild<QPushButton*>("BtStart"), Qt::LeftButton);
    QVERIFY(widget(windows.Form1)->findChild<QLineEdit*>("Edit1")->isVisible());
    QCOMPARE(widget(windows.Form1)->findChild<QLineEdit*>("Edit1")->text(), "?");
    QVERIFY(widget(windows.FormLizenz)->isVisible());
    QCOMPARE(windows.box.texts, QStringList());
}

QTEST_MAIN(TstLicenceWindow)
#include "tst_licence_window.moc"
