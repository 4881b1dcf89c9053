// Idle on a question: the exercise window after Start, waiting for an answer with the answer
// field's caret blinking, as a child leaves it. Limit: under 0.5 % of a core, processor time
// over wall time. On the X server when DISPLAY is set, offscreen otherwise.

#include "summary.h"

#include "exercise/Unit_mirabund.h"
#include "platform/application.h"
#include "platform/qt/native.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>

using platform::qt::widget;

namespace {

constexpr std::chrono::seconds measured{30};
constexpr double most = 0.005;

double process_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application application(argc, argv);
    // The program finds its pictures under the working directory.
    QDir::setCurrent(QStringLiteral(MIRABUND_BUILD_DIR));

    Unit_mirabund::TForm1 form;
    widget(form)->show();
    if (!QTest::qWaitForWindowExposed(widget(form)))
        qFatal("The window was not shown");
    QTest::mouseClick(widget(form)->findChild<QPushButton*>("BtStart"), Qt::LeftButton);
    QTest::qWait(1000); // the question's first paints are not idling

    const double before = process_seconds();
    QTimer::singleShot(measured, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double share = (process_seconds() - before) / double(measured.count());

    char figure[64];
    std::snprintf(figure, sizeof figure, "%.3f %% of a core (%s)", share * 100,
                  qPrintable(QGuiApplication::platformName()));
    bench::print_verdict(share < most, "idle on a question", figure, "0.5 %");
    return share < most ? 0 : 1;
}
