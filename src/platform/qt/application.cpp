#include "platform/application.h"

#include "core/titles.h"
#include "platform/error_box.h"
#include "platform/qt/application_qt.h"
#include "platform/qt/fonts.h"
#include "platform/qt/native.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QSessionManager>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "mainicon.xpm"

namespace platform::qt {

QString application_title(const QString& program_file)
{
    return QString::fromStdString(core::application_title(QFileInfo(program_file).fileName().toStdString()));
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(application_title(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()));
    // The menu entry's name: a Wayland desktop finds the entry's icon and name by it. On X11 the
    // entry matches the window class instead, which the program file's name gives.
    setDesktopFileName(QStringLiteral(MIRABUND_APP_ID));
    setWindowIcon(QIcon(QPixmap(mainicon_xpm)));
    // The windows' own font as the default: loaded once, before any control exists.
    setFont(design_font({Face::sans_serif, 11}));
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

} // namespace platform::qt

namespace platform {

struct Application::Native {
    Native(int& argc, char** argv)
        : application(argc, argv)
    {
    }

    qt::Application application;
    // Set once the event loop has returned.
    std::optional<int> exit_code;
};

Application::Application(int& argc, char** argv)
    : native_(std::make_unique<Native>(argc, argv))
{
}

// Qt 6.4's Wayland client (Debian 12) cannot be taken down safely: it locks the display's mutex
// after it has freed the display, which aborts the program now and then, and it stops its two
// event threads one after the other, where the first may stop with a read of the display
// announced but not done and the second then waits for that read for ever. Closed, the window was
// gone, but the program died with SIGABRT or lived on without one. So on Wayland alone, once the
// event loop has run and the windows are gone, the program, which keeps nothing, ends here
// without Qt's teardown; everywhere else it ends normally, so that checks at exit (leaks,
// coverage) still run.
Application::~Application()
{
    if (native_->exit_code && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(*native_->exit_code);
    }
}

int Application::run(Form& main_window)
{
    QWidget* window = qt::widget(main_window);
    native_->application.set_main_window(window);
    window->show();
    native_->exit_code = QApplication::exec();
    return *native_->exit_code;
}

} // namespace platform
