#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class QButtonGroup;

namespace platform::qt {

// A control that, hidden while it holds the keyboard focus, leaves the window with no
// focused control instead of handing the focus on; the window's next activation or the
// next Tab gives it to the first control in tab order.
template <class Base>
class DropsFocusWhenHidden : public Base {
public:
    using Base::Base;

    void setVisible(bool visible) override
    {
        QWidget* focus = Base::window()->focusWidget();
        if (!visible && focus && (focus == this || Base::isAncestorOf(focus)))
            focus->clearFocus();
        Base::setVisible(visible);
    }
};

// A single-line text field, without a length limit, with one change event for every change
// of its text, typed or written by the program.
class TextField : public DropsFocusWhenHidden<QLineEdit> {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent);

    // Writing the text the field already holds changes nothing; another text puts the
    // insertion point at the start, nothing selected, and runs the change event at once.
    void set_text(const QString& text);

signals:
    void changed();

protected:
    // Focus from the keyboard or the program selects the whole text; a click does not.
    void focusInEvent(QFocusEvent* event) override;
};

// A push button that Enter presses too while it has the focus.
class Button : public DropsFocusWhenHidden<QPushButton> {
    Q_OBJECT
public:
    Button(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A text label that reports clicks, with a tooltip after a short rest of the pointer.
class Label : public DropsFocusWhenHidden<QLabel> {
    Q_OBJECT
public:
    explicit Label(QWidget* parent);

    // Placed by its corner alone, it takes the size of its text whenever the caption or the font
    // changes.
    void size_to_text();
    void set_caption(const QString& caption);
    void set_tooltip(const QString& text, int wake_up_ms, int duration_ms);

    // A label that a click serves is a link to screen readers.
    void make_clickable();
    bool clickable() const { return serves_clicks; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool sized_to_text = false;
    bool serves_clicks = false;
};

// A framed group of radio buttons in one column, one of them always selected.
class RadioGroup : public DropsFocusWhenHidden<QGroupBox> {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    int item_index() const;
    void set_item_index(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QButtonGroup* const group;
};

// Names a control for tests and tools, and puts it in its designed place.
template <class Widget>
Widget* placed(Widget* control, QRect place, const char* name)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
    return control;
}

// The same for a control sized to its content: only its top left corner is designed.
template <class Widget>
Widget* placed(Widget* control, QPoint place, const char* name)
{
    control->setObjectName(QLatin1String(name));
    control->move(place);
    return control;
}

} // namespace platform::qt
