#include "exercise/Unit_mirabund.h"

#include "test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using platform::qt::client;
using platform::qt::widget;

class TstAccessibility : public QObject {
    Q_OBJECT

private slots:
    void every_control_has_german_name_and_description();
    void verdicts_are_announced_each_time();
    void pause_and_end_are_announced_after_the_focus_moved_data();
    void pause_and_end_are_announced_after_the_focus_moved();
    void windows_picture_and_copyright_line_have_their_roles();
    void copyright_line_opens_the_licence_window_by_its_action();
};

void TstAccessibility::every_control_has_german_name_and_description()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    Unit_mirabund::TForm1 form;
    QStringList names;
    for (QWidget* control : client(form)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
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

namespace {

// What screen readers are told, in order: the text of each notification that appears (Qt's
// bridge sends that it shows), and the name of each control that takes the focus.
class Listened : public QObject {
public:
    // Whether the window opened and became active; from then on the listening starts.
    [[nodiscard]] bool open()
    {
        widget(form)->show();
        if (!QTest::qWaitForWindowActive(widget(form)))
            return false;
        qApp->installEventFilter(this);
        return true;
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        const bool shown = event->type() == QEvent::Show, focused = event->type() == QEvent::FocusIn;
        if (!object->isWidgetType() || !(shown || focused))
            return false;
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(object);
        if (focused)
            told.append("focus: " + access->text(QAccessible::Name));
        else if (access->role() == QAccessible::Notification)
            told.append(access->text(QAccessible::Name));
        return false;
    }

    void type_quantity(int quantity) { QTest::keyClicks(QApplication::focusWidget(), QString::number(quantity)); }

    QStringList told;
    WorkingDirectory here;
    ErrorBoxSpy box;
    Unit_mirabund::TForm1 form;
};

} // namespace

// The same verdict twice in a row is heard twice; the answer field keeps its name and description.
void TstAccessibility::verdicts_are_announced_each_time()
{
    Listened window;
    QVERIFY(window.open());
    QTest::mouseClick(widget(window.form)->findChild<QPushButton*>("BtStart"), Qt::LeftButton);
    window.told.clear();
    window.type_quantity(wrong_digit(Unit_mirabund::aktuelle_zahl));
    window.type_quantity(wrong_digit(Unit_mirabund::aktuelle_zahl));
    window.type_quantity(Unit_mirabund::aktuelle_zahl);
    const QString wrong = "Leider falsch, versuch es noch einmal";
    QCOMPARE(window.told, (QStringList{wrong, wrong, "Richtig! Richtige: 1"}));
    QAccessibleInterface* answer
        = QAccessible::queryAccessibleInterface(widget(window.form)->findChild<QLineEdit*>("Edit1"));
    QCOMPARE(answer->text(QAccessible::Name), "Antwort");
    QCOMPARE(answer->text(QAccessible::Description), "Tippe die Anzahl der blauen Dinge ein");
}

void TstAccessibility::pause_and_end_are_announced_after_the_focus_moved_data()
{
    QTest::addColumn<int>("right_answers");
    QTest::addColumn<QStringList>("last_told");
    QTest::newRow("pause after 10") << 10
                                    << QStringList{"Richtig! Richtige: 9", "focus: Weiter",
                                                   "Richtig! Richtige: 10. Pause, mit Weiter geht es weiter"};
    QTest::newRow("pause after 40") << 40
                                    << QStringList{"Richtig! Richtige: 39", "focus: Weiter",
                                                   "Richtig! Richtige: 40. Pause, mit Weiter geht es weiter"};
    QTest::newRow("end after 50") << 50
                                  << QStringList{"Richtig! Richtige: 49", "focus: Start",
                                                 "Richtig! Richtige: 50. Geschafft, die Runde ist zu Ende! Mit Start "
                                                 "beginnt eine neue"};
}

// A screen reader speaks the new focus as soon as it moves, and then what is told once after it.
void TstAccessibility::pause_and_end_are_announced_after_the_focus_moved()
{
    QFETCH(int, right_answers);
    QFETCH(QStringList, last_told);
    Listened window;
    QVERIFY(window.open());
    auto* answer = widget(window.form)->findChild<QLineEdit*>("Edit1");
    for (int i = 0; i < right_answers; ++i) {
        if (!answer->isVisible())
            QTest::mouseClick(widget(window.form)->findChild<QPushButton*>("BtStart"), Qt::LeftButton);
        window.type_quantity(Unit_mirabund::aktuelle_zahl);
    }
    QCOMPARE(window.told.mid(window.told.size() - last_told.size()), last_told);
}

// Screen readers pass over fillers: the windows are frames, the picture an image, and the
// copyright line a link named by its text.
void TstAccessibility::windows_picture_and_copyright_line_have_their_roles()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    Unit_mirabund::TForm1 form;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(widget(form));
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), "Mirabund");
    QCOMPARE(QAccessible::queryAccessibleInterface(widget(form)->findChild<QWidget*>("Image1"))->role(),
             QAccessible::Graphic);
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(widget(form)->findChild<QWidget*>("Label3"));
    QCOMPARE(line->role(), QAccessible::Link);
    QVERIFY(line->text(QAccessible::Name).startsWith("© 2024"));
    QCOMPARE(line->text(QAccessible::Description), "Öffnet die Lizenzbedingungen");
}

// The press action does what a click does; the line stays out of the tab order.
void TstAccessibility::copyright_line_opens_the_licence_window_by_its_action()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    Unit_mirabund::TForm1 form;
    platform::Form licence({0, 0, 200, 100}, "FormLizenz");
    form.set_licence_window(licence);
    auto* line = widget(form)->findChild<QWidget*>("Label3");
    QCOMPARE(line->focusPolicy(), Qt::NoFocus);
    QAccessibleActionInterface* action = QAccessible::queryAccessibleInterface(line)->actionInterface();
    QVERIFY(action);
    QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    action->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(widget(licence)->isVisible());
}

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
