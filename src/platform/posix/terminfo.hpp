// The terminal's own description: its entry in the terminfo database, read with ncurses'
// terminfo library.
#pragma once

#include <optional>
#include <string>

#include "terminal/facts.hpp"

namespace quiquadrado::platform {

// What the terminfo entry of term says (colours, direct colour, alternate screen, cursor
// addressing, each only where the entry spells it as the console sends it), looked up where the
// library looks ($TERMINFO, ~/.terminfo, $TERMINFO_DIRS, the system's directories); none when
// term is empty or has no entry, or there is no database.
// Prints nothing and ends nothing, whatever it finds.
std::optional<terminal::TerminalDescription> read_terminfo(const std::string& term);

}  // namespace quiquadrado::platform
