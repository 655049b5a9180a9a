// The terminal device in a web page: the page's terminal (xterm.js in the browser,
// @xterm/headless under node) as the console's drawing and key handling see it.
#pragma once

#include "terminal/terminal_console.hpp"
#include "terminal/terminal_device.hpp"

namespace quiquadrado::platform {

// The page's terminal, when the page has given the program one (web_terminal.js); else no
// device, and the reason.
terminal::DeviceOpening open_web_terminal();

// What the console may do on the page's terminal: 24-bit colour, the window its own.
terminal::Capabilities web_terminal_capabilities();

}  // namespace quiquadrado::platform
