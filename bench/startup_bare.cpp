// The least a Qt program does to show a window like the exercise window at its start: the
// same nine controls in the same places, the same ones hidden, the start picture in a
// QLabel, default fonts and style. Ended by FirstPaint.

#include "first_paint.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    FirstPaint first_paint(application);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Mirabund"));
    window.setGeometry(783, 247, 464, 503);

    auto* picture = new QLabel(&window);
    picture->setGeometry(32, 48, 400, 225);
    picture->setPixmap(QPixmap(QStringLiteral("./bilder/bild_start_mirabund.bmp")));
    auto* answer = new QLineEdit(&window);
    answer->setGeometry(192, 304, 49, 40);
    auto* start = new QPushButton(QStringLiteral("Start"), &window);
    start->setGeometry(64, 304, 75, 25);
    auto* stop = new QPushButton(QStringLiteral("Stop"), &window);
    stop->setGeometry(280, 304, 75, 25);
    auto* count = new QLineEdit(&window);
    count->setGeometry(64, 384, 33, 24);
    auto* count_label = new QLabel(QStringLiteral("Richtige"), &window);
    count_label->setGeometry(64, 416, 39, 13);
    auto* prompt = new QLabel(QStringLiteral("Tipp` ein geschwind wie viel da sind?"), &window);
    prompt->move(80, 16);
    auto* copyright = new QLabel(QStringLiteral("© 2024–2026 Lena und Tom Birkholz \"Rechenzwerge\""), &window);
    copyright->move(88, 448);
    auto* choice = new QGroupBox(QStringLiteral("Auswahl"), &window);
    choice->setGeometry(384, 288, 65, 153);
    for (int bound = 3; bound <= 10; ++bound) {
        auto* item = new QRadioButton(QString::number(bound), choice);
        item->setGeometry(10, 20 + (bound - 3) * 16, 50, 16);
        item->setChecked(bound == 3);
    }
    for (QWidget* hidden : {static_cast<QWidget*>(answer), static_cast<QWidget*>(stop), static_cast<QWidget*>(count),
                            static_cast<QWidget*>(count_label), static_cast<QWidget*>(prompt)})
        hidden->hide();

    window.show();
    return application.exec();
}
