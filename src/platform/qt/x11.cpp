#include "platform/qt/x11.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace platform::qt::x11 {

namespace {

// Qt's connection to the X server where the program runs on X11, none elsewhere.
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const bool on_x11 = x11 && QGuiApplication::platformName() == QLatin1String("xcb");
    return on_x11 ? x11->connection() : nullptr;
}

// An xcb reply, freed as xcb asks.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

void configure(WId window, std::uint16_t mask, QPoint values)
{
    if (xcb_connection_t* x11 = connection()) {
        const quint32 list[] = {quint32(values.x()), quint32(values.y())};
        xcb_configure_window(x11, xcb_window_t(window), mask, list);
        xcb_flush(x11);
    }
}

// The atom of `name`, none where the server has none and `existing_only` asks for no new one.
xcb_atom_t atom(xcb_connection_t* x11, std::string_view name, bool existing_only)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x11, xcb_intern_atom(x11, existing_only, name.size(), name.data()), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

bool available()
{
    return connection() != nullptr;
}

void move(WId window, QPoint place)
{
    configure(window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
}

// _NET_MOVERESIZE_WINDOW from a normal application. mutter 48 takes the NorthWest gravity for a
// move of the client and put the frame a title bar too high; so where the frame is known, the
// client's own place goes with the static gravity, which window managers take as it is.
void move_frame(WId window, QPoint place, std::optional<QMargins> frame)
{
    xcb_connection_t* x11 = connection();
    if (!x11)
        return;
    const xcb_atom_t move_resize = atom(x11, "_NET_MOVERESIZE_WINDOW", false);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x11)).data;
    // The size goes along as it is: fluxbox otherwise grows the window by its title bar.
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x11, xcb_get_geometry(x11, xcb_window_t(window)), nullptr), &std::free);
    if (move_resize == XCB_ATOM_NONE || !screen || !geometry)
        return;
    constexpr quint32 north_west = 1, static_gravity = 10, all_four = 15 << 8, from_application = 1 << 12;
    quint32 gravity = north_west;
    if (frame) {
        gravity = static_gravity;
        place += QPoint(frame->left(), frame->top());
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = move_resize;
    message.data.data32[0] = gravity | all_four | from_application;
    message.data.data32[1] = quint32(place.x());
    message.data.data32[2] = quint32(place.y());
    message.data.data32[3] = geometry->width;
    message.data.data32[4] = geometry->height;
    xcb_send_event(x11, false, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x11);
}

void resize(WId window, QSize size)
{
    configure(window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, QPoint(size.width(), size.height()));
}

std::optional<QMargins> frame_extent(WId window)
{
    xcb_connection_t* x11 = connection();
    if (!x11)
        return std::nullopt;
    const xcb_atom_t extents = atom(x11, "_NET_FRAME_EXTENTS", true);
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    const auto cookie = xcb_get_property(x11, false, xcb_window_t(window), extents, XCB_ATOM_CARDINAL, 0, 4);
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(x11, cookie, nullptr), &std::free);
    if (!property || xcb_get_property_value_length(property.get()) != 4 * sizeof(quint32))
        return std::nullopt;
    // Left, right, top, bottom.
    const auto* widths = static_cast<const quint32*>(xcb_get_property_value(property.get()));
    return QMargins(int(widths[0]), int(widths[2]), int(widths[1]), int(widths[3]));
}

} // namespace platform::qt::x11
