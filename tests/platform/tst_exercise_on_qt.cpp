#include "exercise/Unit_mirabund.h"

#include "ink.h"
#include "platform/qt/picture_view.h"
#include "test_support.h"

#include <QApplication>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

using platform::qt::client;
using platform::qt::widget;
using Unit_mirabund::TForm1;

class TstExerciseWindow : public QObject {
    Q_OBJECT

private slots:
    void has_initial_state();
    void places_controls_as_designed_data();
    void places_controls_as_designed();
    void shows_start_picture_centred_data();
    void shows_start_picture_centred();
    void opens_after_error_box_when_start_picture_unreadable_data();
    void opens_after_error_box_when_start_picture_unreadable();
    void answer_field_readable_under_every_scheme_data();
    void answer_field_readable_under_every_scheme();
};

void TstExerciseWindow::has_initial_state()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    TForm1 form;
    widget(form)->show();
    QVERIFY(QTest::qWaitForWindowActive(widget(form)));

    QCOMPARE(box.texts, QStringList());
    QCOMPARE(widget(form)->windowTitle(), "Mirabund");
    QCOMPARE(visible(form), (QStringList{"BtStart", "Image1", "Label3", "RGAuswahl"}));

    QCOMPARE(widget(form)->findChild<QPushButton*>("BtStart")->text(), "Start");
    QVERIFY(widget(form)->findChild<QPushButton*>("BtStart")->hasFocus());
    QCOMPARE(widget(form)->findChild<QLabel*>("Label2")->text(), "Tipp` ein geschwind wie viel da sind?");
    QCOMPARE(widget(form)->findChild<QLabel*>("Label1")->text(), "Richtige");
    QVERIFY(widget(form)->findChild<QLineEdit*>("Edit1")->text().isEmpty());
    QCOMPARE(widget(form)->findChild<QLineEdit*>("Edit1")->palette().color(QPalette::Base), QColor(255, 255, 0));
    QVERIFY(widget(form)->findChild<QLineEdit*>("Edit2")->isReadOnly());
    QCOMPARE(Unit_mirabund::anzahl_richtige, 0);
    QCOMPARE(Unit_mirabund::bild_tabelle[0], ".\\bilder\\fzb_00_blau.bmp");
    QCOMPARE(Unit_mirabund::bild_tabelle[10], ".\\bilder\\fzb_10_blau.bmp");

    QStringList items;
    for (QRadioButton* item : widget(form)->findChildren<QRadioButton*>())
        items.append(item->text() + (item->isChecked() ? "*" : ""));
    QCOMPARE(items, (QStringList{"3*", "4", "5", "6", "7", "8", "9", "10"}));

    QStringList tooltips;
    for (QWidget* control : widget(form)->findChildren<QWidget*>())
        if (!control->toolTip().isEmpty())
            tooltips.append(control->objectName() + ": " + control->toolTip());
    QCOMPARE(tooltips, QStringList{"Label3: Lizenzbedingungen"});
    QCOMPARE(widget(form)->findChild<QLabel*>("Label3")->toolTipDuration(), 2500);
    QCOMPARE(widget(form)->findChild<QLabel*>("Label3")->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
}

void TstExerciseWindow::places_controls_as_designed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("pixel_size");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Image1") << "Image1" << QRect(32, 48, 400, 225) << 11 << false;
    QTest::newRow("Edit1") << "Edit1" << QRect(192, 304, 49, 40) << 27 << true;
    QTest::newRow("BtStart") << "BtStart" << QRect(64, 304, 75, 25) << 13 << true;
    QTest::newRow("BtStop") << "BtStop" << QRect(280, 304, 75, 25) << 13 << true;
    QTest::newRow("Edit2") << "Edit2" << QRect(64, 384, 33, 24) << 13 << false;
    QTest::newRow("Label1") << "Label1" << QRect(64, 416, 39, 13) << 11 << false;
    QTest::newRow("RGAuswahl") << "RGAuswahl" << QRect(384, 288, 65, 153) << 11 << false;
    // Labels sized to their text keep their left and top edges.
    QTest::newRow("Label2") << "Label2" << QRect(80, 16, -1, -1) << 19 << false;
    QTest::newRow("Label3") << "Label3" << QRect(88, 448, -1, -1) << 11 << false;
}

void TstExerciseWindow::places_controls_as_designed()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(int, pixel_size);
    QFETCH(bool, bold);
    WorkingDirectory here;
    ErrorBoxSpy box;
    TForm1 form;
    widget(form)->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget(form)));
    const QWidget* control = widget(form)->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), client(form));
    if (place.width() < 0) {
        QCOMPARE(control->pos(), place.topLeft());
        QCOMPARE(control->size(), control->sizeHint());
    } else {
        QCOMPARE(control->geometry(), place);
    }
    QCOMPARE(control->font().pixelSize(), pixel_size);
    QCOMPARE(control->font().bold(), bold);
}

