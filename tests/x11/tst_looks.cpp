// Both windows and the error box under the desktop's colour scheme and style, as the row of the
// table of looks (tst_looks.sh) sets them up on an X server: every text stands out from its own
// background (a contrast of 4.5, the answer field's 7), nothing is cut, no field loses its frame
// and no radio circle leaves its row. Prints each measurement and saves a screenshot of each
// state into the folder named by MIRABUND_SHOTS.
#include "exercise/Unit_mirabund.h"
#include "licence/UnitmainLizenz.h"

#include "ink.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

using platform::qt::widget;
using Unit_mirabund::TForm1;
using UnitmainLizenz::TFormLizenz;

namespace {

constexpr double text_contrast = 4.5;
constexpr double answer_contrast = 7;
constexpr double mark_contrast = 3;

// What is measured in one window, and what falls short.
class Findings {
public:
    void text(QWidget* control, const QString& text, double least, const std::function<void()>& remove_text,
              QRect room = {})
    {
        const qreal ratio = control->devicePixelRatioF();
        const Ink ink = text_ink(control, remove_text, room);
        // A button's "&" marks its shortcut key.
        const QSize whole = text_ink_size(QString(text).remove('&'), control->font(), ratio);
        report(control, QString("\"%1\"").arg(text), ink, least);
        // Antialiasing and the rounding of the text's place may cost a pixel.
        if (ink.box.width() < whole.width() - 1 || ink.box.height() < whole.height() - 1)
            failures.append(QString("%1: \"%2\" cut, %3 x %4 of %5 x %6 device pixels shown")
                                .arg(control->objectName(), text)
                                .arg(ink.box.width())
                                .arg(ink.box.height())
                                .arg(whole.width())
                                .arg(whole.height()));
        if (!room.isNull() && !room.contains(ink.box))
            failures.append(QString("%1: \"%2\" reaches beyond its room").arg(control->objectName(), text));
    }

    // A mark that the program colours must reach its contrast; one in the desktop's own colours
    // is only reported, as the desktop chose it.
    void mark(QWidget* control, const QString& what, const Ink& ink, bool own_colours)
    {
        if (own_colours)
            report(control, what, ink, mark_contrast);
        else
            qInfo().noquote() << QString("%1 %2: contrast %3 (%4 on %5), the desktop's own")
                                     .arg(control->objectName(), what)
                                     .arg(ink.contrast, 0, 'f', 2)
                                     .arg(QColor(ink.colour).name(), QColor(ink.background).name());
    }

    void fail(const QString& failure) { failures.append(failure); }

    void report(QWidget* control, const QString& what, const Ink& ink, double least)
    {
        const QString line = QString("%1 %2: contrast %3 (%4 on %5), at least %6")
                                 .arg(control->objectName(), what)
                                 .arg(ink.contrast, 0, 'f', 2)
                                 .arg(QColor(ink.colour).name(), QColor(ink.background).name())
                                 .arg(least);
        qInfo().noquote() << line;
        if (ink.contrast < least)
            failures.append(line);
    }

