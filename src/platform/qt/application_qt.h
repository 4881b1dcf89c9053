#pragma once

#include <QApplication>

class QSessionManager;

namespace platform::qt {

// The program's name where the desktop shows one apart from its windows: core::application_title
// of the program file's name without its folder.
QString application_title(const QString& program_file);

// The application object: named by application_title, with the program's icon and the desktop's
// name for it, and catching what an event delivery raises so that a failure shows the error box
// instead of ending the program.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Closing this window ends the program, whatever other windows are open.
    void set_main_window(QWidget* window);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void agree_to_end_session(QSessionManager& manager);

    QWidget* main_window = nullptr;
};

} // namespace platform::qt
