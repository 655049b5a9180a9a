// quiquadrado: chi-square critical values for the test of the a-posteriori variance factor.
// Answers --help and --version, or opens the console's back end for this platform (the
// full-screen console on a terminal, plain text for pipes and files), runs the program and ends
// the process: with the run's exit status, with status 1 when the screen could not be written,
// or as Ctrl-C ends a program.
#include <iostream>
#include <optional>
#include <span>

#include "dialogue/command_line.hpp"
#include "dialogue/dialogue.hpp"
#include "errors/interrupted.hpp"
#include "platform/open_backend.hpp"

int main(int argc, char** argv) {
  using namespace quiquadrado;

  const text::Codeset codeset = platform::locale_codeset();
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  if (const std::optional<int> status = dialogue::answer_command_line(arguments, codeset, std::cout, std::cerr)) {
    return *status;
  }
  try {
    return dialogue::run_to_end(platform::open_backend(codeset), std::cerr);
  } catch (const Interrupted&) {
    platform::end_interrupted();  // the back end is gone: the terminal has been given back
  }
}
