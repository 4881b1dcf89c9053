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

// A digit that the exercise judges wrong at once while `asked` is on screen: not the quantity,
// nor the "1" that waits for the second digit of ten.
inline int wrong_digit(int asked)
{
    return asked == 10 ? 0 : (asked + 1) % 10;
}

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
