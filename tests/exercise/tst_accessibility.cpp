#include "exercise/Unit_mirabund.h"

#include "test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TstAccessibility : public QObject {
    Q_OBJECT

private slots:
    void every_control_has_german_name_and_description();
    void verdicts_are_announced();
    void windows_picture_and_copyright_line_have_their_roles();
    void copyright_line_opens_the_licence_window_by_its_action();
};

void TstAccessibility::every_control_has_german_name_and_description()
{
    // Declared before the form, so that the directory and the error box spy are in place when it
    // is built and outlast it.
    WorkingDirectory here;
    ErrorBoxSpy box;
    Unit_mirabund::TForm1 form;
    QStringList names;
    // Only controls lying directly on the client area are visited, not the parts inside them. A
    // control added there later is checked without a change to this test, and its object name
    // appears in the failure message.
    for (QWidget* control : form.client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(!access->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
        QVERIFY2(!access->text(QAccessible::Description).isEmpty(), qPrintable(control->objectName()));
        names.append(access->text(QAccessible::Name));
    }
    QVERIFY(names.contains("Bild mit Dingen zum Zählen"));
    QVERIFY(names.contains("Antwort"));
    QVERIFY(names.contains("Richtige Antworten"));
    QVERIFY(names.contains("Auswahl"));
}

// Screen readers hear the verdict as an alert that reads the answer field's description; the
// alert itself reaches only an active assistive technology, so the test reads the description.
void TstAccessibility::verdicts_are_announced()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    Unit_mirabund::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.findChild<QPushButton*>("BtStart"), Qt::LeftButton);
    auto* answer = form.findChild<QLineEdit*>("Edit1");
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(answer);

    QTest::keyClick(answer, char('0' + (Unit_mirabund::aktuelle_zahl + 1) % 10));
    QCOMPARE(answer->text(), "??");
    QCOMPARE(access->text(QAccessible::Description), "Leider falsch, versuch es noch einmal");
    QTest::keyClick(answer, char('0' + Unit_mirabund::aktuelle_zahl));
    QCOMPARE(answer->text(), "?");
    QCOMPARE(access->text(QAccessible::Description), "Richtig! Richtige: 1");
}

// Screen readers pass over fillers: the windows are frames, the picture an image, and the
// copyright line a link named by its text.
void TstAccessibility::windows_picture_and_copyright_line_have_their_roles()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    Unit_mirabund::TForm1 form;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), "Mirabund");
    QCOMPARE(QAccessible::queryAccessibleInterface(form.findChild<QWidget*>("Image1"))->role(), QAccessible::Graphic);
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(form.findChild<QWidget*>("Label3"));
    QCOMPARE(line->role(), QAccessible::Link);
    // Only the beginning is compared, so the rest of the line may change.
    QVERIFY(line->text(QAccessible::Name).startsWith("© 2024"));
    QCOMPARE(line->text(QAccessible::Description), "Öffnet die Lizenzbedingungen");
}

// The press action does what a click does; the line stays out of the tab order.
void TstAccessibility::copyright_line_opens_the_licence_window_by_its_action()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    Unit_mirabund::TForm1 form;
    QWidget licence;
    form.set_licence_window(&licence);
    auto* line = form.findChild<QWidget*>("Label3");
    // Without keyboard focus the line cannot be reached by Tab, so the action checked below is the
    // way to it without a mouse.
    QCOMPARE(line->focusPolicy(), Qt::NoFocus);
    QAccessibleActionInterface* action = QAccessible::queryAccessibleInterface(line)->actionInterface();
    QVERIFY(action);
    QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    action->doAction(QAccessibleActionInterface::pressAction());
    // Retries while the event loop runs, so the window may also open a little after doAction has
    // returned.
    QTRY_VERIFY(licence.isVisible());
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
