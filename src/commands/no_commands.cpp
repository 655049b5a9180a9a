// The commands' entry for the page's program. The page runs the program with no arguments (its
// terminal is the only way in), so no word can name a command: the commands, and the exact
// library they compute with, stay out of the module the page sends. The page's calculator
// (web_api/) computes the test.
#include "commands/commands.hpp"

namespace quiquadrado::commands {

std::optional<int> run_command(std::span<const char* const>, text::Codeset, std::ostream&, std::ostream&) {
  return std::nullopt;
}

}  // namespace quiquadrado::commands
