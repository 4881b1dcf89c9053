#include "platform/accessibility.h"

#include <QAccessible>
#include <QWidget>

namespace platform {

void describe(QWidget* control, const QString& name, const QString& description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

void announce(QWidget* control, const QString& message)
{
    // Screen readers speak an alert at once, reading the description of its source.
    control->setAccessibleDescription(message);
    QAccessibleEvent changed(control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(control, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace platform
