#include "platform/qt/colours.h"

#include <QPalette>
#include <QWidget>

namespace platform::qt {

void paint_own_background(QWidget* control, const QColor& background, const QColor& text)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, background);
    // The cursor is drawn in the text colour.
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Highlight, text);
    palette.setColor(QPalette::HighlightedText, background);
    control->setPalette(palette);
}

} // namespace platform::qt
