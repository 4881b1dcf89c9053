#pragma once

#include "platform/control.h"
#include "platform/qt/window_qt.h"
#include "platform/window.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

// What the Qt backend keeps of the interface's objects: the real widgets, which the backend's
// files share and Qt's tests reach with findChild and QTest.

struct platform::Control::Native {
    explicit Native(QWidget* made)
        : widget(made)
    {
    }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    // The window deletes its remaining controls when it goes first.
    ~Native() { delete widget.data(); }

    const QPointer<QWidget> widget;
};

struct platform::Form::Native {
    explicit Native(QRect designed)
        : window(std::make_unique<qt::Form>(designed))
    {
    }

    const std::unique_ptr<qt::Form> window;
};

namespace platform::qt {

inline QWidget* widget(const platform::Control& control)
{
    return control.native().widget;
}

// The top-level window.
inline qt::Form* widget(const platform::Form& form)
{
    return form.native().window.get();
}

// The parent of the window's controls.
inline QWidget* client(const platform::Form& form)
{
    return widget(form)->client();
}

inline QRect to_qrect(Rect place)
{
    return QRect(place.left, place.top, place.width, place.height);
}

inline QString from_utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

inline std::string to_utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace platform::qt
