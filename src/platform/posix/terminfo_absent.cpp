// Built where ncurses' terminfo library is missing: there is no database to read, so no
// terminal has an entry, and the console goes by the names in TERM and COLORTERM alone.
#include "platform/posix/terminfo.hpp"

namespace quiquadrado::platform {

std::optional<terminal::TerminalDescription> read_terminfo(const std::string&) { return std::nullopt; }

}  // namespace quiquadrado::platform
