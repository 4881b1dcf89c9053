#pragma once

#include <QApplication>

class QSessionManager;

namespace platform {

// The program's name where the desktop shows one apart from its windows: the program
// file's name without directory, cut before its first ".", lower case after the first character.
QString application_title(const QString& program_file);

// The application object: named by application_title, and catching what an event
// delivery raises so that a failure shows the error box instead of ending the program.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Closing this window ends the program, whatever other windows are open.
    void set_main_window(QWidget* window);

    // Runs the event loop and then ends the program with its exit code at once.
    [[noreturn]] void run();

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void agree_to_end_session(QSessionManager& manager);

    QWidget* main_window = nullptr;
};

} // namespace platform
