/*
 * Reads TERM, COLORTERM, STY, TMUX and NO_COLOR into TerminalFacts once, and answers questions
 * about the terminal from those facts alone. Apart from the environment readers, every function is
 * pure. usable_size merges the size the terminal reports with the text of COLUMNS and LINES.
 */
#include "terminal/facts.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace quiquadrado::terminal {

namespace {

// An unset variable reads as empty, the same as one set to the empty string.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// A variable set to the empty string counts as unset.
bool is_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// A positive decimal number, or 0 when the text is empty, malformed or zero.
std::size_t dimension(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    // Clamping at largest_dimension + 1 after every digit keeps value * 10 from overflowing on a
    // long string, and usable_size then cuts the result to largest_dimension. Example: "99999"
    // gives 1001, then 1000.
    value = std::min(value * 10 + static_cast<std::size_t>(c - '0'), largest_dimension + 1);
  }
  return value;
}

}  // namespace

TerminalSize usable_size(std::size_t columns, std::size_t rows, std::string_view columns_text,
                         std::string_view lines_text) {
  TerminalSize size;
  // A 0 from dimension (for empty, "80x" or "0") leaves the default 80 columns or 24 rows in size.
  if (columns == 0) columns = dimension(columns_text);
  if (rows == 0) rows = dimension(lines_text);
  if (columns > 0) size.columns = std::min(columns, largest_dimension);
  if (rows > 0) size.rows = std::min(rows, largest_dimension);
  return size;
}

TerminalFacts terminal_facts_from_environment() {
  TerminalFacts facts;
  facts.term = environment("TERM");
  facts.colorterm = environment("COLORTERM");
  facts.gnu_screen_session = is_set("STY");
  facts.tmux_session = is_set("TMUX");
  facts.no_color = no_color_from_environment();
  return facts;
}

bool no_color_from_environment() { return is_set("NO_COLOR"); }

bool xterm_like(std::string_view term) {
  constexpr std::string_view families[] = {"xterm", "tmux", "screen", "rxvt", "linux"};
  const bool family = std::any_of(std::begin(families), std::end(families),
                                  [term](std::string_view name) { return term.starts_with(name); });
  return family || term.find("256color") != std::string_view::npos || term.ends_with("-direct");
}

bool uses_alternate_screen(const TerminalFacts& facts) {
  // Without a terminfo entry there is nothing to ask, so the alternate screen is assumed.
  return !facts.description || facts.description->alternate_screen;
}

bool in_tmux(const TerminalFacts& facts) {
  return facts.tmux_session || std::string_view(facts.term).starts_with("tmux");
}

bool in_gnu_screen(const TerminalFacts& facts) {
  // A TERM starting with screen counts only outside a tmux session.
  return facts.gnu_screen_session || (std::string_view(facts.term).starts_with("screen") && !facts.tmux_session);
}

bool in_multiplexer(const TerminalFacts& facts) { return in_tmux(facts) || in_gnu_screen(facts); }

}  // namespace quiquadrado::terminal
