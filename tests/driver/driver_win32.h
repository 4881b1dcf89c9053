#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

// The Windows driver's input, for the Windows layer's own tests (tests/win32).
namespace driver::win32 {

// A key with the modifiers held around it.
std::vector<INPUT> chord(WORD key, std::initializer_list<WORD> modifiers = {}, DWORD flags = 0);
// Sends the input, then waits until the program has handled it; throws when it does not arrive.
void deliver(std::vector<INPUT> input);

} // namespace driver::win32
