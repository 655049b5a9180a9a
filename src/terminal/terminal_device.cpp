#include "terminal/terminal_device.hpp"

namespace quiquadrado::terminal {

std::string_view describe(NoTerminal reason) noexcept {
  switch (reason) {
    case NoTerminal::not_a_terminal: return "standard input or output is not a terminal";
    case NoTerminal::dumb_terminal: return "TERM is unset, empty or dumb";
    case NoTerminal::no_cursor_addressing: return "the terminal's description has no cursor addressing in the form the console sends";
    case NoTerminal::unknown_terminal: return "TERM names a terminal with no description that is not like xterm";
    case NoTerminal::already_open: return "the terminal is held by the console already";
    case NoTerminal::no_settings: return "the terminal's settings could not be read";
    case NoTerminal::no_wake_pipe: return "no pipe could be made to wake the input wait";
    case NoTerminal::no_raw_mode: return "the terminal refused raw mode";
    case NoTerminal::no_screen: return "the terminal took no output when the screen was set up";
  }
  return "unknown reason";
}

std::optional<NoTerminal> unusable_terminal(const TerminalFacts& facts) {
  if (facts.term.empty() || facts.term == "dumb") return NoTerminal::dumb_terminal;
  if (facts.description) {
    if (!facts.description->cursor_addressing) return NoTerminal::no_cursor_addressing;
  } else if (!xterm_like(facts.term)) {
    return NoTerminal::unknown_terminal;
  }
  return std::nullopt;
}

}  // namespace quiquadrado::terminal
