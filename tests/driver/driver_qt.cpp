// The driver on Qt: input made with QTest on the real widgets, as a user's keys and clicks reach
// them, on Qt's offscreen platform.
#include "driver.h"

#include "platform/qt/native.h"
#include "platform/qt/window_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <stdexcept>

namespace driver {

namespace {

QWidget* control(const platform::Form& form, const char* name)
{
    auto* found = platform::qt::client(form)->findChild<QWidget*>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control named ") + name);
    return found;
}

// Where keys go: the widget with the focus, or else the active window itself.
QWidget* key_target()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    if (QWidget* window = QApplication::activeWindow())
        return window;
    throw std::runtime_error("no window is active to take the keys");
}

platform::Colour colour(const QColor& colour)
{
    return {std::uint8_t(colour.red()), std::uint8_t(colour.green()), std::uint8_t(colour.blue())};
}

} // namespace

int finish(int code)
{
    return code;
}

bool wait_until(const std::function<bool()>& done, int milliseconds)
{
    return QTest::qWaitFor(done, milliseconds);
}

bool open(platform::Form& form)
{
    form.show_in_front();
    // Not qWaitForWindowActive: a window counts as active to it while a window it owns is.
    return wait_until([&] { return active(form); });
}

bool active(const platform::Form& form)
{
    return QApplication::activeWindow() == platform::qt::widget(form);
}

bool takes_input(const platform::Form& form)
{
    const QWidget* window = platform::qt::widget(form);
    const QWidget* modal = QApplication::activeModalWidget();
    return window->isEnabled() && (!modal || modal == window);
}

std::string title(const platform::Form& form)
{
    return platform::qt::widget(form)->windowTitle().toStdString();
}

void press(Key key)
{
    QWidget* target = key_target();
    switch (key) {
    case Key::tab:
        return QTest::keyClick(target, Qt::Key_Tab);
    case Key::back_tab:
        return QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
    case Key::enter:
        return QTest::keyClick(target, Qt::Key_Return);
    case Key::keypad_enter:
        return QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    case Key::space:
        return QTest::keyClick(target, Qt::Key_Space);
    case Key::escape:
        return QTest::keyClick(target, Qt::Key_Escape);
    case Key::home:
        return QTest::keyClick(target, Qt::Key_Home);
    case Key::end:
        return QTest::keyClick(target, Qt::Key_End);
    case Key::select_to_end:
        return QTest::keyClick(target, Qt::Key_End, Qt::ShiftModifier);
    case Key::delete_forward:
        return QTest::keyClick(target, Qt::Key_Delete);
    }
}

void type(const std::string& text)
{
    QTest::keyClicks(key_target(), QString::fromStdString(text));
}

void type_on_keypad(const std::string& digits)
{
    QTest::keyClicks(key_target(), QString::fromStdString(digits), Qt::KeypadModifier);
}

void paste(const std::string& text)
{
    QApplication::clipboard()->setText(QString::fromStdString(text));
    QTest::keyClick(key_target(), Qt::Key_V, Qt::ControlModifier);
}

void click(const platform::Form& form, const char* name)
{
    QWidget* widget = control(form, name);
    click(form, name, {widget->width() / 2, widget->height() / 2});
}

// Delivered to the window, as the window system delivers a user's click.
void click(const platform::Form& form, const char* name, platform::Point at)
{
    QWidget* widget = control(form, name);
    QWidget* window = widget->window();
    if (!window->windowHandle())
        throw std::runtime_error(std::string("the window of ") + name + " is not on the screen");
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, QPoint(at.x, at.y)));
}

namespace {

QList<QRadioButton*> radio_items(const platform::Form& form, const char* name)
{
    return control(form, name)->findChildren<QRadioButton*>();
}

} // namespace

void click_item(const platform::Form& form, const char* name, int index)
{
    const QList<QRadioButton*> found = radio_items(form, name);
    if (index < 0 || index >= found.size())
        throw std::runtime_error(std::string(name) + " has no item " + std::to_string(index));
    QRadioButton* item = found[index];
    QWidget* window = item->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, item->mapTo(window, QPoint(8, item->height() / 2)));
}

bool exists(const platform::Form& form, const char* name)
{
    return platform::qt::client(form)->findChild<QWidget*>(QLatin1String(name)) != nullptr;
}

std::string text(const platform::Form& form, const char* name)
{
    const QWidget* widget = control(form, name);
    if (auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->text().toStdString();
    if (auto* area = qobject_cast<const QPlainTextEdit*>(widget))
        return area->toPlainText().toStdString();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().toStdString();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().toStdString();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title().toStdString();
    return {};
}

bool visible(const platform::Form& form, const char* name)
{
    return control(form, name)->isVisible();
}

std::vector<std::string> visible_controls(const platform::Form& form)
{
    std::vector<std::string> names;
    for (const QWidget* widget : platform::qt::client(form)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (widget->isVisible())
            names.push_back(widget->objectName().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

std::string focused(const platform::Form& form)
{
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* client = platform::qt::client(form);
    while (focus && focus->parentWidget() != client)
        focus = focus->parentWidget();
    return focus ? focus->objectName().toStdString() : std::string();
}

Selection selection(const platform::Form& form, const char* name)
{
    const QWidget* widget = control(form, name);
    if (auto* field = qobject_cast<const QLineEdit*>(widget)) {
        if (!field->hasSelectedText())
            return {field->cursorPosition(), field->cursorPosition()};
        return {field->selectionStart(), field->selectionEnd()};
    }
    if (auto* area = qobject_cast<const QPlainTextEdit*>(widget))
        return {area->textCursor().selectionStart(), area->textCursor().selectionEnd()};
    throw std::runtime_error(std::string(name) + " is no text field");
}

std::vector<Item> items(const platform::Form& form, const char* name)
{
    std::vector<Item> found;
    for (const QRadioButton* item : radio_items(form, name))
        found.push_back({item->text().toStdString(), item->isChecked()});
    return found;
}

Colours colours(const platform::Form& form, const char* name)
{
    const QPalette& palette = control(form, name)->palette();
    return {colour(palette.color(QPalette::Base)), colour(palette.color(QPalette::Text))};
}

int font_pixel_size(const platform::Form& form, const char* name)
{
    return QFontInfo(control(form, name)->font()).pixelSize();
}

platform::Rect place(const platform::Form& form, const char* name)
{
    const QRect at = control(form, name)->geometry();
    return {at.left(), at.top(), at.width(), at.height()};
}

void resize_client(platform::Form& form, int width, int height)
{
    platform::qt::widget(form)->resize(width, height);
}

ScrollBars scroll_bars(const platform::Form& form)
{
    const platform::qt::Form* window = platform::qt::widget(form);
    return {window->horizontalScrollBar()->isVisible(), window->verticalScrollBar()->isVisible()};
}

} // namespace driver
