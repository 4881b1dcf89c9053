#include "platform/application.h"

#include "platform/error_box.h"
#include "platform/fonts.h"

#include <QFileInfo>
#include <QSessionManager>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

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

// The program keeps nothing, so it ends without taking down its windows and Qt's connection to
// the display one by one. Taking that connection down, Qt 6.4's Wayland client (Debian 12) locks
// the display's mutex after it has freed the display, which aborts the program now and then; and
// it stops its two event threads one after the other, where the first may stop with a read of
// the display announced but not done and the second then waits for that read for ever: closed,
// the window was gone, but the program died with SIGABRT or lived on without one.
void Application::run()
{
    const int code = exec();
    std::fflush(nullptr);
    std::_Exit(code);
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
