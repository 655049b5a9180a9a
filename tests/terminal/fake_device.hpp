// What the terminal console's tests drive it with: a device whose input is a script and whose
// output goes into the shared test terminal (support/test_terminal.hpp), and the check that the
// test terminal shows a frame, as a GoogleTest assertion.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors/output_error.hpp"
#include "support/test_terminal.hpp"
#include "terminal/frame.hpp"
#include "terminal/message_box.hpp"
#include "terminal/sequences.hpp"
#include "terminal/terminal_device.hpp"

namespace quiquadrado::terminal::testing {

// True when every cell of the terminal shows what the frame asks for, as the renderer would send
// it, and the cursor is where the frame puts it.
inline ::testing::AssertionResult shows(const TestTerminal& terminal, const Frame& frame,
                                        const FrameRenderer& renderer, std::string_view console_sgr) {
  const std::string mismatch = terminal.mismatch(frame, renderer, console_sgr);
  if (mismatch.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << mismatch;
}

// A terminal device for tests: typed input from a script, output into a TestTerminal (and, once
// the terminal is given back, into the normal screen's text).
class FakeDevice final : public TerminalDevice {
 public:
  struct Step {
    InputEvent event;              // what read_input answers
    std::string bytes;             // typed bytes, for InputEvent::bytes
    TerminalSize size{};           // the new size, for InputEvent::redraw
    bool mouse = false;            // bytes a terminal sends only while it reports the mouse
  };

  explicit FakeDevice(TerminalSize size) : size_(size), screen_(size.columns, size.rows) {}

  // What read_input answers next, in order; after the last step the input ends.
  void type(std::string bytes) { steps_.push_back(Step{InputEvent::bytes, std::move(bytes), {}}); }
  void resize_to(TerminalSize size) { steps_.push_back(Step{InputEvent::redraw, {}, size}); }
  void pause() { steps_.push_back(Step{InputEvent::timed_out, {}, {}}); }
  // A press of the first button on a cell (counted from 0), reported in SGR form as a terminal
  // reports it: only when mouse reports are on at that moment; else nothing comes.
  void click(std::size_t row, std::size_t column) {
    steps_.push_back(Step{InputEvent::bytes,
                          "\x1b[<0;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + "M", {}, true});
  }
  // Ctrl-Z and fg: the terminal was given back to the shell meanwhile, as the device's restore
  // gives it (mouse reports off, the cursor shown, the attributes reset); then a redraw at the
  // same size.
  void suspend_and_resume() {
    steps_.push_back(Step{InputEvent::redraw,
                          std::string(sequences::mouse_off).append(sequences::show_cursor).append(sequences::reset_attributes),
                          {}});
  }
  // The terminal hangs up: the input ends and every later write fails.
  void hang_up() { steps_.push_back(Step{InputEvent::end_of_input, {}, {}}); }
  // Boxes are shown as the system's own windows, each answered with the next of these buttons.
  void answer_in_windows(std::deque<std::size_t> buttons) {
    window_answers_ = std::move(buttons);
    shows_windows_ = true;
  }
  void hold_input() { hold_ = true; }  // read_input throws instead of ending the input
  void release_input() { hold_ = false; }
  void gone_after_restore() { gone_after_restore_ = true; }  // writes after restore() fail

  InputEvent read_input(std::string& bytes, int) override {
    if (steps_.empty()) {
      if (hold_) throw std::runtime_error("the console waited for input that the test did not give");
      return InputEvent::end_of_input;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (step.event == InputEvent::end_of_input) gone_ = true;
    if (step.event == InputEvent::bytes && step.mouse && !screen_.reports_mouse()) return InputEvent::timed_out;
    if (step.event == InputEvent::bytes) bytes += step.bytes;
    if (step.event == InputEvent::redraw && !step.bytes.empty()) {
      screen_.receive(step.bytes);  // what the shell did to the terminal meanwhile
    } else if (step.event == InputEvent::redraw) {
      size_ = step.size;
      screen_.resize(size_.columns, size_.rows);
    }
    return step.event;
  }
  void write(std::string_view bytes) override {
    if (gone_ || (restored_ && gone_after_restore_)) throw OutputError("the terminal is gone");
    if (restored_) {
      normal_screen_ += bytes;
    } else {
      screen_.receive(bytes);
      written_ += bytes;
      ++writes_;
    }
  }
  TerminalSize size() override { return size_; }
  void maximize() override { write(sequences::maximize_window); }
  bool shows_windows() const override { return shows_windows_; }
  std::optional<std::size_t> ask_in_window(const MessageBox& box) override {
    if (!shows_windows_) return std::nullopt;
    windows_.push_back(box);
    if (window_answers_.empty()) throw std::runtime_error("a window waited for an answer that the test did not give");
    const std::size_t button = window_answers_.front();
    window_answers_.pop_front();
    return button;
  }
  void set_hangup_ends_input(bool ends_input) override { hangup_ends_input_ = ends_input; }
  void restore() override {
    restored_ = true;
    ++restores_;
  }
  void write_error(std::string_view line) override { error_stream_ += line; }
  void announce(std::string_view cp1252) override { announced_.emplace_back(cp1252); }

  TestTerminal& screen() { return screen_; }
  const std::string& written() const { return written_; }
  const std::string& normal_screen() const { return normal_screen_; }
  bool restored() const { return restored_; }
  int restores() const { return restores_; }
  const std::string& error_stream() const { return error_stream_; }  // what went to standard error
  bool hangup_ends_input() const { return hangup_ends_input_; }
  bool input_left() const { return !steps_.empty(); }
  int writes() const { return writes_; }  // write calls to the alternate screen
  const std::vector<MessageBox>& windows() const { return windows_; }  // boxes shown as windows
  const std::vector<std::string>& announced() const { return announced_; }  // what was said aloud

 private:
  std::deque<Step> steps_;
  TerminalSize size_;
  TestTerminal screen_;
  std::string written_;        // every byte sent to the alternate screen
  int writes_ = 0;             // and in how many writes
  std::string normal_screen_;  // every byte sent after the restore
  bool restored_ = false;
  int restores_ = 0;
  std::string error_stream_;
  bool hangup_ends_input_ = false;
  bool hold_ = false;
  bool gone_after_restore_ = false;
  bool gone_ = false;  // hung up: no write succeeds
  bool shows_windows_ = false;
  std::deque<std::size_t> window_answers_;
  std::vector<MessageBox> windows_;
  std::vector<std::string> announced_;
};

}  // namespace quiquadrado::terminal::testing
