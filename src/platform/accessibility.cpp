#include "platform/accessibility.h"

#include "platform/controls.h"
#include "platform/picture_view.h"
#include "platform/window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QWidget>

namespace platform {

namespace {

// The copyright line as a link: a screen reader says it can be followed, and its press action
// does what a click does, for those who cannot point at it. It stays out of the tab order.
class LinkLine : public QAccessibleWidget {
public:
    explicit LinkLine(ClickLabel* line)
        : QAccessibleWidget(line, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return line()->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    // Queued, as a button's press is: the assistive tool has its answer before the window opens.
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            QMetaObject::invokeMethod(line(), &ClickLabel::clicked, Qt::QueuedConnection);
    }

private:
    ClickLabel* line() const { return static_cast<ClickLabel*>(widget()); }
};

// Qt would present our windows, which scroll their controls, and the picture as anonymous
// fillers, which screen readers pass over.
QAccessibleInterface* interface_for(const QString&, QObject* object)
{
    if (auto* window = qobject_cast<Form*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* picture = qobject_cast<PictureView*>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    if (auto* line = qobject_cast<ClickLabel*>(object))
        return new LinkLine(line);
    return nullptr;
}

// In every program and test that has these controls, before any of them is asked for.
void install_factory()
{
    QAccessible::installFactory(interface_for);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install_factory)

void describe(QWidget* control, const QString& name, const QString& description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

void announce(QWidget* control, const QString& message)
{
    // A screen reader speaks the new description of the control that has the focus. The alert
    // sounds where the platform has alerts; Qt's AT-SPI bridge passes it over.
    control->setAccessibleDescription(message);
    QAccessibleEvent changed(control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(control, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace platform