void TstExerciseWindow::shows_start_picture_centred_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("shown");
    QTest::addColumn<QPoint>("from");
    QTest::newRow("filling the area") << QSize(400, 225) << QRect(0, 0, 400, 225) << QPoint(0, 0);
    // The odd leftovers fall right and bottom: 149 left, 150 right, 87 at the top, 88 below.
    QTest::newRow("smaller") << QSize(101, 50) << QRect(149, 87, 101, 50) << QPoint(0, 0);
    // Cut by 1 left, 2 right, 2 at the top and 3 at the bottom.
    QTest::newRow("larger") << QSize(403, 230) << QRect(0, 0, 400, 225) << QPoint(1, 2);
}

// The start picture shows at its own size in the 400 × 225 area: `shown` is where, `from` the
// picture's pixel at that place's corner; around a smaller one the background shows.
void TstExerciseWindow::shows_start_picture_centred()
{
    QFETCH(QSize, size);
    QFETCH(QRect, shown);
    QFETCH(QPoint, from);
    WorkingDirectory here;
    // Every pixel has a colour of its own, so that any shift or wrong cut shows.
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y, 128 + x / 256));
    QVERIFY(picture.save(here.picture("bild_start_mirabund.bmp"), "BMP"));
    ErrorBoxSpy box;
    TForm1 form;
    QCOMPARE(box.texts, QStringList());

    auto* view = widget(form)->findChild<platform::qt::PictureView*>("Image1");
    const QImage area = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(area.size(), QSize(400, 225));
    QCOMPARE(area.copy(shown), picture.copy(QRect(from, shown.size())));
    const QRgb background = view->palette().color(view->backgroundRole()).rgb();
    int other = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            other += !shown.contains(x, y) && area.pixel(x, y) != background;
    QCOMPARE(other, 0);
}

void TstExerciseWindow::opens_after_error_box_when_start_picture_unreadable_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<int>("error");
    QTest::newRow("no picture directory") << false << ENOENT;
    // A named pipe waits for a writer when opened for reading: the window must open regardless.
    QTest::newRow("named pipe as start picture") << true << ENXIO;
}

void TstExerciseWindow::opens_after_error_box_when_start_picture_unreadable()
{
    QFETCH(bool, fifo);
    QFETCH(int, error);
    WorkingDirectory here(false);
    if (fifo) {
        QVERIFY(QDir().mkdir("bilder"));
        QCOMPARE(::mkfifo("bilder/bild_start_mirabund.bmp", 0600), 0);
    }
    ErrorBoxSpy box;
    TForm1 form;
    widget(form)->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget(form)));

    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    QCOMPARE(box.texts,
             QStringList{"Datei " + QDir::currentPath()
                         + "/bilder/bild_start_mirabund.bmp"
                           " kann nicht geöffnet werden. "
                         + reason + "."});
    QCOMPARE(widget(form)->windowTitle(), "Mirabund");
    QCOMPARE(widget(form)->findChild<QLabel*>("Label2")->text(), "Tipp` ein geschwind wie viel da sind?");
    QVERIFY(widget(form)->findChild<platform::qt::PictureView*>("Image1")->picture().isNull());
    QVERIFY(widget(form)->findChild<QPushButton*>("BtStart")->isVisible());
}

// A scheme of the desktop, given by its window, text, field and selection colours.
static QPalette scheme(QColor window, QColor text, QColor base, QColor highlight, QColor highlighted_text)
{
    QPalette palette(text, window, window.lighter(), window.darker(), window.darker(150), text, text, base, window);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlighted_text);
    return palette;
}

void TstExerciseWindow::answer_field_readable_under_every_scheme_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << scheme(0xefefef, Qt::black, Qt::white, 0x308cc6, Qt::white);
    QTest::newRow("Breeze Dark") << scheme(0x202326, 0xfcfcfc, 0x141618, 0x3daee9, 0xfcfcfc);
    QTest::newRow("white on black") << scheme(Qt::black, Qt::white, Qt::black, Qt::cyan, Qt::black);
}

// The answer field paints its own yellow; its "?", a typed digit, "??" and a selection of them
// stay dark on it, as readable as black on yellow, whatever colour the desktop gives text.
void TstExerciseWindow::answer_field_readable_under_every_scheme()
{
    QFETCH(QPalette, palette);
    const QPalette desktop = QApplication::palette();
    QApplication::setPalette(palette);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
    WorkingDirectory here;
    ErrorBoxSpy box;
    TForm1 form;
    widget(form)->show();
    QTest::mouseClick(widget(form)->findChild<QPushButton*>("BtStart"), Qt::LeftButton);
    auto* answer = widget(form)->findChild<QLineEdit*>("Edit1");

    const QSignalBlocker quiet(answer);
    for (const QString& text : QStringList{"?", "7", "??"}) {
        answer->setText(text);
        const Ink ink = text_ink(answer, [&] { answer->setText({}); });
        QVERIFY2(ink.contrast >= 7, qPrintable(QString("\"%1\" at a contrast of %2").arg(text).arg(ink.contrast)));
    }
    const QPalette own = answer->palette();
    QCOMPARE(own.color(QPalette::Base), QColor(255, 255, 0));
    QVERIFY(contrast(own.color(QPalette::Text).rgb(), own.color(QPalette::Base).rgb()) >= 7);
    QVERIFY(contrast(own.color(QPalette::HighlightedText).rgb(), own.color(QPalette::Highlight).rgb()) >= 7);
}

QTEST_MAIN(TstExerciseWindow)
#include "tst_exercise_window.moc"
