#pragma once

#include <QMargins>
#include <QScrollArea>

#include <optional>

namespace platform::qt {

// A window laid out in fixed places: its controls keep their places and sizes when it is
// resized, and scroll bars appear when it is smaller than its visible controls.
class Form : public QScrollArea {
    Q_OBJECT
public:
    // `designed` is the window's outer rectangle, frame and title bar included, laid out for
    // 96 dpi: on X11 its corner is a place in the screen's pixels, its size scales.
    explicit Form(QRect designed);

    // The parent of the window's controls.
    QWidget* client() const { return widget(); }

    // The window stays in front of owner, is minimised and restored with it, and has no taskbar
    // button of its own.
    void belong_to(Form& owner);

signals:
    // The program opened the window: not sent when it comes back from the taskbar.
    void opened();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void limit_size_hints();
    void place_on_x11();
    void fit_frame();
    bool at_designed_place(QPoint frame_corner) const;
    bool whole_in_logical_pixels() const;
    void update_extent();

    const QRect outer_geometry;
    bool shown_before = false;
    bool frame_fitted = false;
    // What the window manager's frame adds on each side, in the screen's pixels, as it told when
    // it first framed the window: a reopened window is moved back before it tells again.
    std::optional<QMargins> frame_pixels;
};

// The client area a window manager's frame leaves of the designed outer size, grown where that
// cannot hold the controls' extent, and rounded up to a multiple of step, the resize increment.
QSize fitted_client_size(QSize designed_outer, QSize frame, QSize controls, int step);

} // namespace platform::qt
