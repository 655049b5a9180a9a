// Ctrl-C typed on the console: the run ends at once, as a terminal's interrupt character would
// end it. Thrown by the console that reads the keys; main gives the terminal back and ends the
// process as SIGINT does (status 130).
#pragma once

namespace quiquadrado {

struct Interrupted {};

// The status of a run ended by Ctrl-C where no signal can end it (Windows, a web page): what a
// POSIX shell reports for a program ended by SIGINT, 128 + 2.
inline constexpr int interrupted_status = 130;

}  // namespace quiquadrado