    QStringList failures;
};

// The device pixels of a rectangle given in a control's own coordinates.
QRect device(QRect logical, qreal ratio)
{
    return QRect((QPointF(logical.topLeft()) * ratio).toPoint(), (QSizeF(logical.size()) * ratio).toSize());
}

// Whether the shot was saved where MIRABUND_SHOTS asks for one.
[[nodiscard]] bool save(const QImage& shot, const QString& name)
{
    const QString folder = qEnvironmentVariable("MIRABUND_SHOTS");
    if (folder.isEmpty())
        return true;
    QDir().mkpath(folder);
    return shot.save(QDir(folder).filePath(name + ".png"));
}

// The window with its frame, as the screen shows it.
[[nodiscard]] bool save_window(QWidget* window, const QString& name)
{
    QTest::qWait(100);
    const QRect frame = window->frameGeometry();
    return save(window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage(), name);
}

template <class Control>
void text_of(Findings& findings, Control* control, double least = text_contrast, QRect room = {})
{
    const QString text = control->text();
    const QSignalBlocker quiet(control);
    findings.text(
        control, text, least, [&] { control->setText({}); }, room);
    control->setText(text);
}

// The frame at a field's middle row: the pixel near each edge that stands out most from the
// field's background as drawn.
Ink edge(QLineEdit* field, bool right)
{
    const QImage shot = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int row = shot.height() / 2;
    // Inside the frame, above the text.
    const QRgb base = shot.pixel(shot.width() / 2, int(3 * field->devicePixelRatioF()));
    Ink frame{{}, 1, shot.pixel(right ? shot.width() - 1 : 0, row), base};
    for (int i = 0; i < std::max(2, int(field->devicePixelRatioF() * 2)); ++i) {
        const int x = right ? shot.width() - 1 - i : i;
        if (const double c = contrast(shot.pixel(x, row), base); c > frame.contrast)
            frame = {QRect(x, row, 1, 1), c, shot.pixel(x, row), base};
    }
    return frame;
}

// Whether the style draws a field's frame is told apart from the desktop's colours with a
// palette in which everything but the field's background is black; the frame in the desktop's
// colours is reported. Breeze takes a focused field's frame from the desktop's colour scheme,
// not from the field's palette, so even the answer field's frame is the desktop's own.
void frame_of(Findings& findings, QLineEdit* field, bool own_colours)
{
    for (bool right : {false, true})
        findings.mark(field, right ? "right frame" : "left frame", edge(field, right), own_colours);
    const QPalette colours = field->palette();
    QPalette probe;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        probe.setColor(QPalette::ColorRole(role), Qt::black);
    probe.setColor(QPalette::Base, Qt::white);
    field->setPalette(probe);
    for (bool right : {false, true})
        if (edge(field, right).contrast < 1.5)
            findings.fail(QString("%1 shows no frame").arg(field->objectName()));
    field->setPalette(colours);
}

// The interior of a field inside its frame, in device pixels: where its text must stay.
QRect interior(QLineEdit* field)
{
    const qreal ratio = field->devicePixelRatioF();
    return QRect(QPoint(0, 0), field->size() * ratio).adjusted(1, 1, -1, -1);
}

void answer_text(Findings& findings, QLineEdit* answer, const QString& text, int cursor)
{
    {
        const QSignalBlocker quiet(answer);
        answer->setText(text);
        answer->setCursorPosition(cursor);
    }
    text_of(findings, answer, answer_contrast, interior(answer));
}

} // namespace

class TstLooks : public QObject {
    Q_OBJECT

private slots:
    void exercise_window();
    void licence_window();
    void error_box();
};

