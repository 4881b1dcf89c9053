#include "platform/controls.h"

#include "platform/backend.h"
#include "platform/error_box.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/colours.h"
#include "platform/qt/controls_qt.h"
#include "platform/qt/fitting_style.h"
#include "platform/qt/fonts.h"
#include "platform/qt/native.h"
#include "platform/qt/picture_view.h"
#include "platform/qt/text_area.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>
#include <vector>

namespace platform::qt {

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

Label::Label(QWidget* parent)
    : DropsFocusWhenHidden<QLabel>(parent)
{
}

// Screen readers may have asked for the label before it served clicks, when accessibility is
// active as the window is built; the interface they were given is a plain label's, and goes.
void Label::make_clickable()
{
    if (serves_clicks)
        return;
    serves_clicks = true;
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(this); known->role() != QAccessible::Link)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

void Label::size_to_text()
{
    sized_to_text = true;
}

void Label::set_caption(const QString& caption)
{
    setText(caption);
    if (sized_to_text)
        adjustSize();
}

// The window's font reaches a label made before it was set.
void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && sized_to_text && !text().isEmpty())
        adjustSize();
}

void Label::set_tooltip(const QString& text, int wake_up_ms, int duration_ms)
{
    auto* style = new ToolTipDelay(wake_up_ms);
    style->setParent(this);
    setStyle(style);
    setToolTip(text);
    setToolTipDuration(duration_ms);
}

void Label::mouseReleaseEvent(QMouseEvent* event)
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
    if (QAbstractButton* item = group->button(index))
        item->setChecked(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    const QList<QAbstractButton*> items = group->buttons();
    // The style's own frame and caption leave the contents rectangle; Qt's lengths are laid out
    // for 96 pixels per inch already.
    const QRect inner = contentsRect();
    const std::vector<Rect> places = backend::radio_item_places(
        {inner.x(), inner.y(), inner.width(), inner.height()}, [](int length) { return length; }, int(items.size()));
    for (int i = 0; i < int(items.size()); ++i)
        items[i]->setGeometry(to_qrect(places[std::size_t(i)]));
}

} // namespace platform::qt

namespace platform {

namespace {

// The control's widget, made in its designed place in the window's client area.
template <class Widget>
std::unique_ptr<Control::Native> made(Widget* widget, Rect place, const char* name)
{
    return std::make_unique<Control::Native>(qt::placed(widget, qt::to_qrect(place), name));
}

template <class Widget>
std::unique_ptr<Control::Native> made(Widget* widget, Point place, const char* name)
{
    return std::make_unique<Control::Native>(qt::placed(widget, QPoint(place.x, place.y), name));
}

template <class Widget>
Widget* as(const Control& control)
{
    return static_cast<Widget*>(qt::widget(control));
}

// Each handler a delivery of its own.
template <class Sender, class Signal>
void connect_guarded(Sender* sender, Signal signal, Handler handler)
{
    QObject::connect(sender, signal, sender, [handler = std::move(handler)] { guarded(handler); });
}

} // namespace

TextField::TextField(Form& form, Rect place, const char* name)
    : Control(made(new qt::TextField(qt::client(form)), place, name))
{
}

std::string TextField::text() const
{
    return qt::to_utf8(as<qt::TextField>(*this)->text());
}

void TextField::set_text(std::string_view text)
{
    as<qt::TextField>(*this)->set_text(qt::from_utf8(text));
}

void TextField::on_change(Handler handler)
{
    connect_guarded(as<qt::TextField>(*this), &qt::TextField::changed, std::move(handler));
}

void TextField::set_read_only(bool read_only)
{
    as<qt::TextField>(*this)->setReadOnly(read_only);
}

void TextField::paint_own_background(Colour background, Colour text)
{
    qt::paint_own_background(qt::widget(*this), QColor(background.red, background.green, background.blue),
                             QColor(text.red, text.green, text.blue));
}

Button::Button(Form& form, Rect place, const char* name, std::string_view caption)
    : Control(made(new qt::Button(qt::from_utf8(caption), qt::client(form)), place, name))
{
}

void Button::set_caption(std::string_view caption)
{
    as<qt::Button>(*this)->setText(qt::from_utf8(caption));
}

void Button::on_click(Handler handler)
{
    connect_guarded(as<qt::Button>(*this), &QPushButton::clicked, std::move(handler));
}

Label::Label(Form& form, Rect place, const char* name, std::string_view caption)
    : Control(made(new qt::Label(qt::client(form)), place, name))
{
    as<qt::Label>(*this)->setText(qt::from_utf8(caption));
}

// Sized to its text, from its designed corner.
Label::Label(Form& form, Point place, const char* name, std::string_view caption)
    : Control(made(new qt::Label(qt::client(form)), place, name))
{
    as<qt::Label>(*this)->size_to_text();
    if (!caption.empty())
        set_caption(caption);
}

void Label::set_caption(std::string_view caption)
{
    as<qt::Label>(*this)->set_caption(qt::from_utf8(caption));
}

void Label::on_click(Handler handler)
{
    auto* label = as<qt::Label>(*this);
    label->make_clickable();
    connect_guarded(label, &qt::Label::clicked, std::move(handler));
}

void Label::set_tooltip(std::string_view text, int wake_up_ms, int duration_ms)
{
    as<qt::Label>(*this)->set_tooltip(qt::from_utf8(text), wake_up_ms, duration_ms);
}

namespace {

QStringList texts(std::initializer_list<std::string_view> items)
{
    QStringList list;
    for (std::string_view item : items)
        list.append(qt::from_utf8(item));
    return list;
}

} // namespace

RadioGroup::RadioGroup(Form& form, Rect place, const char* name, std::string_view caption,
                       std::initializer_list<std::string_view> items)
    : Control(made(new qt::RadioGroup(qt::from_utf8(caption), texts(items), qt::client(form)), place, name))
{
}

int RadioGroup::item_index() const
{
    return as<qt::RadioGroup>(*this)->item_index();
}

void RadioGroup::set_item_index(int index)
{
    as<qt::RadioGroup>(*this)->set_item_index(index);
}

TextArea::TextArea(Form& form, Rect place, const char* name, std::string_view text)
    : Control(made(new qt::TextArea(qt::from_utf8(text), qt::client(form)), place, name))
{
}

std::string TextArea::text() const
{
    return qt::to_utf8(as<qt::TextArea>(*this)->toPlainText());
}

PictureView::PictureView(Form& form, Rect place, const char* name)
    : Control(made(new qt::PictureView(qt::client(form)), place, name))
{
}

void PictureView::load(const std::string& path)
{
    as<qt::PictureView>(*this)->load(path);
}

} // namespace platform
