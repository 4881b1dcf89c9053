#pragma once

#include <windows.h>

#include <string>

// What screen readers learn of a control beyond what the standard controls tell by themselves.
namespace platform::win32 {

// The control's window answers WM_GETOBJECT with the system's standard accessible object for
// it, with these in place of the standard name, description and role. Where the standard object
// names a control by its caption (a button, a label), no name is set.
void set_accessible_name(HWND window, const std::wstring& name);
void set_accessible_description(HWND window, const std::wstring& description);
void set_accessible_role(HWND window, long role);
// A window that takes clicks without being a button (a label with SS_NOTIFY): its default
// action clicks it, as STN_CLICKED to its parent.
void set_accessible_click(HWND window);

// UI Automation's notification event from the control, spoken even when it repeats. It is
// looked up at run time: where the system lacks it, nothing happens.
void announce(HWND window, const std::wstring& message);

} // namespace platform::win32
