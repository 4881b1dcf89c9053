#include "platform/control.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/fonts.h"
#include "platform/qt/native.h"

namespace platform {

Control::Control(std::unique_ptr<Native> native)
    : native_(std::move(native))
{
}

Control::~Control() = default;

void Control::show()
{
    native_->widget->show();
}

void Control::hide()
{
    native_->widget->hide();
}

bool Control::visible() const
{
    return native_->widget->isVisible();
}

void Control::set_focus()
{
    native_->widget->setFocus();
}

void Control::set_font(const Font& font)
{
    native_->widget->setFont(qt::design_font(font));
}

void Control::set_accessible_name(std::string_view name)
{
    native_->widget->setAccessibleName(qt::from_utf8(name));
}

void Control::set_accessible_description(std::string_view description)
{
    native_->widget->setAccessibleDescription(qt::from_utf8(description));
}

void Control::announce(std::string_view message)
{
    qt::announce(native_->widget, qt::from_utf8(message));
}

} // namespace platform
