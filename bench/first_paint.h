#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>

#include <valgrind/callgrind.h>

// Ends a start-up run at the first paint: once the backing store has painted and flushed
// the window, stops callgrind's count where it runs under callgrind, says so on the standard
// output for the benchmark that started the process, and ends the event loop.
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
        CALLGRIND_TOGGLE_COLLECT;
        std::puts("painted");
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    bool painted = false;
};
