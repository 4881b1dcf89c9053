#include "platform/window.h"

#include "platform/error_box.h"
#include "platform/qt/fonts.h"
#include "platform/qt/native.h"
#include "platform/qt/x11.h"

#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace platform::qt {

Form::Form(QRect designed)
    : outer_geometry(designed)
{
    auto* controls = new QWidget;
    controls->setAutoFillBackground(true);
    controls->installEventFilter(this);
    setWidget(controls);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The window scales as a whole with the screen: its sizes are logical pixels, which Qt
    // multiplies by the scale factor, the outer size included. Controls and fonts grow by that
    // factor, so a window kept at its designed outer size would hide the answer field, the count
    // and the choice of the largest quantity behind scroll bars. Only the place stays as designed,
    // in the screen's pixels (place_on_x11). Before the window manager frames the window, the
    // client area takes the outer size.
    move(outer_geometry.topLeft());
    resize(outer_geometry.size());
}

// Qt names the owner to an X11 window manager only for a dialog; the hints give it the ordinary
// frame all the same, with minimise and maximise boxes.
void Form::belong_to(Form& owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    create();
    owner.winId();
    windowHandle()->setTransientParent(owner.windowHandle());
}

bool Form::event(QEvent* event)
{
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::Show && !event->spontaneous())
        emit opened();
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window is mapped, so the window manager frames it in place at once.
        if (!event->spontaneous()) {
            if (!shown_before) {
                limit_size_hints();
                place_on_x11();
            } else if (at_designed_place(frameGeometry().topLeft()) && !whole_in_logical_pixels()) {
                // Reopened, the window is mapped where Qt puts it, its place rounded from logical
                // pixels and taken for the client's corner; once the window manager has it again,
                // the frame goes back to the designed place, in the screen's pixels. Where the
                // designed place is a whole number of logical pixels Qt's place is exact, and
                // nothing is asked of the window manager.
                QMetaObject::invokeMethod(
                    this, [this] { x11::move_frame(winId(), outer_geometry.topLeft(), frame_pixels); },
                    Qt::QueuedConnection);
            }
        }
        shown_before = true;
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // Judged after the window system's pending news: a window manager that maximises a
        // window as it maps it may frame it in its designed place first.
        if (!frame_fitted)
            QMetaObject::invokeMethod(
                this, [this] { fit_frame(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return handled;
}

// Qt maps a logical position to the screen's pixels by the scale factor, which would move the
// window away from its designed place, or past the screen's edge, on a scaled X11 desktop; so the
// designed place goes to the window manager in the screen's own pixels. The window's gravity,
// set by Qt for a position that includes the frame, puts the frame's corner there.
void Form::place_on_x11()
{
    x11::move(winId(), outer_geometry.topLeft());
}

// Qt publishes, on a scaled screen, a resize increment of the rounded scale factor together with
// the window's base size scaled from "unset" (-1 × -1), which gives -2 × -2 at 144 dpi. A window
// manager that takes the base as unsigned, as fluxbox does, makes the client 65534 × 65534, whose
// pixels Qt then spends minutes drawing at every exposure while the close request waits. A base of
// 0 × 0 is what the increment is meant from. The largest size is bounded too, for a window manager
// that gets the size wrong in another way: a window larger than all screens together only costs
// the memory and time to draw pixels that no one sees.
void Form::limit_size_hints()
{
    windowHandle()->setBaseSize(QSize(0, 0));
    setMaximumSize(screen()->virtualSize().expandedTo(outer_geometry.size() * 2));
}

QSize fitted_client_size(QSize designed_outer, QSize frame, QSize controls, int step)
{
    const QSize client = (designed_outer - frame).expandedTo(controls);
    const auto up = [step](int length) { return (length + step - 1) / step * step; };
    return QSize(up(client.width()), up(client.height()));
}

// Once the window manager has framed the window where it was designed, the client shrinks by
// the frame so that the outer size is the designed one; the frame's top left corner stays.
// A window that the window manager has placed or sized itself, maximised say, keeps that
// geometry and is fitted only when it comes back to the designed one.
//
// The designed outer size was drawn for a thin frame. Where a window manager's frame is thicker,
// its title bar taller, the client area left over could not hold the controls, and the window
// would open with scroll bars over its lower and right part, the close button of the licence
// window hidden, which no child can be expected to scroll away. So the window keeps its designed
// outer size only where the client area left can hold its visible controls, and otherwise grows
// to the right and down just enough to hold them; the frame's corner stays at the designed place.
// Made smaller by the user, it shows scroll bars as before.
void Form::fit_frame()
{
    const QRect frame = frameGeometry();
    // While the window manager frames the window, Qt may know a frame smaller than the window.
    const QSize border = frame.size() - size();
    const bool framed = border.width() >= 0 && border.height() >= 0 && !border.isNull();
    const bool framed_as_designed = framed && at_designed_place(frame.topLeft()) && size() == outer_geometry.size();
    if (frame_fitted || !isVisible() || windowState() != Qt::WindowNoState || !framed_as_designed)
        return;
    frame_fitted = true;
    const QSize controls = client()->minimumSize().expandedTo(QSize(0, 0));
    if (!x11::available()) {
        resize(fitted_client_size(outer_geometry.size(), border, controls, 1));
        return;
    }
    // In the screen's pixels: Qt would send the position along, rounded to logical pixels, and
    // round the frame, which serves only where the window manager does not tell its own. The
    // controls' extent is rounded up, and so is the size to Qt's resize increment, the scale
    // factor rounded: a window manager rounds a size down to it.
    const qreal factor = devicePixelRatioF();
    frame_pixels = x11::frame_extent(winId());
    const QSize frame_size = frame_pixels
        ? QSize(frame_pixels->left() + frame_pixels->right(), frame_pixels->top() + frame_pixels->bottom())
        : border * factor;
    const QSize controls_pixels(int(std::ceil(controls.width() * factor)), int(std::ceil(controls.height() * factor)));
    const int step = std::max(1, qRound(factor));
    x11::resize(winId(), fitted_client_size(outer_geometry.size() * factor, frame_size, controls_pixels, step));
}

// The designed place is in the screen's pixels, the frame's corner is known in logical ones:
// the client's corner and the frame's width, each rounded, so on a scaled screen it may be off by
// up to two logical pixels together.
bool Form::at_designed_place(QPoint frame_corner) const
{
    const qreal factor = devicePixelRatioF();
    return std::abs(frame_corner.x() * factor - outer_geometry.x()) < 2 * factor
        && std::abs(frame_corner.y() * factor - outer_geometry.y()) < 2 * factor;
}

bool Form::whole_in_logical_pixels() const
{
    const QPointF logical = QPointF(outer_geometry.topLeft()) / devicePixelRatioF();
    return logical == QPointF(logical.toPoint());
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
        if (watched != client())
            update_extent();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

// Hidden controls leave the extent: scrolling shows only what is there to see.
void Form::update_extent()
{
    const QRect visible = client()->childrenRect();
    client()->setMinimumSize(visible.isEmpty() ? QSize() : QSize(visible.right() + 1, visible.bottom() + 1));
}

} // namespace platform::qt

namespace platform {

Form::Form(Rect designed, const char* name, Form* owner)
    : native_(std::make_unique<Native>(qt::to_qrect(designed)))
{
    native_->window->setObjectName(QLatin1String(name));
    if (owner)
        native_->window->belong_to(*qt::widget(*owner));
}

Form::~Form() = default;

void Form::set_title(std::string_view title)
{
    native_->window->setWindowTitle(qt::from_utf8(title));
}

void Form::set_font(const Font& font)
{
    native_->window->setFont(qt::design_font(font));
}

void Form::set_tab_order(std::initializer_list<Control*> controls)
{
    const Control* before = nullptr;
    for (const Control* control : controls) {
        if (before)
            QWidget::setTabOrder(qt::widget(*before), qt::widget(*control));
        before = control;
    }
}

void Form::show_in_front()
{
    qt::Form* window = native_->window.get();
    window->show();
    window->raise();
    window->activateWindow();
}

void Form::close()
{
    native_->window->close();
}

bool Form::visible() const
{
    return native_->window->isVisible();
}

void Form::on_open(Handler handler)
{
    qt::Form* window = native_->window.get();
    QObject::connect(window, &qt::Form::opened, window, [handler = std::move(handler)] { guarded(handler); });
}

} // namespace platform
