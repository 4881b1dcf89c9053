#include "core/failure.h"
#include "core/titles.h"
#include "platform/error_box.h"
#include "platform/qt/application_qt.h"
#include "platform/qt/controls_qt.h"
#include "platform/qt/fonts.h"
#include "platform/qt/picture_view.h"

#include "ink.h"
#include "test_support.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

#include <functional>

class TstPlatform : public QObject {
    Q_OBJECT

private slots:
    void titles_from_program_file_data();
    void titles_from_program_file();
    void error_text_gets_final_stop_data();
    void error_text_gets_final_stop();
    void error_box_is_modal_stop_box_and_gives_focus_back();
    void error_box_without_active_window_has_no_owner();
    void error_box_is_wide_enough_for_caption_and_text_data();
    void error_box_is_wide_enough_for_caption_and_text();

    void field_is_drawn_in_its_base_colour();
    void field_shows_short_text_whole_data();
    void field_shows_short_text_whole();
    void field_takes_text_of_any_length();
    void design_font_is_first_installed_family();

    void picture_is_centred_unscaled_data();
    void picture_is_centred_unscaled();
    void larger_picture_is_cut_around_its_centre();
    void picture_fills_scaled_area_data();
    void picture_fills_scaled_area();
    void damaged_picture_keeps_old_one();
    void empty_file_blanks_picture();
};

namespace {

// A one-colour picture saved by Qt's own BMP writer; whether it was saved.
[[nodiscard]] bool save_picture(const QString& path, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(path, "BMP");
}

// Looks at the real error box from inside its own event loop as soon as it shows, then presses
// its OK. Nothing is checked in there, where a failed check could not stop the test and would
// leave the box open: the test checks afterwards what was seen.
class RealBox {
public:
    explicit RealBox(std::function<void(QMessageBox&)> look)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, look = std::move(look)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            timer.stop();
            look(*box);
            seen = true;
            box->button(QMessageBox::Ok)->click();
        });
        timer.start();
    }

    bool seen = false;

private:
    QTimer timer;
};

// The view as it is painted, inside a window whose background is known.
QImage painted(platform::qt::PictureView& view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

void TstPlatform::titles_from_program_file_data()
{
    QTest::addColumn<QString>("program_file");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/mirabund"
                           << "mirabund";
    QTest::newRow("capitals with extension") << "C:/Programme/MIRABUND.EXE"
                                             << "Mirabund";
    QTest::newRow("several dots") << "./Mira.Bund.Test.exe"
                                  << "Mira";
    QTest::newRow("mixed case") << "mIRABund"
                                << "mirabund";
    QTest::newRow("umlaut") << "ZÄHLEN"
                            << "Zählen";
    QTest::newRow("starts with dot") << ".mirabund"
                                     << "";
}

void TstPlatform::titles_from_program_file()
{
    QFETCH(QString, program_file);
    QFETCH(QString, title);
    QCOMPARE(platform::qt::application_title(program_file), title);
}

void TstPlatform::error_text_gets_final_stop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << "Bitmap ist ungültig"
                            << "Bitmap ist ungültig.";
    QTest::newRow("digit") << "Fehler 3"
                           << "Fehler 3.";
    QTest::newRow("umlaut") << "schön"
                            << "schön.";
    QTest::newRow("full stop") << "Ende."
                               << "Ende.";
    QTest::newRow("exclamation") << "Halt!"
                                 << "Halt!";
    QTest::newRow("bracket") << "(nein)"
                             << "(nein)";
    QTest::newRow("blank") << "Ende "
                           << "Ende ";
    QTest::newRow("slash is above the stop") << "a/"
                                             << "a/.";
    QTest::newRow("empty") << ""
                           << "";
}

void TstPlatform::error_text_gets_final_stop()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(core::error_box_text(message.toStdString())), text);
}

void TstPlatform::error_box_is_modal_stop_box_and_gives_focus_back()
{
    QCoreApplication::setApplicationName("Mirabund");
    QWidget window;
    auto* field = new platform::qt::TextField(&window);
    new platform::qt::Button("OK", &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    QString seen;
    const RealBox real([&](QMessageBox& box) {
        seen = QStringList{box.windowTitle(), box.text(), QString::number(box.icon()),
                           QString::number(int(box.standardButtons())), QString::number(box.windowModality())}
                   .join('|');
    });
    platform::show_error("Bitmap ist ungültig");

    QVERIFY(real.seen);
    QCOMPARE(seen,
             QStringList({"Mirabund", "Bitmap ist ungültig.", QString::number(QMessageBox::Critical),
                          QString::number(int(QMessageBox::Ok)), QString::number(Qt::ApplicationModal)})
                 .join('|'));
    QTRY_COMPARE(QApplication::focusWidget(), field);
}

// At start-up no window is active: the box is a window of its own, not a dialog of a hidden one.
void TstPlatform::error_box_without_active_window_has_no_owner()
{
    QVERIFY(!QApplication::activeWindow());
    QWidget* owner = nullptr;
    Qt::WindowType type = Qt::Widget;
    const RealBox real([&](QMessageBox& box) {
        owner = box.parentWidget();
        type = box.windowType();
    });
    platform::show_error("Bitmap ist ungültig");
    QVERIFY(real.seen);
    QCOMPARE(owner, nullptr);
    QCOMPARE(type, Qt::Window);
}

void TstPlatform::error_box_is_wide_enough_for_caption_and_text_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("least_width");
    QTest::newRow("short") << "Bitmap ist ungültig" << 240;
    // Longer texts the box breaks into lines, as the platform's message box does.
    const QString longer = "Datei ./bilder/fzb_03_blau.bmp kann nicht geöffnet werden";
    QTest::newRow("as wide as its text") << longer << QFontMetrics(QApplication::font()).horizontalAdvance(longer);
}

