#pragma once

#include <windows.h>

#include <string>

// What screen readers learn of a control beyond what the standard controls tell by themselves.
// Both services are looked up at run time: where one is missing, nothing happens.
namespace platform::win32 {

// Through the accessibility property service (oleacc): the name, the description, and the role
// for a window of our own class.
void set_accessible_name(HWND window, const std::wstring& name);
void set_accessible_description(HWND window, const std::wstring& description);
void set_accessible_role(HWND window, long role);

// UI Automation's notification event from the control, spoken even when it repeats.
void announce(HWND window, const std::wstring& message);

} // namespace platform::win32
