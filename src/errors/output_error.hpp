// A failed write: the screen's text or the report could not be written (a full disk, a closed
// file, a terminal that takes no more). Thrown by the back ends and the devices; main reports it
// on standard error and ends the run with status 1.
#pragma once

#include <stdexcept>

namespace quiquadrado {

class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The failure of a write to standard output, as a piped run and --help report it.
inline constexpr const char* standard_output_error = "error writing standard output";

}  // namespace quiquadrado
