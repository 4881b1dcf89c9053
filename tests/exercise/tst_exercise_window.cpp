#include "exercise/Unit_mirabund.h"

#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

using Unit_mirabund::TForm1;

class TstExerciseWindow : public QObject {
    Q_OBJECT

private slots:
    void has_initial_state();
    void places_controls_as_designed_data();
    void places_controls_as_designed();
    void shows_start_picture_centred();
    void opens_after_error_box_when_start_picture_unreadable_data();
    void opens_after_error_box_when_start_picture_unreadable();
};

void TstExerciseWindow::has_initial_state()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    QCOMPARE(box.texts, QStringList());
    QCOMPARE(form.windowTitle(), "Mirabund");
    QCOMPARE(visible(form), (QStringList{"BtStart", "Image1", "Label3", "RGAuswahl"}));

    QCOMPARE(form.findChild<QPushButton*>("BtStart")->text(), "Start");
    QVERIFY(form.findChild<QPushButton*>("BtStart")->hasFocus());
    QCOMPARE(form.findChild<QLabel*>("Label2")->text(), "Tipp` ein geschwind wie viel da sind?");
    QCOMPARE(form.findChild<QLabel*>("Label1")->text(), "Richtige");
    QVERIFY(form.findChild<QLineEdit*>("Edit1")->text().isEmpty());
    QCOMPARE(form.findChild<QLineEdit*>("Edit1")->palette().color(QPalette::Base), QColor(255, 255, 0));
    QVERIFY(form.findChild<QLineEdit*>("Edit2")->isReadOnly());
    QCOMPARE(Unit_mirabund::anzahl_richtige, 0);
    QCOMPARE(Unit_mirabund::bild_tabelle[0], "./bilder/fzb_00_blau.bmp");
    QCOMPARE(Unit_mirabund::bild_tabelle[10], "./bilder/fzb_10_blau.bmp");

    QStringList items;
    for (QRadioButton* item : form.findChildren<QRadioButton*>())
        items.append(item->text() + (item->isChecked() ? "*" : ""));
    QCOMPARE(items, (QStringList{"3*", "4", "5", "6", "7", "8", "9", "10"}));

    QStringList tooltips;
    for (QWidget* control : form.findChildren<QWidget*>())
        if (!control->toolTip().isEmpty())
            tooltips.append(control->objectName() + ": " + control->toolTip());
    QCOMPARE(tooltips, QStringList{"Label3: Lizenzbedingungen"});
    QCOMPARE(form.findChild<QLabel*>("Label3")->toolTipDuration(), 2500);
    QCOMPARE(form.findChild<QLabel*>("Label3")->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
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
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QWidget* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), form.client());
    if (place.width() < 0) {
        QCOMPARE(control->pos(), place.topLeft());
        QCOMPARE(control->size(), control->sizeHint());
    } else {
        QCOMPARE(control->geometry(), place);
    }
    QCOMPARE(control->font().pixelSize(), pixel_size);
    QCOMPARE(control->font().bold(), bold);
}

void TstExerciseWindow::shows_start_picture_centred()
{
    WorkingDirectory here;
    ErrorBoxSpy box;
    TForm1 form;
    auto* view = form.findChild<platform::PictureView*>("Image1");
    QCOMPARE(view->picture().size(), QSize(400, 225));
    QCOMPARE(view->grab().toImage().pixel(10, 10), view->picture().pixel(10, 10));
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
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    QCOMPARE(box.texts,
             QStringList{"Datei " + QDir::currentPath()
                         + "/bilder/bild_start_mirabund.bmp"
                           " kann nicht geöffnet werden. "
                         + reason + "."});
    QCOMPARE(form.windowTitle(), "Mirabund");
    QCOMPARE(form.findChild<QLabel*>("Label2")->text(), "Tipp` ein geschwind wie viel da sind?");
    QVERIFY(form.findChild<platform::PictureView*>("Image1")->picture().isNull());
    QVERIFY(form.findChild<QPushButton*>("BtStart")->isVisible());
}

QTEST_MAIN(TstExerciseWindow)
#include "tst_exercise_window.moc"
