// Ctrl-C typed on the console: the run ends at once, as a terminal's interrupt character would
// end it. Thrown by the console that reads the keys; main gives the terminal back and ends the
// process as SIGINT does (status 130).
#pragma once

namespace quiquadrado {

struct Interrupted {};

}  // namespace quiquadrado
