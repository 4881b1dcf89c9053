#include "platform/application.h"

#include "platform/error_box.h"

#include <QFileInfo>
#include <QWidget>

namespace platform {

QString application_title(const QString& program_file)
{
    const QString name = QFileInfo(program_file).fileName().section(u'.', 0, 0);
    if (name.isEmpty())
        return name;
    return name.front() + name.mid(1).toLower();
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(application_title(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()));
}

void Application::set_main_window(QWidget* window)
{
    main_window = window;
    window->installEventFilter(this);
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == main_window && event->type() == QEvent::Close && event->isAccepted())
        quit();
    return QApplication::eventFilter(watched, event);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace platform
