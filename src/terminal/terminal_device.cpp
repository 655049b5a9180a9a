/*
 * Judges from a terminal's facts whether it can take the console's screen, answering the first
 * reason it cannot.
 */
#include "terminal/terminal_device.hpp"

namespace quiquadrado::terminal {

std::optional<NoTerminal> unusable_terminal(const TerminalFacts& facts) {
  if (facts.term.empty() || facts.term == "dumb") return NoTerminal::dumb_terminal;
  // A terminfo entry, when present, outweighs the name; only without one does xterm_like decide.
  if (facts.description) {
    if (!facts.description->cursor_addressing) return NoTerminal::no_cursor_addressing;
  } else if (!xterm_like(facts.term)) {
    return NoTerminal::unknown_terminal;
  }
  return std::nullopt;
}

}  // namespace quiquadrado::terminal
