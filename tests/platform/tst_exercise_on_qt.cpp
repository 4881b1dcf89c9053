#include "core/bitmap.h"
#include "core/rules.h"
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

using platform::qt::widget;
using Unit_mirabund::TForm1;

class TstExerciseOnQt : public QObject {
    Q_OBJECT

private slots:
    void shows_start_picture_centred_data();
    void shows_start_picture_centred();
    void opens_after_error_box_when_start_picture_unreadable_data();
    void opens_after_error_box_when_start_picture_unreadable();
    void answer_field_readable_under_every_scheme_data();
    void answer_field_readable_under_every_scheme();
    void shows_the_picture_of_each_step();
    void failed_load_keeps_the_picture_shown();
};

void TstExerciseOnQt::shows_start_picture_centred_data()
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
void TstExerciseOnQt::shows_start_picture_centred()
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

void TstExerciseOnQt::opens_after_error_box_when_start_picture_unreadable_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<int>("error");
    QTest::newRow("no picture directory") << false << ENOENT;
    // A named pipe waits for a writer when opened for reading: the window must open regardless.
    QTest::newRow("named pipe as start picture") << true << ENXIO;
}

void TstExerciseOnQt::opens_after_error_box_when_start_picture_unreadable()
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

void TstExerciseOnQt::answer_field_readable_under_every_scheme_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << scheme(0xefefef, Qt::black, Qt::white, 0x308cc6, Qt::white);
    QTest::newRow("Breeze Dark") << scheme(0x202326, 0xfcfcfc, 0x141618, 0x3daee9, 0xfcfcfc);
    QTest::newRow("white on black") << scheme(Qt::black, Qt::white, Qt::black, Qt::cyan, Qt::black);
}

// The answer field paints its own yellow; its "?", a typed digit, "??" and a selection of them
// stay dark on it, as readable as black on yellow, whatever colour the desktop gives text.
void TstExerciseOnQt::answer_field_readable_under_every_scheme()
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

namespace {

const QImage& shown_picture(const TForm1& form)
{
    return widget(form)->findChild<platform::qt::PictureView*>("Image1")->picture();
}

// The picture on screen is the file's.
bool shows(const TForm1& form, const std::string& path)
{
    const core::Bitmap file = core::read_bitmap_file(path);
    const QImage& shown = shown_picture(form);
    return shown.size() == QSize(file.width, file.height)
        && std::equal(file.pixels.begin(), file.pixels.end(), reinterpret_cast<const uint32_t*>(shown.constBits()));
}

} // namespace

// What the learner sees at each step, which the tests through the driver do not read: the
// quantity asked, the rewards at the pauses and at the end, the start picture after Stop.
void TstExerciseOnQt::shows_the_picture_of_each_step()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    TForm1 form;
    widget(form)->show();
    QVERIFY(QTest::qWaitForWindowActive(widget(form)));
    QVERIFY(shows(form, core::start_picture));
    QTest::mouseClick(widget(form)->findChild<QPushButton*>("BtStart"), Qt::LeftButton);
    while (Unit_mirabund::anzahl_richtige < 49) {
        QVERIFY(shows(form, Unit_mirabund::bild_tabelle[Unit_mirabund::aktuelle_zahl]));
        QTest::keyClicks(QApplication::focusWidget(), QString::number(Unit_mirabund::aktuelle_zahl));
        if (Unit_mirabund::anzahl_richtige % 10 == 0) {
            QVERIFY(shows(form, core::reward_picture(Unit_mirabund::anzahl_richtige)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
    }
    QTest::keyClicks(QApplication::focusWidget(), QString::number(Unit_mirabund::aktuelle_zahl));
    QVERIFY(shows(form, core::reward_picture(50)));
    QTest::mouseClick(widget(form)->findChild<QPushButton*>("BtStop"), Qt::LeftButton);
    QVERIFY(shows(form, core::start_picture));
    QCOMPARE(box.texts, QStringList());
}

void TstExerciseOnQt::failed_load_keeps_the_picture_shown()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    TForm1 form;
    widget(form)->show();
    QVERIFY(QTest::qWaitForWindowActive(widget(form)));
    form.set_random_source([](int) { return 1; });
    QTest::mouseClick(widget(form)->findChild<QPushButton*>("BtStart"), Qt::LeftButton);
    QVERIFY(shows(form, core::quantity_picture(1)));
    const QImage before = shown_picture(form);
    // The next question asks 1 again, whose picture has gone.
    QVERIFY(QFile::remove(QString::fromStdString(core::quantity_picture(1)).replace(u'\\', u'/')));
    QTest::keyClicks(QApplication::focusWidget(), "1");
    QCOMPARE(box.texts.size(), 1);
    QCOMPARE(Unit_mirabund::anzahl_richtige, 1);
    QCOMPARE(shown_picture(form), before);
}

QTEST_MAIN(TstExerciseOnQt)
#include "tst_exercise_on_qt.moc"
