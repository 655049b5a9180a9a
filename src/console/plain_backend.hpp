// The plain back end, for pipes and files: standard output carries exactly the text of the
// screen, row by row, each row ended by a newline, with each typed line echoed after its prompt;
// no escape sequences. The error report goes to standard error as one line. Nothing to maximise,
// colour or clear, and no end-of-run prompt.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "console/backend.hpp"
#include "text/encoding.hpp"

namespace quiquadrado::console {

// Waits until the input has a byte to read or is at its end; false when it cannot wait. The
// platform's: the plain back end itself knows nothing of descriptors.
using InputWait = std::function<bool()>;

class PlainBackend final : public Backend {
 public:
  // When in finds no byte because the descriptor under it is non-blocking (someone sharing it
  // made it so), the read calls wait_for_input, if given, instead of taking that for the end of
  // the input.
  PlainBackend(std::istream& in, std::ostream& out, std::ostream& err, text::Codeset codeset,
               InputWait wait_for_input = {}) noexcept
      : in_(in), out_(out), err_(err), codeset_(codeset), wait_for_input_(std::move(wait_for_input)) {}

  // Whether a typed line is written after its prompt. Off where the terminal itself has already
  // shown the typing on the same screen (a terminal too plain for the console of its own).
  void echo_typed_lines(bool echo) noexcept { echo_typed_lines_ = echo; }

  void write_text(std::string_view text) override;
  void line_break() override;
  // A line ends at a newline or at the end of the input; a carriage return before the newline
  // is dropped, and the characters go into the line by the typed-line rule (a Tab as eight
  // blanks, nothing past the 128th character). No bytes at all before the end of the input: no line.
  std::optional<std::string> read_line() override;

  // Text on a stream has no window and no colours.
  void maximize_window(Window) override {}
  void set_background_rgb(Rgb) override {}
  void clear_console() override {}

  void report_error(std::string_view title, std::string_view text) override;
  // Flushes standard output; throws OutputError if anything written was lost.
  void end_of_run(std::string_view title, int exit_status) override;

 private:
  void check_output();

  std::istream& in_;          // typed lines
  std::ostream& out_;         // the screen's text
  std::ostream& err_;         // the error report
  text::Codeset codeset_;     // codeset of all three streams
  InputWait wait_for_input_;  // waits for a non-blocking input, or empty
  bool at_line_start_ = true; // nothing written on the current output line yet
  bool echo_typed_lines_ = true;  // write each typed line after its prompt
};

}  // namespace quiquadrado::console
