// From the key of a right answer to the next picture on screen, in the exercise window.
// Limit: one frame, 16 ms.
//
// Painting: every widget asks for its repaint with update(), as in the running program;
// paint_pending() then delivers what Qt has posted, as the event loop would do next: the
// update request paints the changed region through the backing store and flushes it. All
// posted events are delivered, as the event loop does: delivering one type only would leave
// the delivered ones in Qt's queue, which then grows with every step and slows each next
// delivery. The benchmark counts the paint events of the picture per answer.

#include "summary.h"

#include "exercise/Unit_mirabund.h"
#include "platform/application.h"
#include "platform/qt/native.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using platform::qt::widget;

namespace {

void paint_pending()
{
    QCoreApplication::sendPostedEvents();
}

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }

    benchmark::Counter per_swap() const
    {
        return benchmark::Counter(double(paints), benchmark::Counter::kAvgIterations);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    long paints = 0;
};

void show_exposed(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("The window was not shown");
    paint_pending();
}

// Every tenth right answer would pause the run with a reward picture: the count goes back
// from 9 to 0 instead, so that the count field still changes with every answer as in a
// run. Each answer must have counted 1.
void swap_ours(benchmark::State& state)
{
    Unit_mirabund::TForm1 form;
    show_exposed(*widget(form));
    widget(form)->findChildren<QRadioButton*>().constLast()->click();
    QTest::mouseClick(widget(form)->findChild<QPushButton*>("BtStart"), Qt::LeftButton);
    paint_pending();
    auto* answer = widget(form)->findChild<QLineEdit*>("Edit1");
    PaintCounter paints(widget(form)->findChild<QWidget*>("Image1"));
    long right = 0;
    for (auto _ : state) {
        if (Unit_mirabund::anzahl_richtige == 9)
            Unit_mirabund::anzahl_richtige = 0;
        const int before = Unit_mirabund::anzahl_richtige;
        QTest::keyClicks(answer, QString::number(Unit_mirabund::aktuelle_zahl));
        paint_pending();
        right += Unit_mirabund::anzahl_richtige - before;
    }
    state.counters["paints"] = paints.per_swap();
    state.counters["right"] = benchmark::Counter(double(right), benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application application(argc, argv);
    // The program finds its pictures under the working directory.
    QDir::setCurrent(QStringLiteral(MIRABUND_BUILD_DIR));

    benchmark::RegisterBenchmark("swap/ours", swap_ours);
    return bench::run_and_judge(argc, argv, {{"key of a right answer to the next picture", "swap/ours", "", 16e-3}});
}
