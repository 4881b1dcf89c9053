#include "platform/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace platform {

namespace {

void message_box(const QString& text)
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    // Over the active window, where the child is looking; at start-up there is none yet.
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok, active);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // The window returns to where it was, its focus widget with it.
    if (active)
        active->activateWindow();
}

ErrorBox& current_box()
{
    static ErrorBox box = message_box;
    return box;
}

} // namespace

QString error_box_text(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void show_error(const QString& message)
{
    current_box()(error_box_text(message));
}

ErrorBox replace_error_box(ErrorBox box)
{
    return std::exchange(current_box(), std::move(box));
}

} // namespace platform
