#include "platform/backend.h"
#include "platform/qt/native.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>

#include <utility>
#include <vector>

namespace platform {

namespace {

// Wide enough for a window manager to show the caption beside its buttons, however short the
// text; a logical width, so it grows with the screen's scale.
constexpr int least_width = 240;

// The message box sizes itself to its contents whenever it is shown; a row of the least width
// below them is the one way to widen it that it keeps.
void widen(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(least_width - margins.left() - margins.right(), 0), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

namespace backend {

// Over the owner, the active window, where the child is looking; at start-up there is none yet.
void show_native_error_box(const std::string& text)
{
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), qt::from_utf8(text), QMessageBox::Ok,
                    owner);
    box.setWindowModality(Qt::ApplicationModal);
    // A window of its own, it takes input while its disabled owner does not.
    box.setEnabled(true);
    // A dialog without an owner names Qt's hidden helper window as its owner on X11, which window
    // managers such as mutter reject as invalid; an ordinary window names none. Set after the
    // modality, which makes the box a dialog again.
    if (!owner)
        box.setWindowFlags((box.windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    widen(box);
    box.exec();
}

// Every window of the program refuses input while the box shows, the box a test puts in place
// as well as the real one, which its modality alone would block. Qt drops a disabled window's
// focus widget, so each window gets its own back, without the selection that focus from the
// program makes. The window that was active is activated again only once the box is gone: closed,
// the box can stay Qt's focus window without a native window, and Qt 6.4's Wayland shell
// (Debian 12) reads the focus window's native window unchecked when it activates another window:
// the program died when a box that had the keyboard was closed by a key.
void around_error_box(const std::function<void()>& box)
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> disabled;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isEnabled()) {
            disabled.emplace_back(window, window->focusWidget());
            window->setEnabled(false);
        }
    box();
    for (const auto& [window, focus] : disabled)
        if (window) {
            window->setEnabled(true);
            if (focus)
                focus->setFocus(Qt::ActiveWindowFocusReason);
        }
    if (active)
        active->activateWindow();
}

} // namespace backend

} // namespace platform
