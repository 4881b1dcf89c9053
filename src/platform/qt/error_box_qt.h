#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace platform {

// A message ending in a letter, a digit or anything else coded above "." gets a final ".";
// one ending in ".", "!", ")" or a blank keeps its end, an empty one stays empty.
QString error_box_text(const QString& message);

// Shows a failure's message in the error box: stop icon, one OK, captioned with the
// application's name, every window of the program blocked until OK.
void show_error(const QString& message);

// Tests replace the box so that nothing blocks; returns the box that was in place.
using ErrorBox = std::function<void(const QString& text)>;
ErrorBox replace_error_box(ErrorBox box);

// Runs one delivery of an event: a failure is shown and the rest of the handler skipped.
template <class Handler>
void guarded(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& failure) {
        show_error(QString::fromUtf8(failure.what()));
    }
}

// Connects a signal to a handler method that runs as a delivery of its own.
template <class Sender, class Signal, class Receiver>
void connect_guarded(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)())
{
    QObject::connect(sender, signal, receiver, [receiver, handler] { guarded([&] { (receiver->*handler)(); }); });
}

} // namespace platform
