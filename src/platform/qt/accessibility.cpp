#include "platform/qt/accessibility.h"

#include "platform/qt/controls_qt.h"
#include "platform/qt/picture_view.h"
#include "platform/qt/window_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QWidget>

namespace platform::qt {

namespace {

// The copyright line as a link: a screen reader says it can be followed, and its press action
// does what a click does, for those who cannot point at it. It stays out of the tab order.
class LinkLine : public QAccessibleWidget {
public:
    explicit LinkLine(Label* line)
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
            QMetaObject::invokeMethod(line(), &Label::clicked, Qt::QueuedConnection);
    }

private:
    Label* line() const { return static_cast<Label*>(widget()); }
};

// Where announcements are shown to screen readers: an empty widget in the window, outside the
// controls' area, seen by none.
class Announcement : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// Qt would present our windows, which scroll their controls, and the picture as anonymous
// fillers, which screen readers pass over.
QAccessibleInterface* interface_for(const QString&, QObject* object)
{
    if (auto* window = qobject_cast<Form*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* picture = qobject_cast<PictureView*>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    if (auto* announcement = qobject_cast<Announcement*>(object))
        return new QAccessibleWidget(announcement, QAccessible::Notification);
    if (auto* line = qobject_cast<Label*>(object); line && line->clickable())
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

// A notification that appears is the one event that Orca speaks, in full and each time, both with
// Qt 6.4 and Orca 43 (Debian 12) and with Qt 6.8 and Orca 48 (Debian 13). Qt 6.4 sends a change
// of name or description without the new text, which Orca 43 cannot speak; Orca 48 speaks a
// changed description, but not the same text twice in a row; Qt's alert reaches no AT-SPI
// client, and Orca 43 knows no announcement event. Orca speaks the role's name before the text.
void announce(QWidget* control, const QString& message)
{
    QWidget* window = control->window();
    auto* announcement = window->findChild<Announcement*>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcement) {
        announcement = new Announcement(window);
        announcement->setGeometry(0, 0, 0, 0);
    }
    announcement->hide();
    announcement->setAccessibleName(message);
    announcement->show();
}

} // namespace platform::qt

#include "accessibility.moc"
