// Capabilities read (terminfo(5)):
//   colors   number   how many colours the terminal shows
//   RGB      flag     24-bit colour in SGR 38;2 / 48;2 (ncurses' extension; also as a number
//                     or a string, which say the same)
//   Tc       flag     the same, as tmux names it
//   setab    string   a background colour: its colours count only where it is the SGR form the
//                     console sends (ESC [ 4 n m for colour n of the 8)
//   smcup    string   enter the mode for full-screen programs, and
//   rmcup    string   leave it: the alternate screen only where they are ALTSCR, as sent
//   cup      string   move the cursor to a row and column: only where it is CUP, as sent
// An entry's string is taken as the terminal's own word for what it understands: one that spells
// a capability otherwise would not understand the console's bytes (terminal/sequences.hpp).
#include "platform/posix/terminfo.hpp"

#include <unistd.h>

#include <string>
#include <string_view>

#include "terminal/sequences.hpp"

// Last: term.h defines a macro for every capability (columns, lines, ...).
#include <term.h>

namespace quiquadrado::platform {

namespace sequences = terminal::sequences;

namespace {

// tigetstr's answer for a name that is no string capability.
char* const not_a_string = reinterpret_cast<char*>(-1);

// The entry's string, or nothing when it has none.
const char* string_of(const char* name) {
  char* const value = tigetstr(name);
  return value == not_a_string ? nullptr : value;
}

bool has_string(const char* name) { return string_of(name) != nullptr; }

// tigetflag and tigetnum answer -1 for a name the entry has not got, 0 for one cancelled; an
// extended capability such as RGB is known only to the entries that have it.
bool has_flag(const char* name) { return tigetflag(name) > 0; }

// The string without its delays ($<5>, $<2*/>): they are for tputs, and pad what is sent.
std::string without_delays(std::string_view text) {
  std::string bare;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, 2) == "$<") {
      const std::size_t end = text.find('>', at);
      if (end != std::string_view::npos) {
        at = end;
        continue;
      }
    }
    bare += text[at];
  }
  return bare;
}

// The entry's parametrised string with these parameters, as tparm makes it, delays dropped;
// empty when there is none.
std::string with_parameters(const char* name, int first, int second = 0) {
  const char* const form = string_of(name);
  if (form == nullptr) return {};
  const char* const made = tiparm(form, first, second);
  return made == nullptr ? std::string() : without_delays(made);
}

// Whether the entry's string contains the sequence (an entry may do more at the same time, as
// xterm's smcup, which also saves the window's title).
bool contains(const char* name, std::string_view sequence) {
  const char* const value = string_of(name);
  return value != nullptr && without_delays(value).find(sequence) != std::string::npos;
}

}  // namespace

std::optional<terminal::TerminalDescription> read_terminfo(const std::string& term) {
  if (term.empty()) return std::nullopt;
  // With errret given, setupterm reports a missing entry or database there instead of printing
  // and exiting.
  int found = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &found) != 0 || found != 1) {
    // An entry it refuses (a hardcopy terminal, say) may have been loaded all the same.
    if (cur_term != nullptr) del_curterm(cur_term);
    return std::nullopt;
  }
  terminal::TerminalDescription description;
  std::string blue(sequences::csi);
  blue += "44m";
  const int colours = tigetnum("colors");
  description.colours = colours > 0 && with_parameters("setab", 4) == blue ? colours : 0;
  description.direct_colour = has_flag("RGB") || tigetnum("RGB") > 0 || has_string("RGB") || has_flag("Tc");
  description.alternate_screen =
      contains("smcup", sequences::alternate_screen_on) && contains("rmcup", sequences::alternate_screen_off);
  std::string row_3_column_5;
  sequences::append_cursor_position(row_3_column_5, 3, 5);
  description.cursor_addressing = with_parameters("cup", 2, 4) == row_3_column_5;  // cup counts from 0
  del_curterm(cur_term);  // the current entry: cur_term becomes null
  return description;
}

}  // namespace quiquadrado::platform
