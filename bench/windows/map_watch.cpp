// Tells when each top-level window is mapped, read from the X server's own events rather than by
// asking again and again: a process that polls adds its own load to the very starts it times.
//
//     map_watch
//
// Prints "ready" once it watches, then "<seconds> <window> <title>" for each top-level window as it is
// mapped, the seconds on the monotonic clock (Python's time.monotonic()) taken as the event
// arrives. Ends when its input closes or the X server goes.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

double now()
{
    timespec clock{};
    clock_gettime(CLOCK_MONOTONIC, &clock);
    return double(clock.tv_sec) + double(clock.tv_nsec) / 1e9;
}

std::string title_of(Display* display, Window window)
{
    XTextProperty name{};
    if (!XGetWMName(display, window, &name) || !name.value)
        return {};
    std::string title(reinterpret_cast<const char*>(name.value), name.nitems);
    XFree(name.value);
    return title;
}

void tell_mapped(Display* display, Window window, double seconds)
{
    std::printf("%.6f %lu %s\n", seconds, window, title_of(display, window).c_str());
}

// A window made while no MapNotify of it could reach us yet: one mapped already is told at once.
void watch_new_window(Display* display, Window window)
{
    XSelectInput(display, window, StructureNotifyMask);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped)
        tell_mapped(display, window, now());
}

} // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "map_watch: cannot open the display\n");
        return 1;
    }
    // The programs' windows are made as children of the root, where the window manager later
    // reparents them into its frames: their own MapNotify comes to whoever watches the window
    // itself, which starts at its CreateNotify on the root.
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::puts("ready");
    std::fflush(stdout);
    pollfd waits[] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const double arrived = now();
            if (event.type == CreateNotify && event.xcreatewindow.parent == root)
                watch_new_window(display, event.xcreatewindow.window);
            else if (event.type == MapNotify && event.xmap.event == event.xmap.window)
                tell_mapped(display, event.xmap.window, arrived);
        }
        std::fflush(stdout);
        if (poll(waits, 2, -1) < 0 || waits[1].revents || waits[0].revents & (POLLHUP | POLLERR))
            break;
    }
    XCloseDisplay(display);
    return 0;
}
