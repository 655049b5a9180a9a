// The command line: --help and --version are answered without a run; any other argument is
// ignored, and the run goes on as without it. (A first word that names a command never gets
// here: main hands those to commands/.)
#pragma once

#include <optional>
#include <ostream>
#include <span>

#include "text/encoding.hpp"

namespace quiquadrado::dialogue {

// With --help, writes the usage text (Portuguese, in codeset) to out; with --version, the program's
// name and version. Answers the exit status then (0, or 1 when out could not be written, said on
// err as a run says it), or nothing when the run is to go on. The first of the two options found
// decides.
std::optional<int> answer_command_line(std::span<const char* const> arguments, text::Codeset codeset,
                                       std::ostream& out, std::ostream& err);

}  // namespace quiquadrado::dialogue
