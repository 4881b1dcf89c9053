#include "platform/controls.h"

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
    for (const QString& item : items)
        group->addButton(new QRadioButton(item, this), group->buttons().size());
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
    const int item_height = area.height() / std::max<qsizetype>(items.size(), 1);
    for (int i = 0; i < items.size(); ++i)
        items[i]->setGeometry(area.left(), area.top() + i * item_height, area.width(), item_height);
}

Form::Form(QRect designed)
    : outer_geometry(designed)
{
    auto* controls = new QWidget;
    controls->setAutoFillBackground(true);
    controls->installEventFilter(this);
    setWidget(controls);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // Before the window manager frames the window, the client area takes the outer size.
    move(outer_geometry.topLeft());
    resize(outer_geometry.size());
}

bool Form::event(QEvent* event)
{
    const bool handled = QScrollArea::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // Judged after the window system's pending news: a window manager that maximises a
        // window as it maps it may frame it in its designed place first.
        if (!frame_fitted)
            QMetaObject::invokeMethod(this, [this] { fit_frame(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return handled;
}

// Once the window manager has framed the window where it was designed, the client shrinks by
// the frame so that the outer size is the designed one; the frame's top left corner stays.
// A window that the window manager has placed or sized itself, maximised say, keeps that
// geometry and is fitted only when it comes back to the designed one.
void Form::fit_frame()
{
    const QRect frame = frameGeometry();
    const bool framed_as_designed = frame.size() != size() && frame.topLeft() == outer_geometry.topLeft()
                                    && size() == outer_geometry.size();
    if (frame_fitted || !isVisible() || windowState() != Qt::WindowNoState || !framed_as_designed)
        return;
    frame_fitted = true;
    resize(outer_geometry.size() - (frame.size() - size()));
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
        if (watched != client())
            update_extent();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

// Hidden controls leave the extent: scrolling shows only what is there to see.
void Form::update_extent()
{
    const QRect visible = client()->childrenRect();
    client()->setMinimumSize(visible.isEmpty() ? QSize() : QSize(visible.right() + 1, visible.bottom() + 1));
}

} // namespace platform
