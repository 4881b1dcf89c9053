#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <ctime>

// Ends a start-up run at the first paint: once the backing store has painted and flushed
// the window, prints the monotonic clock in nanoseconds for the benchmark that started the
// process, and ends the event loop.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QCoreApplication& application)
        : QObject(&application)
    {
        application.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            // Queued: the first widget's paint event comes before the others and the flush.
            QMetaObject::invokeMethod(this, &FirstPaint::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    bool painted = false;
};
