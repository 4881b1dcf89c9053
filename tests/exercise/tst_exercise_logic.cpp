#include "core/bitmap.h"
#include "core/rules.h"
#include "exercise/Unit_mirabund.h"

#include "platform/qt/controls_qt.h"
#include "platform/qt/picture_view.h"
#include "test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using platform::qt::widget;
using Unit_mirabund::aktuelle_zahl;
using Unit_mirabund::anzahl_richtige;

namespace {

// The exercise window in a working directory with the pictures, driven by keys and clicks.
class Exercise {
public:
    // Whether the window opened and became active.
    [[nodiscard]] bool open()
    {
        widget(form)->show();
        return QTest::qWaitForWindowActive(widget(form));
    }

    template <class T = QWidget>
    T* control(const char* name) const
    {
        return widget(form)->findChild<T*>(name);
    }

    QLineEdit* answer() const { return control<QLineEdit>("Edit1"); }
    // The number on screen, as text. It is checked apart from anzahl_richtige because the two can
    // differ: after a failed Start the field is empty while the number is 0.
    QString count() const { return control<QLineEdit>("Edit2")->text(); }
    QPushButton* start_button() const { return control<QPushButton>("BtStart"); }

    void choose_bound(int bound)
    {
        widget(form)->findChild<platform::qt::RadioGroup*>("RGAuswahl")->set_item_index(bound - 3);
    }
    void start() { QTest::mouseClick(start_button(), Qt::LeftButton); }
    void stop() { QTest::mouseClick(control<QPushButton>("BtStop"), Qt::LeftButton); }

    // Sends the keys one by one to the control that has the focus, not to a named one. A test
    // therefore also fails when the focus is in the wrong place.
    void type(const QString& keys, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClicks(QApplication::focusWidget(), keys, modifiers);
    }
    // The text arrives in the field as one change, while type() causes one for each key. It goes
    // in at the cursor and replaces a selection.
    void paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(answer(), Qt::Key_V, Qt::ControlModifier);
    }

    // Another window takes the activation, then this one gets it back; whether both did.
    [[nodiscard]] bool reactivate()
    {
        QWidget other;
        other.show();
        other.activateWindow();
        if (!QTest::qWaitForWindowActive(&other))
            return false;
        widget(form)->activateWindow();
        return QTest::qWaitForWindowActive(widget(form));
    }

    void answer_right() { type(QString::number(aktuelle_zahl)); }
    void answer_wrong() { type(QString::number(wrong_digit(aktuelle_zahl))); }

    // Goes on with "Weiter" after each pause.
    void answer_right_times(int times)
    {
        // The button is clicked before an answer and not after one. Ten answers therefore leave
        // the pause on screen, and fifty leave the finished round.
        for (int i = 0; i < times; ++i) {
            if (!answer()->isVisible())
                start();
            answer_right();
        }
    }

    const QImage& picture() const { return control<platform::qt::PictureView>("Image1")->picture(); }

    // The picture on screen is the file's.
    bool shows(const std::string& path) const
    {
        // Reads the file anew instead of asking the form what it loaded. The sizes are compared
        // first, so that the pixel comparison never reads past the end of the shown image. The
        // pixels are taken as one run of 32-bit values, which needs a 32-bit image without gaps
        // between its rows.
        const core::Bitmap file = core::read_bitmap_file(path);
        const QImage& shown = picture();
        return shown.size() == QSize(file.width, file.height)
            && std::equal(file.pixels.begin(), file.pixels.end(), reinterpret_cast<const uint32_t*>(shown.constBits()));
    }

    // Built in this order and destroyed in reverse: the directory and the error box spy must be
    // there before the form and stay until it is gone.
    WorkingDirectory here;
    ErrorBoxSpy box;
    Unit_mirabund::TForm1 form;
};

// The names of the visible controls in alphabetical order. The lists are compared as a whole, so
// an extra control fails a test just as a missing one does.
const QStringList start_screen_state{"BtStart", "Image1", "Label3", "RGAuswahl"};
const QStringList question_state{"BtStop", "Edit1", "Edit2", "Image1", "Label1", "Label2", "Label3"};
// The count stays in view during a pause, but the answer field is gone, so no digit can be typed
// until "Weiter" is pressed.
const QStringList pause_state{"BtStart", "BtStop", "Edit2", "Image1", "Label1", "Label2", "Label3"};
// Edit2 is hidden here, yet its text can still be read, and the test of the whole round relies on
// that.
const QStringList finished_state{"BtStart", "BtStop", "Image1", "Label2", "Label3"};
// A Start whose picture failed to load: the question's controls shown, the start screen's kept.
const QStringList half_started_state{"BtStart", "BtStop", "Edit1",  "Edit2",    "Image1",
                                     "Label1",  "Label2", "Label3", "RGAuswahl"};

