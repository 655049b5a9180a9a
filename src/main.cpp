// quiquadrado: chi-square critical values for the test of the a-posteriori variance factor.
// Answers --help and --version, or opens the console's back end for this platform (the full-screen console on a terminal, plain
// text for pipes and files), runs the program and ends the process: with the run's exit status,
// with status 1 when the screen could not be written, or as Ctrl-C ends a program.
#include <iostream>
#include <memory>
#include <optional>
#include <span>

#include "console/console.hpp"
#include "dialogue/command_line.hpp"
#include "dialogue/dialogue.hpp"
#include "errors/interrupted.hpp"
#include "errors/output_error.hpp"
#include "platform/open_backend.hpp"

int main(int argc, char** argv) {
  using namespace quiquadrado;

  const text::Codeset codeset = platform::locale_codeset();
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  if (const std::optional<int> status = dialogue::answer_command_line(arguments, codeset, std::cout)) return *status;

  std::unique_ptr<console::Backend> backend = platform::open_backend(codeset);
  console::Console screen(*backend);
  try {
    return dialogue::run_program(screen);
  } catch (const Interrupted&) {
    backend.reset();  // gives the terminal back
    platform::end_interrupted();
  } catch (const OutputError& error) {
    std::cerr << "quiquadrado: " << error.what() << '\n';
    return 1;
  }
}