void TstPlatform::error_box_is_wide_enough_for_caption_and_text()
{
    QFETCH(QString, message);
    QFETCH(int, least_width);
    int width = 0;
    QString text;
    const RealBox real([&](QMessageBox& box) {
        width = box.width();
        text = box.text();
    });
    platform::show_error(message.toStdString());
    QVERIFY(real.seen);
    QCOMPARE(text, message + ".");
    QVERIFY2(width >= least_width, qPrintable(QString::number(width)));
}

// The style draws the field, inside and out of focus, in the base colour of its palette:
// that is what makes the answer field yellow.
void TstPlatform::field_is_drawn_in_its_base_colour()
{
    QWidget window;
    auto* other = new QPushButton("x", &window);
    auto* field = new platform::qt::TextField(&window);
    field->setGeometry(0, 40, 49, 40);
    QPalette yellow = field->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 0));
    field->setPalette(yellow);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint inside(field->width() - 6, field->height() / 2);
    field->setFocus();
    QCOMPARE(field->grab().toImage().pixel(inside), qRgb(255, 255, 0));
    other->setFocus();
    QCOMPARE(field->grab().toImage().pixel(inside), qRgb(255, 255, 0));
}

void TstPlatform::field_shows_short_text_whole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pixel_size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::newRow("answer ?") << QSize(49, 40) << 27 << true << "?" << 0;
    QTest::newRow("answer ??") << QSize(49, 40) << 27 << true << "??" << 0;
    QTest::newRow("answer ??7, typed behind") << QSize(49, 40) << 27 << true << "??7" << 3;
    QTest::newRow("answer 7??, typed in front") << QSize(49, 40) << 27 << true << "7??" << 1;
    QTest::newRow("count 50") << QSize(33, 24) << 13 << false << "50" << 2;
}

// A text no wider than the field's inside is shown whole, within the frame, wherever the cursor
// stands: Qt's own margins would have scrolled "??7" in the answer field and cut its first "?".
void TstPlatform::field_shows_short_text_whole()
{
    QFETCH(QSize, size);
    QFETCH(int, pixel_size);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QWidget window;
    auto* field = new platform::qt::TextField(&window);
    field->setGeometry(QRect(QPoint(0, 0), size));
    field->setFont(platform::qt::design_font({platform::Face::arial, pixel_size, bold}));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Behind a third character, the cursor stands on the frame line: the text leaves no room.
    field->clearFocus();
    const QSignalBlocker quiet(field);
    field->setText(text);
    field->setCursorPosition(cursor);

    const Ink ink = text_ink(field, [&] { field->setText({}); });
    const QSize whole = text_ink_size(text, field->font(), field->devicePixelRatioF());
    QVERIFY2(ink.box.width() >= whole.width() - 1,
             qPrintable(QString("%1 of %2 pixels shown").arg(ink.box.width()).arg(whole.width())));
    QVERIFY2(QRect(QPoint(1, 1), size - QSize(2, 2)).contains(ink.box),
             qPrintable(QString("ink from %1 to %2").arg(ink.box.left()).arg(ink.box.right())));
}

// QLineEdit alone would cut the text at 32767 characters and then refuse every key.
void TstPlatform::field_takes_text_of_any_length()
{
    platform::qt::TextField field(nullptr);
    field.show();
    QApplication::clipboard()->setText(QString(40000, u'x'));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text().size(), 40000);
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClick(&field, Qt::Key_7);
    QCOMPARE(field.text().size(), 40001);
    QVERIFY(field.text().startsWith("7x"));
}