// The step of a run whose picture fails to load.
enum class Step { start, right_answer, stop };

// A step whose picture fails to load, what leads to it, the state after the failure, and the
// state after the learner's next digit.
struct FailedLoad {
    Step step;
    // Right answers given before the failing step. With 9 the step itself is the tenth answer and
    // leads to the pause picture.
    int right_before;
    std::string picture;

    QStringList shown;
    QString answer;
    // The value of anzahl_richtige, while count_shown is the text of Edit2.
    int count;
    QString count_shown;
    // The text of BtStart, which is checked even while the button is hidden.
    QString caption;
    // The value of aktuelle_zahl after the failure: 2 if the step had already drawn a new
    // quantity, 1 if it failed on a reward picture or the start picture.
    int asked;

    QStringList shown_after_next_digit;
    // One more than count in each row: the digit typed after the failure is judged as a normal
    // answer.
    int count_after_next_digit;
};

} // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace that holds
// the struct.
Q_DECLARE_METATYPE(FailedLoad)

class TstExerciseLogic : public QObject {
    Q_OBJECT

private slots:
    void start_asks_a_quantity();
    void right_digit_counts_and_shows_next_picture();
    void wrong_digit_is_marked_and_can_be_corrected_data();
    void wrong_digit_is_marked_and_can_be_corrected();
    void no_digit_in_front_is_no_answer_data();
    void no_digit_in_front_is_no_answer();
    void pasted_text_is_judged_on_its_first_character_data();
    void pasted_text_is_judged_on_its_first_character();
    void digit_in_front_of_long_text_counts();
    void ten_is_typed_as_two_digits_data();
    void ten_is_typed_as_two_digits();
    void pauses_after_every_ten_and_ends_after_fifty();
    void stop_returns_to_start_screen_data();
    void stop_returns_to_start_screen();
    void start_after_stop_selects_placeholder();
    void reactivation_gives_focus_back();
    void bound_limits_quantities();
    void failed_picture_load_skips_rest_of_step_data();
    void failed_picture_load_skips_rest_of_step();
    void tab_moves_through_question_controls();
};

void TstExerciseLogic::start_asks_a_quantity()
{
    Exercise e;
    QVERIFY(e.open());
    QVERIFY(e.start_button()->hasFocus());
    QTest::keyClick(e.start_button(), Qt::Key_Return);
    QCOMPARE(visible(e.form), question_state);
    QVERIFY(e.answer()->hasFocus());
    QCOMPARE(e.answer()->text(), "?");
    QCOMPARE(e.answer()->cursorPosition(), 0);
    QCOMPARE(e.count(), "0");
    QVERIFY(aktuelle_zahl >= 0 && aktuelle_zahl <= 3);
    QVERIFY(e.shows(Unit_mirabund::bild_tabelle[aktuelle_zahl]));
}

void TstExerciseLogic::right_digit_counts_and_shows_next_picture()
{
    Exercise e;
    QVERIFY(e.open());
    e.start();
    for (int right = 1; right <= 5; ++right) {
        e.answer_right();
        QCOMPARE(e.count(), QString::number(right));
        QCOMPARE(e.answer()->text(), "?");
        QCOMPARE(e.answer()->cursorPosition(), 0);
        QVERIFY(e.shows(Unit_mirabund::bild_tabelle[aktuelle_zahl]));
    }
    QCOMPARE(e.box.texts, QStringList());
}

void TstExerciseLogic::wrong_digit_is_marked_and_can_be_corrected_data()
{
    QTest::addColumn<int>("asked");
    for (int quantity = 0; quantity <= 10; ++quantity)
        QTest::addRow("%d asked", quantity) << quantity;
}

// At every quantity, ten included, under the smallest bound that holds it.
void TstExerciseLogic::wrong_digit_is_marked_and_can_be_corrected()
{
    QFETCH(int, asked);
    Exercise e;
    QVERIFY(e.open());
    e.form.set_random_source([asked](int) { return asked; });
    e.choose_bound(std::max(asked, 3));
    e.start();
    QCOMPARE(aktuelle_zahl, asked);
    e.answer_wrong();
    QCOMPARE(e.answer()->text(), "??");
    QVERIFY(e.answer()->hasFocus());
    QCOMPARE(e.count(), "0");
    QCOMPARE(aktuelle_zahl, asked);
    e.answer_wrong();
    QCOMPARE(e.answer()->text(), "??");
    e.answer_right();
    QCOMPARE(e.count(), "1");
    QCOMPARE(e.answer()->text(), "?");
}

