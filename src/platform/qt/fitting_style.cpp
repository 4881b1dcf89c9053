#include "platform/qt/fitting_style.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace platform::qt {

namespace {

// Qt's own room on either side of a field's text (QLineEditPrivate::horizontalMargin).
constexpr int field_text_margin = 2;
// The frame line that the styles draw around a field.
constexpr int frame_line = 1;

bool is_field_frame(QStyle::PrimitiveElement element)
{
    return element == QStyle::PE_PanelLineEdit || element == QStyle::PE_FrameLineEdit;
}

// The circle at its left, with a pixel to spare above and below it in its row: a circle that
// reaches the row's edge loses its smoothed rim there and touches the next row's.
QRect fitted_circle(const QRect& circle, const QRect& row)
{
    const QRect room = row.adjusted(0, 1, 0, -1);
    if (circle.top() >= room.top() && circle.bottom() <= room.bottom())
        return circle;
    const int side = std::min(circle.height(), room.height());
    return {circle.left(), room.top() + (room.height() - side) / 2, side, side};
}

} // namespace

void FittingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (is_field_frame(element) && frame) {
        // Breeze leaves out the frame unless the field's font and the frame's padding fit
        // its height; the text here has its own room (SE_LineEditContents), so the style is
        // told of a font that fits.
        QStyleOptionFrame fitting = *frame;
        QFont small;
        small.setPixelSize(1);
        fitting.fontMetrics = QFontMetrics(small);
        QProxyStyle::drawPrimitive(element, &fitting, painter, widget);
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == PE_IndicatorRadioButton && button && widget) {
        // Qt's own drawing of a radio item asks the style itself, not this one, where the circle
        // goes; so the row is taken from the item.
        const QRect fitted = fitted_circle(option->rect, widget->rect());
        if (fitted != option->rect) {
            QStyleOptionButton natural = *button;
            natural.rect = QRect(QPoint(0, 0), option->rect.size());
            painter->save();
            painter->translate(fitted.topLeft());
            painter->scale(qreal(fitted.width()) / natural.rect.width(),
                           qreal(fitted.height()) / natural.rect.height());
            QProxyStyle::drawPrimitive(element, &natural, painter, widget);
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QRect FittingStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const QRect base = QProxyStyle::subElementRect(element, option, widget);
    switch (element) {
    case SE_LineEditContents: {
        const auto* field = qobject_cast<const QLineEdit*>(widget);
        if (!field)
            return base;
        const QFontMetrics metrics = field->fontMetrics();
        const QRect inside = option->rect.adjusted(frame_line, frame_line, -frame_line, -frame_line);
        const int advance = metrics.horizontalAdvance(field->displayText());
        // The advance may lie on the frame line by a pixel: its glyphs' own side bearings keep
        // their ink inside.
        const int spare = inside.width() - advance;
        if (spare < -frame_line)
            return base;
        const int left = inside.left() + std::min(spare, field_text_margin);
        // Qt sets the text at the room's left plus its margin, and scrolls unless the advance
        // and a pixel for the cursor fit between the margins.
        return {left - field_text_margin, inside.top(), advance + 1 + 2 * field_text_margin, inside.height()};
    }
    case SE_RadioButtonIndicator:
        // Where the circle is drawn (see drawPrimitive), for those who ask, such as a click.
        return fitted_circle(base, option->rect);
    default:
        return base;
    }
}

void fit_to_design(QWidget* control)
{
    auto* style = new FittingStyle;
    style->setParent(control);
    control->setStyle(style);
}

} // namespace platform::qt
