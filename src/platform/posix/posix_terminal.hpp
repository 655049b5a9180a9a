// The terminal device on POSIX: raw mode, the alternate screen, resize and stop signals, and
// the one restore that every way out of the process goes through.
#pragma once

#include "terminal/facts.hpp"
#include "terminal/terminal_device.hpp"

namespace quiquadrado::platform {

// Takes the terminal on standard input and output: saves its settings, installs the signal
// handlers, enters raw mode and the alternate screen (or, without alternate_screen, keeps to the
// normal screen). When any step fails, or a device is open already, no device but the reason
// (and the terminal untouched).
terminal::DeviceOpening open_posix_terminal(bool alternate_screen);

// The facts of the environment and, when standard input and output are both a terminal, the
// terminfo entry of its TERM.
terminal::TerminalFacts posix_terminal_facts();

// The device for the console: the terminal on standard input and output when both are one and
// the facts name a terminal worth drawing on (open_posix_terminal, on the alternate screen where
// the terminal has one), else the reason why not.
terminal::DeviceOpening open_terminal_device(const terminal::TerminalFacts& facts);

}  // namespace quiquadrado::platform
