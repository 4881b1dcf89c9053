#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QWindow>

#include <optional>

// What Qt's API cannot give on X11: a window's place and size in the screen's own pixels,
// which Qt would round to logical pixels on a scaled desktop.
namespace platform::qt::x11 {

// Whether the program runs on X11; the functions below do nothing elsewhere.
bool available();

// Moves the window to `place`. Qt's hints give the window a gravity that puts the frame's
// top left corner there.
void move(WId window, QPoint place);

// Asks the window manager to put the frame's top left corner of the managed window at `place`;
// `frame`, what the frame adds on each side, where it is known.
void move_frame(WId window, QPoint place, std::optional<QMargins> frame);

// Gives the window's client area `size`, leaving the frame's corner where it stands.
void resize(WId window, QSize size);

// What the frame adds on each side of the window, as the window manager tells it.
std::optional<QMargins> frame_extent(WId window);

} // namespace platform::qt::x11