void TstExerciseLogic::no_digit_in_front_is_no_answer_data()
{
    QTest::addColumn<bool>("behind");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << false << "x"
                            << "x?";
    QTest::newRow("blank") << false << " "
                           << " ?";
    QTest::newRow("digit behind placeholder") << true << "3"
                                              << "?3";
}

void TstExerciseLogic::no_digit_in_front_is_no_answer()
{
    QFETCH(bool, behind);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    Exercise e;
    QVERIFY(e.open());
    e.start();
    const int asked = aktuelle_zahl;
    if (behind)
        QTest::keyClick(e.answer(), Qt::Key_End);
    e.type(keys);
    QCOMPARE(e.answer()->text(), text);
    QCOMPARE(e.count(), "0");
    QCOMPARE(aktuelle_zahl, asked);

    QTest::keyClick(e.answer(), Qt::Key_End);
    QTest::keyClick(e.answer(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e.answer(), Qt::Key_Delete);
    QCOMPARE(e.answer()->text(), "");
    QCOMPARE(e.count(), "0");
    QCOMPARE(e.box.texts, QStringList());
}

void TstExerciseLogic::pasted_text_is_judged_on_its_first_character_data()
{
    QTest::addColumn<int>("length");
    // The length includes the leading digit: 4 means one digit and three letters.
    QTest::newRow("short") << 4;
    QTest::newRow("longer than QLineEdit's default limit") << 40000;
}

void TstExerciseLogic::pasted_text_is_judged_on_its_first_character()
{
    QFETCH(int, length);
    Exercise e;
    QVERIFY(e.open());
    e.start();
    e.paste(QString::number(aktuelle_zahl % 10) + QString(length - 1, u'x'));
    QCOMPARE(e.count(), aktuelle_zahl == 10 ? "0" : "1");
}

// A field filled to QLineEdit's default limit of 32767 characters would refuse the digit.
void TstExerciseLogic::digit_in_front_of_long_text_counts()
{
    Exercise e;
    QVERIFY(e.open());
    e.start();
    e.paste(QString(40000, u'x'));
    QCOMPARE(e.answer()->text().size(), 40001);
    QTest::keyClick(e.answer(), Qt::Key_Home);
    e.answer_right();
    QCOMPARE(e.count(), "1");
    QCOMPARE(e.answer()->text(), "?");
}

void TstExerciseLogic::ten_is_typed_as_two_digits_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    QTest::newRow("one waits") << "1" << Qt::KeyboardModifiers() << "1?"
                               << "0";
    QTest::newRow("ten is right") << "10" << Qt::KeyboardModifiers() << "?"
                                  << "1";
    // Digits from the keypad carry this modifier. They must be accepted like those of the main
    // keys.
    QTest::newRow("keypad ten is right") << "10" << Qt::KeyboardModifiers(Qt::KeypadModifier) << "?"
                                         << "1";
    // The 1 waits, then the 5 makes "15?", which is wrong. The mark replaces both digits.
    QTest::newRow("fifteen is wrong") << "15" << Qt::KeyboardModifiers() << "??"
                                      << "0";
    QTest::newRow("seven is wrong") << "7" << Qt::KeyboardModifiers() << "??"
                                    << "0";
    QTest::newRow("ten after a wrong mark") << "710" << Qt::KeyboardModifiers() << "?"
                                            << "1";
}

void TstExerciseLogic::ten_is_typed_as_two_digits()
{
    QFETCH(QString, keys);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, count);
    Exercise e;
    QVERIFY(e.open());
    e.form.set_random_source([](int n) { return n - 1; });
    e.choose_bound(10);
    e.start();
    QCOMPARE(aktuelle_zahl, 10);
    e.type(keys, modifiers);
    QCOMPARE(e.answer()->text(), text);
    QCOMPARE(e.count(), count);
}

