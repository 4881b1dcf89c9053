#pragma once

#include <windows.h>

#include <string>

namespace platform::win32 {

// The program file's name without its folder, made a title (core::application_title).
std::string application_title();

// The show state the program was started with, as ShowWindow takes it for the main window: 3
// opens it maximised, 7 shows only its taskbar button; any other state opens it normally.
int start_show_command();

// Handles a key as a window's keyboard interface does: Tab and Shift+Tab in the tab order, the
// arrow keys in a radio group, Enter on a focused button presses it; Escape presses nothing.
// True when the message has been handled and needs no dispatch.
bool keyboard_interface(MSG& message);

} // namespace platform::win32
