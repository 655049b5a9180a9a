// The Windows console as a terminal device (windows_console.cpp).
#pragma once

#include "terminal/terminal_console.hpp"
#include "terminal/terminal_device.hpp"

namespace quiquadrado::platform {

// Takes the console on standard input and output: a screen buffer of its own, key records as
// input, the control handler. When standard input or output is no console, or the console's
// state cannot be read, no device but the reason (and the console as it was).
terminal::DeviceOpening open_windows_console();

// What the console may do there: 24-bit colour (the nearest of 16 where the console takes no
// sequences) unless NO_COLOR asks for none, and the window is the program's to maximise.
terminal::Capabilities windows_console_capabilities();

}  // namespace quiquadrado::platform
