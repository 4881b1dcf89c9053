// From the key of a right answer to the next picture on screen, in the exercise window,
// beside the same swap of a 400 x 225 picture done the plain Qt ways, and beside showing a
// picture decoded beforehand, which leaves only the painting.
//
// Painting: every widget asks for its repaint with update(), as in the running program;
// paint_pending() then delivers what Qt has posted, as the event loop would do next: the
// update request paints the changed region through the backing store and flushes it. All
// posted events are delivered, as the event loop does: delivering one type only would leave
// the delivered ones in Qt's queue, which then grows with every step and slows each next
// delivery. Each benchmark counts the paint events of its picture widget per swap.

#include "summary.h"

#include "exercise/Unit_mirabund.h"
#include "core/rules.h"
#include "platform/application.h"
#include "platform/picture_view.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <vector>

namespace {

constexpr int quantities = core::largest_quantity + 1;

QString quantity_picture(int quantity)
{
    return QString::fromStdString(core::quantity_picture(quantity));
}

void paint_pending()
{
    QCoreApplication::sendPostedEvents();
}

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }

    benchmark::Counter per_swap() const { return benchmark::Counter(double(paints), benchmark::Counter::kAvgIterations); }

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

// The least a picture widget can be: it paints a QImage at its corner.
class ImageView : public QWidget {
public:
    ImageView() { resize(400, 225); }

    QImage shown;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, shown); }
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
    show_exposed(form);
    form.findChildren<QRadioButton*>().constLast()->click();
    QTest::mouseClick(form.findChild<QPushButton*>("BtStart"), Qt::LeftButton);
    paint_pending();
    auto* answer = form.findChild<QLineEdit*>("Edit1");
    PaintCounter paints(form.findChild<QWidget*>("Image1"));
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

// The picture alone, as the window loads it: our picture view with no key and no form.
void swap_ours_view(benchmark::State& state)
{
    platform::PictureView view(nullptr);
    view.resize(400, 225);
    show_exposed(view);
    PaintCounter paints(&view);
    int quantity = 0;
    for (auto _ : state) {
        view.load(core::quantity_picture(quantity++ % quantities));
        paint_pending();
    }
    state.counters["paints"] = paints.per_swap();
}

// QPixmap keeps loaded files in QPixmapCache; without it, every swap reads its file.
void swap_qlabel_qpixmap(benchmark::State& state)
{
    QPixmapCache::setCacheLimit(0);
    QLabel label;
    label.resize(400, 225);
    show_exposed(label);
    PaintCounter paints(&label);
    int quantity = 0;
    for (auto _ : state) {
        label.setPixmap(QPixmap(quantity_picture(quantity++ % quantities)));
        paint_pending();
    }
    state.counters["paints"] = paints.per_swap();
}

void swap_qimage_load(benchmark::State& state)
{
    ImageView view;
    show_exposed(view);
    PaintCounter paints(&view);
    int quantity = 0;
    for (auto _ : state) {
        view.shown.load(quantity_picture(quantity++ % quantities));
        view.update();
        paint_pending();
    }
    state.counters["paints"] = paints.per_swap();
}

void swap_decoded(benchmark::State& state)
{
    std::vector<QImage> decoded;
    for (int quantity = 0; quantity < quantities; ++quantity)
        decoded.emplace_back(quantity_picture(quantity));
    ImageView view;
    show_exposed(view);
    PaintCounter paints(&view);
    int quantity = 0;
    for (auto _ : state) {
        view.shown = decoded[quantity++ % quantities];
        view.update();
        paint_pending();
    }
    state.counters["paints"] = paints.per_swap();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application application(argc, argv);
    // The program finds its pictures under the working directory.
    QDir::setCurrent(QStringLiteral(MIRABUND_BUILD_DIR));

    benchmark::RegisterBenchmark("swap/ours", swap_ours);
    benchmark::RegisterBenchmark("swap/ours_view", swap_ours_view);
    benchmark::RegisterBenchmark("swap/qlabel_qpixmap", swap_qlabel_qpixmap);
    benchmark::RegisterBenchmark("swap/qimage_load", swap_qimage_load);
    benchmark::RegisterBenchmark("swap/decoded", swap_decoded);
    return bench::run_and_print(argc, argv,
                                {
                                    {"key to next picture", "swap/ours", "", 1e-3},
                                    {"ours/QLabel+QPixmap", "swap/ours", "swap/qlabel_qpixmap", 0},
                                    {"ours/QImage::load", "swap/ours", "swap/qimage_load", 0},
                                    {"ours/decoded (floor)", "swap/ours", "swap/decoded", 0},
                                    {"our view alone/QLabel+QPixmap", "swap/ours_view", "swap/qlabel_qpixmap", 0},
                                    {"our view alone/decoded (floor)", "swap/ours_view", "swap/decoded", 0},
                                });
}