void TstExerciseLogic::pauses_after_every_ten_and_ends_after_fifty()
{
    Exercise e;
    QVERIFY(e.open());
    e.choose_bound(5);
    e.start();
    for (int pause_at : {10, 20, 30, 40}) {
        while (anzahl_richtige < pause_at)
            e.answer_right();
        QCOMPARE(visible(e.form), pause_state);
        QVERIFY(e.shows(core::reward_picture(pause_at)));
        QCOMPARE(e.start_button()->text(), "Weiter");
        QVERIFY(e.start_button()->hasFocus());
        QCOMPARE(e.count(), QString::number(pause_at));
        e.type(" ");
        QCOMPARE(visible(e.form), question_state);
        QCOMPARE(e.count(), QString::number(pause_at));
        e.answer_right();
        QCOMPARE(e.count(), QString::number(pause_at + 1));
    }
    while (e.count() != "0")
        e.answer_right();
    QCOMPARE(visible(e.form), finished_state);
    QVERIFY(e.shows(core::reward_picture(50)));
    QCOMPARE(anzahl_richtige, 0);
    QCOMPARE(e.start_button()->text(), "Start");
    QVERIFY(e.start_button()->hasFocus());

    QTest::keyClick(e.start_button(), Qt::Key_Return);
    QCOMPARE(visible(e.form), question_state);
    QCOMPARE(e.count(), "0");
    QVERIFY(e.form.get_bild_nr() <= 5);
    QCOMPARE(e.box.texts, QStringList());
}

void TstExerciseLogic::stop_returns_to_start_screen_data()
{
    // BtStop is visible in all three situations: during a question, in a pause and after the end.
    QTest::addColumn<int>("right_answers");
    QTest::newRow("question") << 3;
    QTest::newRow("pause") << 10;
    QTest::newRow("finished") << 50;
}

void TstExerciseLogic::stop_returns_to_start_screen()
{
    QFETCH(int, right_answers);
    Exercise e;
    QVERIFY(e.open());
    e.start();
    e.answer_right_times(right_answers);
    e.stop();
    QCOMPARE(visible(e.form), start_screen_state);
    QVERIFY(e.shows(core::start_picture));
    QCOMPARE(e.start_button()->text(), "Start");
    QCOMPARE(anzahl_richtige, 0);
    QCOMPARE(widget(e.form)->focusWidget(), nullptr);

    e.start();
    QCOMPARE(e.count(), "0");
}

void TstExerciseLogic::start_after_stop_selects_placeholder()
{
    Exercise e;
    QVERIFY(e.open());
    e.start();
    e.stop();
    e.start();
    QCOMPARE(e.answer()->text(), "?");
    QCOMPARE(e.answer()->selectedText(), "?");
    e.answer_right();
    QCOMPARE(e.count(), "1");
}

// After Stop no control has the focus; activating the window anew gives it to BtStart. The
// answer field given the focus back this way keeps its text as the learner left it.
void TstExerciseLogic::reactivation_gives_focus_back()
{
    Exercise e;
    QVERIFY(e.open());
    e.start();
    e.stop();
    QCOMPARE(widget(e.form)->focusWidget(), nullptr);
    QVERIFY(e.reactivate());
    QVERIFY(e.start_button()->hasFocus());

    e.start();
    QCOMPARE(e.answer()->selectedText(), "?");
    QTest::keyClick(e.answer(), Qt::Key_End);
    QVERIFY(e.reactivate());
    QVERIFY(e.answer()->hasFocus());
    QVERIFY(!e.answer()->hasSelectedText());
    QCOMPARE(e.answer()->cursorPosition(), 1);
}

void TstExerciseLogic::bound_limits_quantities()
{
    Exercise e;
    QVERIFY(e.open());
    e.start();
    for (int i = 0; i < 39; ++i) {
        QVERIFY(aktuelle_zahl >= 0 && aktuelle_zahl <= 3);
        if (!e.answer()->isVisible())
            e.start();
        e.answer_right();
    }
}

