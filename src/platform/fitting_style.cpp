#include "platform/fitting_style.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace platform {

namespace {

// Qt's own room on either side of a field's text (QLineEditPrivate::horizontalMargin).
constexpr int field_text_margin = 2;
// The frame line that the styles draw around a field.
constexpr int frame_line = 1;

bool is_field_frame(QStyle::PrimitiveElement element)
{
    return element == QStyle::PE_PanelLineEdit || element == QStyle::PE_FrameLineEdit;
}

// The circle at its left, as high as its row where the style's is higher.
QRect fitted_circle(const QRect& circle, const QRect& row)
{
    if (circle.height() <= row.height())
        return circle;
    return {circle.left(), row.top(), row.height(), row.height()};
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
    if (element == PE_IndicatorRadioButton && button) {
        const int width = baseStyle()->pixelMetric(PM_ExclusiveIndicatorWidth, option, widget);
        const int height = baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight, option, widget);
        if (option->rect.height() < height) {
            QStyleOptionButton natural = *button;
            natural.rect = QRect(0, 0, width, height);
            painter->save();
            painter->translate(option->rect.topLeft());
            painter->scale(qreal(option->rect.width()) / width, qreal(option->rect.height()) / height);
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
        return fitted_circle(base, option->rect);
    case SE_RadioButtonContents: {
        const QRect natural = QProxyStyle::subElementRect(SE_RadioButtonIndicator, option, widget);
        const int shrunk = natural.width() - fitted_circle(natural, option->rect).width();
        return base.adjusted(-shrunk, 0, 0, 0);
    }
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

} // namespace platform
