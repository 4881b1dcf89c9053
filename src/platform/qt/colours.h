#pragma once

#include <QColor>

class QWidget;

namespace platform::qt {

// Gives a control a background colour of its own, and with it the text, cursor and selection
// colours that stay readable on it; the desktop's scheme, light or dark, keeps the rest.
// A selection shows inverted: the background colour on the text colour.
void paint_own_background(QWidget* control, const QColor& background, const QColor& text);

} // namespace platform::qt