void TstExerciseLogic::failed_picture_load_skips_rest_of_step_data()
{
    // Start fails between showing the question's controls and filling them, so both fields are
    // still empty in the first row. The 2 typed afterwards is judged all the same and brings the
    // count to 1.
    QTest::addColumn<FailedLoad>("load");

    // Every quantity drawn before the failing step is 1, every one from it on is 2.
    QTest::newRow("at Start") << FailedLoad{.step = Step::start,
                                            .right_before = 0,
                                            .picture = core::quantity_picture(2),
                                            .shown = half_started_state,
                                            .answer = "",
                                            .count = 0,
                                            .count_shown = "",
                                            .caption = "Start",
                                            .asked = 2,
                                            .shown_after_next_digit = half_started_state,
                                            .count_after_next_digit = 1};
    // The 1 is counted and the 2 is drawn before the picture fails, so the typed digit stays in
    // the field as "1?". A 2 typed in front gives "21?", which is judged on the 2.
    QTest::newRow("at the next question") << FailedLoad{.step = Step::right_answer,
                                                        .right_before = 0,
                                                        .picture = core::quantity_picture(2),
                                                        .shown = question_state,
                                                        .answer = "1?",
                                                        .count = 1,
                                                        .count_shown = "1",
                                                        .caption = "Start",
                                                        .asked = 2,
                                                        .shown_after_next_digit = question_state,
                                                        .count_after_next_digit = 2};
    // The tenth answer is counted, but the pause does not come about and the quantity 1 is still
    // asked. Another 1 makes it 11, which is no multiple of ten, so the next question follows.
    QTest::newRow("at the pause after 10") << FailedLoad{.step = Step::right_answer,
                                                         .right_before = 9,
                                                         .picture = core::reward_picture(10),
                                                         .shown = question_state,
                                                         .answer = "1?",
                                                         .count = 10,
                                                         .count_shown = "10",
                                                         .caption = "Start",
                                                         .asked = 1,
                                                         .shown_after_next_digit = question_state,
                                                         .count_after_next_digit = 11};
    // "Weiter" is left on the hidden button from the pause at 40.
    QTest::newRow("at the end after 50") << FailedLoad{.step = Step::right_answer,
                                                       .right_before = 49,
                                                       .picture = core::reward_picture(50),
                                                       .shown = question_state,
                                                       .answer = "1?",
                                                       .count = 50,
                                                       .count_shown = "50",
                                                       .caption = "Weiter",
                                                       .asked = 1,
                                                       .shown_after_next_digit = question_state,
                                                       .count_after_next_digit = 51};
    // The start picture fails before anything else has changed: the question stays on screen with
    // its count of 3, and the next right answer makes it 4.
    QTest::newRow("at Stop") << FailedLoad{.step = Step::stop,
                                           .right_before = 3,
                                           .picture = core::start_picture,
                                           .shown = question_state,
                                           .answer = "?",
                                           .count = 3,
                                           .count_shown = "3",
                                           .caption = "Start",
                                           .asked = 1,
                                           .shown_after_next_digit = question_state,
                                           .count_after_next_digit = 4};
}

// The error box shows the failure, the old picture stays, the step's remaining actions are
// skipped and nothing is undone; the run then goes on from there.
void TstExerciseLogic::failed_picture_load_skips_rest_of_step()
{
    QFETCH(FailedLoad, load);
    // The designed path separates its folders with "\"; Qt's file functions take "/".
    const QString picture = QString::fromStdString(load.picture).replace(u'\\', u'/');
    Exercise e;
    QVERIFY(e.open());
    int next_quantity = 1;
    e.form.set_random_source([&](int) { return next_quantity; });
    if (load.step != Step::start) {
        e.start();
        e.answer_right_times(load.right_before);
    }
    next_quantity = 2;
    const QImage before = e.picture();
    QVERIFY(QFile::rename(picture, picture + ".away"));
    switch (load.step) {
    case Step::start:
        e.start();
        break;
    case Step::right_answer:
        e.answer_right();
        break;
    case Step::stop:
        e.stop();
        break;
    }
    QCOMPARE(e.box.texts.size(), 1);
    QVERIFY(e.box.texts[0].contains(QFileInfo(picture).fileName() + " kann nicht geöffnet werden"));
    QCOMPARE(e.picture(), before);
    QCOMPARE(visible(e.form), load.shown);
    QCOMPARE(e.answer()->text(), load.answer);
    QCOMPARE(anzahl_richtige, load.count);
    QCOMPARE(e.count(), load.count_shown);
    QCOMPARE(e.start_button()->text(), load.caption);
    QCOMPARE(aktuelle_zahl, load.asked);

    // With the picture back, the learner clicks in front of the field's text and types the
    // quantity now asked.
    QVERIFY(QFile::rename(picture + ".away", picture));
    QTest::mouseClick(e.answer(), Qt::LeftButton, {}, QPoint(1, e.answer()->height() / 2));
    e.type(QString::number(load.asked));
    QCOMPARE(anzahl_richtige, load.count_after_next_digit);
    QCOMPARE(e.count(), QString::number(load.count_after_next_digit));
    QCOMPARE(e.answer()->text(), "?");
    QCOMPARE(visible(e.form), load.shown_after_next_digit);
    QCOMPARE(e.box.texts.size(), 1);
}

void TstExerciseLogic::tab_moves_through_question_controls()
{
    Exercise e;
    QVERIFY(e.open());
    e.start();
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(order, (QStringList{"BtStop", "Edit2", "Edit1"}));
}

QTEST_MAIN(TstExerciseLogic)
#include "tst_exercise_logic.moc"
