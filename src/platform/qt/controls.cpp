#include "platform/controls.h"

#include "platform/fitting_style.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>

namespace platform {

TextField::TextField(QWidget* parent)
    : DropsFocusWhenHidden<QLineEdit>(parent)
{
    // QLineEdit cuts its text at 32767 characters unless told otherwise; its positions are
    // of type int, so this is as long as a text in it can be.
    setMaxLength(std::numeric_limits<int>::max());
    fit_to_design(this);
    connect(this, &QLineEdit::textChanged, this, &TextField::changed);
}

void TextField::set_text(const QString& text)
{
    if (text == this->text())
        return;
    {
        const QSignalBlocker quiet(this);
        setText(text);
        setCursorPosition(0);
    }
    emit changed();
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
    }
}

Button::Button(const QString& caption, QWidget* parent)
    : DropsFocusWhenHidden<QPushButton>(caption, parent)
{
    setAutoDefault(false);
}

void Button::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

namespace {

// Qt asks a widget's own style how long the pointer must rest before its tooltip shows.
class ToolTipDelay : public QProxyStyle {
public:
    explicit ToolTipDelay(int delay_ms)
        : wake_up_ms(delay_ms)
    {
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return wake_up_ms;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }

private:
    const int wake_up_ms;
};

} // namespace

ClickLabel::ClickLabel(QWidget* parent)
    : DropsFocusWhenHidden<QLabel>(parent)
{
}

void ClickLabel::set_tooltip(const QString& text, int wake_up_ms, int duration_ms)
{
    auto* style = new ToolTipDelay(wake_up_ms);
    style->setParent(this);
    setStyle(style);
    setToolTip(text);
    setToolTipDuration(duration_ms);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : DropsFocusWhenHidden<QGroupBox>(caption, parent)
    , group(new QButtonGroup(this))
{
    int id = 0;
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        fit_to_design(button);
        group->addButton(button, id++);
    }
    set_item_index(0);
}

int RadioGroup::item_index() const
{
    return group->checkedId();
}

void RadioGroup::set_item_index(int index)
{
    group->button(index)->setChecked(true);
}

// The items share the height below the caption evenly, as a fixed layout would.
void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    const QList<QAbstractButton*> items = group->buttons();
    const QRect area = contentsRect().adjusted(8, 2, -2, -2);
    const int item_height = area.height() / std::max(int(items.size()), 1);
    for (int i = 0; i < int(items.size()); ++i)
        items[i]->setGeometry(area.left(), area.top() + i * item_height, area.width(), item_height);
}

} // namespace platform
