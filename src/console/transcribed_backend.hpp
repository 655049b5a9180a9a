// A back end that shows the run on another back end (the page's terminal) and also tells it as
// plain text, the same text that the plain back end writes to a pipe: each row followed by a
// newline, each typed line echoed after its prompt, and the error report as its own line. The
// text goes to a listener (a screen reader's live region on the page) whenever the run waits
// for someone, so that what is on the screen has been told before an answer is awaited.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "console/backend.hpp"
#include "console/plain_backend.hpp"

namespace quiquadrado::console {

// Takes the told text, UTF-8, in pieces: a piece may end in the middle of a row (a prompt
// waiting for its answer).
using TranscriptListener = std::function<void(std::string_view utf8)>;

class TranscribedBackend final : public Backend {
 public:
  TranscribedBackend(std::unique_ptr<Backend> shown, TranscriptListener listener);

  void write_text(std::string_view text) override;
  void line_break() override;
  std::optional<std::string> read_line() override;
  void maximize_window(Window window) override { shown_->maximize_window(window); }
  void set_background_rgb(Rgb colour) override { shown_->set_background_rgb(colour); }
  void clear_console() override { shown_->clear_console(); }
  void report_error(std::string_view title, std::string_view text) override;
  void end_of_run(std::string_view title, int exit_status) override;

 private:
  // Hands what has been told since the last time to the listener.
  void tell();

  std::unique_ptr<Backend> shown_;  // where the run is seen
  TranscriptListener listener_;   // who hears it
  std::istringstream typed_;      // the line just read, for the plain back end to echo
  std::ostringstream told_;       // the plain text not yet handed over
  PlainBackend plain_;            // formats the text exactly as for a pipe
};

}  // namespace quiquadrado::console
