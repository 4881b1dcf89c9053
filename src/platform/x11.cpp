#include "platform/x11.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform::x11 {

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

} // namespace

bool available()
{
    return connection() != nullptr;
}

void move(WId window, QPoint place)
{
    configure(window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
}

// _NET_MOVERESIZE_WINDOW with the gravity NorthWest, which places the frame whatever gravity the
// window's hints give, from a normal application.
void move_frame(WId window, QPoint place)
{
    xcb_connection_t* x11 = connection();
    if (!x11)
        return;
    static constexpr char name[] = "_NET_MOVERESIZE_WINDOW";
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(x11, xcb_intern_atom(x11, false, sizeof name - 1, name), nullptr), &std::free);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x11)).data;
    // The size goes along as it is: fluxbox otherwise grows the window by its title bar.
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x11, xcb_get_geometry(x11, xcb_window_t(window)), nullptr), &std::free);
    if (!atom || !screen || !geometry)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = atom->atom;
    constexpr quint32 north_west = 1, all_four = 15 << 8, from_application = 1 << 12;
    message.data.data32[0] = north_west | all_four | from_application;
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

std::optional<QSize> frame_extent(WId window)
{
    xcb_connection_t* x11 = connection();
    if (!x11)
        return std::nullopt;
    static constexpr char name[] = "_NET_FRAME_EXTENTS";
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(x11, xcb_intern_atom(x11, true, sizeof name - 1, name), nullptr), &std::free);
    if (!atom)
        return std::nullopt;
    const auto cookie = xcb_get_property(x11, false, xcb_window_t(window), atom->atom, XCB_ATOM_CARDINAL, 0, 4);
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(x11, cookie, nullptr), &std::free);
    if (!property || xcb_get_property_value_length(property.get()) != 4 * sizeof(quint32))
        return std::nullopt;
    // Left, right, top, bottom.
    const auto* widths = static_cast<const quint32*>(xcb_get_property_value(property.get()));
    return QSize(int(widths[0] + widths[1]), int(widths[2] + widths[3]));
}

} // namespace platform::x11
