// Capabilities read (terminfo(5)):
//   colors   number   how many colours the terminal shows
//   RGB      flag     24-bit colour in SGR 38;2 / 48;2 (ncurses' extension; also as a number
//                     or a string, which say the same)
//   Tc       flag     the same, as tmux names it
//   smcup    string   enter the mode for full-screen programs: here, whether there is one
//   cup      string   move the cursor to a row and column
#include "platform/posix/terminfo.hpp"

#include <unistd.h>

// Last: term.h defines a macro for every capability (columns, lines, ...).
#include <term.h>

namespace quiquadrado::platform {

namespace {

// tigetstr's answer for a name that is no string capability.
char* const not_a_string = reinterpret_cast<char*>(-1);

bool has_string(const char* name) {
  char* const value = tigetstr(name);
  return value != nullptr && value != not_a_string;
}

// tigetflag and tigetnum answer -1 for a name the entry has not got, 0 for one cancelled; an
// extended capability such as RGB is known only to the entries that have it.
bool has_flag(const char* name) { return tigetflag(name) > 0; }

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
  const int colours = tigetnum("colors");
  description.colours = colours > 0 ? colours : 0;
  description.direct_colour = has_flag("RGB") || tigetnum("RGB") > 0 || has_string("RGB") || has_flag("Tc");
  description.alternate_screen = has_string("smcup");
  description.cursor_addressing = has_string("cup");
  del_curterm(cur_term);  // the current entry: cur_term becomes null
  return description;
}

}  // namespace quiquadrado::platform