// Naming a missing family would cost a font search at every load; the first installed one is used.
void TstPlatform::design_font_is_first_installed_family()
{
    const QStringList installed = QFontDatabase::families();
    for (platform::Face face : {platform::Face::sans_serif, platform::Face::arial}) {
        const QFont font = platform::qt::design_font({face, 13, true});
        QVERIFY(!font.families().isEmpty());
        for (const QString& family : font.families())
            QVERIFY2(installed.contains(family, Qt::CaseInsensitive), qPrintable(family));
        QCOMPARE(QFontInfo(font).family(), font.families().constFirst());
        QCOMPARE(QFontInfo(font).pixelSize(), 13);
        QVERIFY(QFontInfo(font).bold());
    }
}

void TstPlatform::picture_is_centred_unscaled_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("where");
    QTest::newRow("exact fit") << QSize(400, 225) << QRect(0, 0, 400, 225);
    QTest::newRow("odd leftover right and bottom") << QSize(3, 4) << QRect(198, 110, 3, 4);
    QTest::newRow("larger is cut at every edge") << QSize(403, 230) << QRect(0, 0, 400, 225);
}

void TstPlatform::picture_is_centred_unscaled()
{
    QFETCH(QSize, size);
    QFETCH(QRect, where);
    WorkingDirectory here(false);
    QVERIFY(save_picture("red.bmp", size, Qt::red));
    QWidget window;
    window.setStyleSheet("background: white");
    platform::qt::PictureView view(&window);
    view.resize(400, 225);
    view.load("./red.bmp");
    const QImage shown = painted(view);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            QCOMPARE(shown.pixel(x, y) == QColor(Qt::red).rgb(), where.contains(x, y));
}

// Every pixel has a colour of its own, so that any shift or wrong cut shows. The leftover of
// 3 × 5 pixels is cut as 1 left, 2 right, 2 at the top and 3 at the bottom.
void TstPlatform::larger_picture_is_cut_around_its_centre()
{
    WorkingDirectory here(false);
    QImage picture(403, 230, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y, x / 256));
    QVERIFY(picture.save("large.bmp", "BMP"));
    platform::qt::PictureView view(nullptr);
    view.resize(400, 225);
    view.load("./large.bmp");
    QCOMPARE(painted(view), picture.copy(1, 2, 400, 225));
}

void TstPlatform::picture_fills_scaled_area_data()
{
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<bool>("smooth");
    QTest::newRow("1") << 1.0 << false;
    QTest::newRow("1.25") << 1.25 << true;
    QTest::newRow("1.5") << 1.5 << true;
    QTest::newRow("2") << 2.0 << false;
    QTest::newRow("3") << 3.0 << false;
}

// A chequerboard of single pixels: at a whole factor each pixel is a sharp block of the
// factor's size; at any other factor the filter mixes the two colours.
void TstPlatform::picture_fills_scaled_area()
{
    QFETCH(qreal, factor);
    QFETCH(bool, smooth);
    WorkingDirectory here(false);
    QImage picture(400, 225, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    QVERIFY(picture.save("board.bmp", "BMP"));
    platform::qt::PictureView view(nullptr);
    view.resize(400, 225);
    view.load("./board.bmp");

    QImage screen(QSize(400, 225) * factor, QImage::Format_RGB32);
    screen.setDevicePixelRatio(factor);
    screen.fill(Qt::white);
    view.render(&screen);
    screen.setDevicePixelRatio(1);
    if (!smooth) {
        const int whole = int(factor);
        QCOMPARE(screen, picture.scaled(picture.size() * whole));
        return;
    }
    int mixed = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QRgb pixel = screen.pixel(x, y);
            QVERIFY2(qGreen(pixel) == 0, qPrintable(QStringLiteral("background at %1, %2").arg(x).arg(y)));
            mixed += qRed(pixel) != 0 && qBlue(pixel) != 0;
        }
    QVERIFY(mixed > screen.width() * screen.height() / 2);
}

void TstPlatform::damaged_picture_keeps_old_one()
{
    WorkingDirectory here(false);
    QVERIFY(save_picture("good.bmp", QSize(10, 10), Qt::green));
    QFile damaged("damaged.bmp");
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("BM and then nothing that makes sense");
    damaged.close();

    platform::qt::PictureView view(nullptr);
    view.load("./good.bmp");
    QVERIFY_THROWS_EXCEPTION(core::Failure, view.load("./damaged.bmp"));
    QVERIFY_THROWS_EXCEPTION(core::Failure, view.load("./missing.bmp"));
    QCOMPARE(view.picture().size(), QSize(10, 10));
    QCOMPARE(view.picture().pixel(5, 5), QColor(Qt::green).rgb());
}

void TstPlatform::empty_file_blanks_picture()
{
    WorkingDirectory here(false);
    QVERIFY(save_picture("good.bmp", QSize(10, 10), Qt::green));
    QFile("empty.bmp").open(QIODevice::WriteOnly);
    platform::qt::PictureView view(nullptr);
    view.load("./good.bmp");
    view.load("./empty.bmp");
    QVERIFY(view.picture().isNull());
}

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"
