// quiquadrado: chi-square critical values for the test of the a-posteriori variance factor.
// A first word that names a command (valores, teste, tabela, f) hands the command line to the
// commands, which answer and give the exit status. Otherwise answers --help and --version, or
// opens the console's back end for this platform (the full-screen console on a terminal, plain
// text for pipes and files), runs the program and ends the process: with the run's exit status,
// with status 1 when the screen could not be written, or as Ctrl-C ends a program.
#include <iostream>
#include <optional>
#include <span>

#include "commands/commands.hpp"
#include "dialogue/command_line.hpp"
#include "dialogue/dialogue.hpp"
#include "errors/interrupted.hpp"
#include "platform/open_backend.hpp"

int main(int argc, char** argv) {
  using namespace quiquadrado;

  const text::Codeset codeset = platform::locale_codeset();
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  if (const std::optional<int> status = commands::run_command(arguments, codeset, std::cout, std::cerr)) {
    return *status;
  }
  if (const std::optional<int> status = dialogue::answer_command_line(arguments, codeset, std::cout, std::cerr)) {
    return *status;
  }
  try {
    return dialogue::run_to_end(platform::open_backend(codeset), std::cerr);
  } catch (const Interrupted&) {
    platform::end_interrupted();  // the back end is gone: the terminal has been given back
  }
}
