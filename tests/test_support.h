#pragma once

#include "platform/error_box.h"
#include "platform/qt/native.h"
#include "working_directory.h"

#include <QStringList>

// Records what would be shown in the error box, instead of blocking on it.
class ErrorBoxSpy {
public:
    ErrorBoxSpy()
        : previous(platform::replace_error_box(
            [this](const std::string& text) { texts.append(QString::fromStdString(text)); }))
    {
    }
    ~ErrorBoxSpy() { platform::replace_error_box(std::move(previous)); }

    QStringList texts;

private:
    platform::ErrorBox previous;
};

// The names of a window's visible controls, sorted.
inline QStringList visible(const platform::Form& form)
{
    QStringList names;
    for (const QWidget* control : platform::qt::client(form)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisible())
            names.append(control->objectName());
    names.sort();
    return names;
}
