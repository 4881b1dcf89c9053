#pragma once

#include <QString>

class QWidget;

namespace platform::qt {

// Names a control for screen readers.
void describe(QWidget* control, const QString& name, const QString& description);

// Tells screen readers what just happened at a control, without changing what it shows; the same
// message again is spoken again.
void announce(QWidget* control, const QString& message);

} // namespace platform::qt
