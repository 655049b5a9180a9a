// Terminal facts as the terminal tests write them: terminfo entries as ncurses has them, the
// facts with an entry, and the facts described for a failing case.
#pragma once

#include <optional>
#include <string>

#include "terminal/facts.hpp"

namespace quiquadrado::terminal::testing {

inline std::string describe(const TerminalFacts& facts) {
  std::string text = "TERM=" + facts.term + " COLORTERM=" + facts.colorterm + (facts.gnu_screen_session ? " STY" : "") +
                     (facts.tmux_session ? " TMUX" : "") + (facts.no_color ? " NO_COLOR" : "");
  if (const std::optional<TerminalDescription>& entry = facts.description) {
    text += " entry{colors#" + std::to_string(entry->colours) + (entry->direct_colour ? " RGB" : "") +
            (entry->alternate_screen ? " smcup" : "") + (entry->cursor_addressing ? " cup" : "") + "}";
  } else {
    text += " no entry";
  }
  return text;
}

// Terminfo entries as ncurses 6.4 has them (infocmp), and one with direct colour.
namespace entries {
constexpr TerminalDescription xterm_256color_entry{256, false, true, true};
constexpr TerminalDescription xterm_entry{8, false, true, true};
constexpr TerminalDescription tmux_256color_entry{256, false, true, true};
constexpr TerminalDescription screen_entry{8, false, true, true};
constexpr TerminalDescription linux_entry{8, false, false, true};
constexpr TerminalDescription vt100_entry{0, false, false, true};
constexpr TerminalDescription direct_entry{0x1000000, true, true, true};  // xterm-direct: RGB
constexpr TerminalDescription rxvt_88_entry{88, false, true, true};
}  // namespace entries

// The facts with a terminfo entry and NO_COLOR as given.
inline TerminalFacts with(TerminalFacts facts, std::optional<TerminalDescription> entry, bool no_color = false) {
  facts.description = entry;
  facts.no_color = no_color;
  return facts;
}

}  // namespace quiquadrado::terminal::testing
