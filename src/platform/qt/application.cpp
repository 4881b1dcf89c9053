#include "platform/application.h"

#include "platform/error_box.h"
#include "platform/fonts.h"

#include <QFileInfo>
#include <QSessionManager>
#include <QWidget>

namespace platform {

QString application_title(const QString& program_file)
{
    QString name = QFileInfo(program_file).fileName().section(u'.', 0, 0);
    if (name.isEmpty())
        return name;
    return name.front() + name.mid(1).toLower();
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(application_title(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()));
    // The menu entry's name: a Wayland desktop finds the entry's icon and name by it. On X11 the
    // entry matches the window class instead, which the program file's name gives.
    setDesktopFileName(QStringLiteral(MIRABUND_APP_ID));
    // The windows' own font as the default: loaded once, before any control exists.
    setFont(design_font(sans_serif, 11));
    connect(this, &QGuiApplication::commitDataRequest, this, &Application::agree_to_end_session);
}

// The program keeps nothing, so when the desktop session ends it agrees without asking and
// the session manager's word to end stops the event loop; the next session does not start it again.
void Application::agree_to_end_session(QSessionManager& manager)
{
    manager.setRestartHint(QSessionManager::RestartNever);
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
