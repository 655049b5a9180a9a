#include "console/transcribed_backend.hpp"

#include <utility>

#include "text/encoding.hpp"

namespace quiquadrado::console {

// The report goes into the same text as the rows, where it happened: standard output and
// standard error of a pipe, told in the order they were written.
TranscribedBackend::TranscribedBackend(std::unique_ptr<Backend> shown, TranscriptListener listener)
    : shown_(std::move(shown)), listener_(std::move(listener)), plain_(typed_, told_, told_, text::Codeset::utf8) {}

void TranscribedBackend::write_text(std::string_view text) {
  shown_->write_text(text);
  plain_.write_text(text);
}

void TranscribedBackend::line_break() {
  shown_->line_break();
  plain_.line_break();
}

std::optional<std::string> TranscribedBackend::read_line() {
  tell();  // the prompt, before the wait for its answer
  std::optional<std::string> line = shown_->read_line();
  if (!line) return line;
  // The plain back end reads the line as typed bytes and echoes it by its own rule.
  typed_.str(text::encode(*line, text::Codeset::utf8) + '\n');
  static_cast<void>(plain_.read_line());  // told with what follows, before the next wait
  return line;
}

void TranscribedBackend::report_error(std::string_view title, std::string_view text) {
  plain_.report_error(title, text);
  tell();
  shown_->report_error(title, text);
}

// The plain back end's end of a run adds nothing to the text.
void TranscribedBackend::end_of_run(std::string_view title, int exit_status) {
  tell();
  shown_->end_of_run(title, exit_status);
}

void TranscribedBackend::tell() {
  const std::string text = told_.str();
  told_.str({});
  if (!text.empty()) listener_(text);
}

}  // namespace quiquadrado::console
