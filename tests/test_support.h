#pragma once

#include "platform/controls.h"
#include "platform/error_box.h"
#include "platform/window.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Records what would be shown in the error box, instead of blocking on it.
class ErrorBoxSpy {
public:
    ErrorBoxSpy()
        : previous(platform::replace_error_box([this](const QString& text) { texts.append(text); }))
    {
    }
    ~ErrorBoxSpy() { platform::replace_error_box(std::move(previous)); }

    QStringList texts;

private:
    platform::ErrorBox previous;
};

// A working directory of its own for one test, with a copy of the built pictures in bilder/
// unless told otherwise; the old working directory comes back at the end.
class WorkingDirectory {
public:
    explicit WorkingDirectory(bool with_pictures = true)
        : previous(QDir::currentPath())
    {
        if (with_pictures) {
            QDir().mkpath(dir.filePath("bilder"));
            const QDir built(QStringLiteral(MIRABUND_BILDER_DIR));
            for (const QString& name : built.entryList({"*.bmp"}, QDir::Files))
                QFile::copy(built.filePath(name), dir.filePath("bilder/" + name));
        }
        QDir::setCurrent(dir.path());
    }
    ~WorkingDirectory() { QDir::setCurrent(previous); }

    QString picture(const QString& name) const { return dir.filePath("bilder/" + name); }

private:
    QTemporaryDir dir;
    QString previous;
};

// The names of a window's visible controls, sorted.
inline QStringList visible(const platform::Form& form)
{
    QStringList names;
    for (const QWidget* control : form.client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisible())
            names.append(control->objectName());
    names.sort();
    return names;
}