void TstLooks::exercise_window()
{
    qInfo().noquote() << "style" << QApplication::style()->name() << "window"
                      << QApplication::palette().color(QPalette::Window).name() << "text"
                      << QApplication::palette().color(QPalette::WindowText).name() << "ratio"
                      << qApp->devicePixelRatio();
    WorkingDirectory here;
    ErrorBoxSpy box;
    TForm1 form;
    widget(form)->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget(form)));
    QVERIFY(save_window(widget(form), "exercise_start"));

    Findings findings;
    auto* start = widget(form)->findChild<QPushButton*>("BtStart");
    text_of(findings, start);
    text_of(findings, widget(form)->findChild<QLabel*>("Label3"));

    auto* choice = widget(form)->findChild<QGroupBox*>("RGAuswahl");
    {
        QStyleOptionGroupBox option;
        option.initFrom(choice);
        option.text = choice->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect caption
            = choice->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, choice);
        const QString title = choice->title();
        findings.text(
            choice, title, text_contrast, [&] { choice->setTitle(QString(title.size(), ' ')); },
            device(caption, choice->devicePixelRatioF()));
        choice->setTitle(title);
    }
    const QList<QRadioButton*> items = choice->findChildren<QRadioButton*>();
    const QRect inside = choice->contentsRect();
    for (int i = 0; i < int(items.size()); ++i) {
        QRadioButton* item = items[i];
        text_of(findings, item);
        // The circle alone, told from the row's background: whole, it keeps off the row's
        // top and bottom pixel, where it would meet the next one's.
        const QString text = item->text();
        item->setText({});
        QImage circle = item->grab().toImage().convertToFormat(QImage::Format_RGB32);
        item->setText(text);
        QImage plain = circle;
        plain.fill(circle.pixel(circle.width() - 1, circle.height() / 2));
        const QRect drawn = ink_between(circle, plain).box;
        if (drawn.isNull())
            qInfo().noquote()
                << QString("radio item %1: its circle does not show in the desktop's own colours").arg(text);
        else if (drawn.top() < 1 || drawn.bottom() > circle.height() - 2)
            findings.fail(QString("radio item %1: its circle, %2 device pixels high, is cut by its row of %3")
                              .arg(text)
                              .arg(drawn.height())
                              .arg(circle.height()));
        if (!inside.contains(item->geometry()))
            findings.fail(QString("radio item %1 reaches beyond its group").arg(item->text()));
        if (i > 0 && items[i - 1]->geometry().intersects(item->geometry()))
            findings.fail(QString("radio item %1 overlaps the one above").arg(item->text()));
    }
    {
        QRadioButton* last = items.back();
        QStyleOptionButton option;
        option.initFrom(last);
        const QRect circle = last->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, last);
        const QImage off = last->grab().toImage();
        last->setChecked(true);
        // Breeze fades the dot in.
        QTest::qWait(500);
        findings.mark(last, "selected dot",
                      ink_between(last->grab().toImage(), off, device(circle, last->devicePixelRatioF())), false);
        items.front()->setChecked(true);
    }

    QTest::mouseClick(start, Qt::LeftButton);
    auto* answer = widget(form)->findChild<QLineEdit*>("Edit1");
    auto* count = widget(form)->findChild<QLineEdit*>("Edit2");
    QCOMPARE(answer->text(), "?");
    QVERIFY(save_window(widget(form), "exercise_question"));
    text_of(findings, widget(form)->findChild<QLabel*>("Label2"));
    text_of(findings, widget(form)->findChild<QLabel*>("Label1"));
    text_of(findings, widget(form)->findChild<QPushButton*>("BtStop"));
    frame_of(findings, answer, false);
    frame_of(findings, count, false);
    text_of(findings, count, text_contrast, interior(count));
    {
        const QSignalBlocker quiet(count);
        count->setText("50");
        text_of(findings, count, text_contrast, interior(count));
    }

    const QString wrong = Unit_mirabund::aktuelle_zahl == 1 ? "2" : "1";
    QTest::keyClicks(answer, wrong);
    QCOMPARE(answer->text(), "??");
    QVERIFY(save_window(widget(form), "exercise_wrong"));
    // The blinking cursor would count as ink in one picture and not in the other.
    answer->clearFocus();
    answer_text(findings, answer, "?", 0);
    answer_text(findings, answer, "??", 0);
    answer_text(findings, answer, "??7", 3);
    answer_text(findings, answer, "7??", 1);
    const QPalette own = answer->palette();
    findings.mark(answer, "selection",
                  {{},
                   contrast(own.color(QPalette::HighlightedText).rgb(), own.color(QPalette::Highlight).rgb()),
                   own.color(QPalette::HighlightedText).rgb(),
                   own.color(QPalette::Highlight).rgb()},
                  true);

    QVERIFY2(findings.failures.isEmpty(), qPrintable(findings.failures.join('\n')));
}

void TstLooks::licence_window()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    TForm1 form;
    TFormLizenz licence(form);
    widget(form)->show();
    widget(licence)->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget(licence)));
    QVERIFY(save_window(widget(licence), "licence"));

    Findings findings;
    auto* terms = widget(licence)->findChild<QPlainTextEdit*>("Memo1");
    const QString text = terms->toPlainText();
    terms->clearFocus();
    findings.text(terms, "post@rechenzwerge.example", text_contrast, [&] { terms->setPlainText({}); });
    terms->setPlainText(text);
    QTextCursor last_line(terms->document()->findBlock(int(text.lastIndexOf("post@"))));
    last_line.movePosition(QTextCursor::EndOfBlock);
    if (terms->cursorRect(last_line).bottom() >= terms->viewport()->height())
        findings.fail("Memo1: the licence text's last line is cut");
    text_of(findings, widget(licence)->findChild<QPushButton*>("BtClose"));

    QVERIFY2(findings.failures.isEmpty(), qPrintable(findings.failures.join('\n')));
}

void TstLooks::error_box()
{
    Findings findings;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = QTest::qWaitForWindowExposed(box);
        if (!save_window(box, "error_box"))
            findings.fail("the error box's picture was not saved");
        // The box wraps its text to its width; whole is what its label's height holds.
        auto* message = box->findChild<QLabel*>("qt_msgbox_label");
        const Ink ink = text_ink(message, [&] { message->setText({}); });
        findings.report(message, "message", ink, text_contrast);
        if (message->height() < message->heightForWidth(message->width()))
            findings.fail("the error box's message is cut");
        text_of(findings, box->button(QMessageBox::Ok));
        box->accept();
    });
    platform::show_error("Datei \"/home/kind/Mirabund/bilder/fzb_03_blau.bmp\" kann nicht geöffnet werden");
    QVERIFY(shown);
    QVERIFY2(findings.failures.isEmpty(), qPrintable(findings.failures.join('\n')));
}

QTEST_MAIN(TstLooks)
#include "tst_looks.moc"
