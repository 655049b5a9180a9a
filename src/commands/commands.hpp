// The commands for scripts and reports: `quiquadrado valores`, `teste`, `tabela` and `f`. Each
// parses its own options, asks the exact library, writes text, CSV or JSON, and answers its exit
// status; main hands them the command line when its first word names one of them.
//
// Exit statuses, as GNU's programs give them:
//   0  done; for teste and f, the hypothesis accepted
//   1  teste and f: the hypothesis rejected, on either side
//   2  a usage or input error (one line on standard error, nothing on standard output), or
//      standard output could not be written
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "text/encoding.hpp"

namespace quiquadrado::commands {

inline constexpr int status_done = 0;
inline constexpr int status_accepted = 0;
inline constexpr int status_rejected = 1;
inline constexpr int status_error = 2;

// Whether word names a command.
bool is_command(std::string_view word);

// What a command writes, before it is written: UTF-8 text for standard output and standard error,
// and the exit status.
struct CommandOutcome {
  int status = status_done;
  std::string out;
  std::string err;
};

// The command named by arguments[1] run on the rest of the arguments (arguments[0] is the
// program); nothing when arguments[1] names no command. Aligned text is laid out for codeset
// (for_codeset's stand-ins where it is a one-byte codeset).
std::optional<CommandOutcome> command_outcome(std::span<const std::string_view> arguments,
                                              text::Codeset codeset = text::Codeset::utf8);

// The same from main's argv, written to out and err in codeset: the exit status, 2 when out could
// not be written (said in one line on err); nothing when arguments[1] names no command.
std::optional<int> run_command(std::span<const char* const> arguments, text::Codeset codeset, std::ostream& out,
                               std::ostream& err);

}  // namespace quiquadrado::commands
